// The menu scenes' state: title, main menu, options and score list. Each
// scene adds its own struct here and one member to Menus.
#pragma once

#include <cstdint>

#include "shared/geometry.h"

namespace menus {

// Frames the pointer has stood still, and where it stood on the previous
// frame; each scene with waiting hints keeps its own.
struct HintDwell {
    uint8_t count = 0;
    shared::Point last;
};

struct OptionState {
    HintDwell dwell;
};

struct ScoreListState {
    HintDwell dwell;
};

struct Menus {
    OptionState option;
    ScoreListState score;
};

}  // namespace menus
