#pragma once

#include <cstdint>

namespace shared {

// Not saved between runs.
struct OptionFlags {
    bool windowMode = true;
    bool screenEffects = true;
    bool frameRate = false;
    bool soundEffects = true;
    bool music = true;
};

}  // namespace shared
