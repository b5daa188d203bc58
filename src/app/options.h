#pragma once

#include <cstdint>

namespace app {

// Not saved between runs.
struct OptionFlags {
    bool windowMode = true;
    bool screenEffects = true;
    bool frameRate = false;
    bool soundEffects = true;
    bool music = true;
};

}  // namespace app
