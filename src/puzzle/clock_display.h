// The clock as the player sees it: three large digits at the bottom right,
// each hopping around the moment it changes, on a reddish wash.
#pragma once

#include <cstdint>

#include "gfx/draw.h"
#include "puzzle/clock.h"
#include "shared/trace.h"

namespace puzzle {

// Draws the three digits of value onto the target and moves the hop on by
// one frame.
void DrawClock(GameClock& clock, uint16_t value, gfx::Surface& target, const gfx::Surface& atlas);

// The wash the digits stand on, laid into the play scene's backdrop.
void LayClockWashes(gfx::Surface& work, shared::Trace& trace);

}  // namespace puzzle
