// How long the pointer has stood still: the hints that wait for it show
// from the 31st still frame to the 254th, about four seconds.
#pragma once

#include <cstdint>

#include "game/menus_state.h"
#include "shared/geometry.h"

namespace menus {

// One frame: a still pointer adds one (stopping at 255), a moved one or any
// button state starts again from 0.
void StepHintDwell(HintDwell& dwell, shared::Point pointer, uint16_t buttonState);

inline bool DwellShowsHint(const HintDwell& dwell) { return dwell.count > 30 && dwell.count < 255; }

}  // namespace menus
