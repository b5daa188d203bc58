// GAMECLEAR: the solved picture, tinted, with the played region outlined,
// the waving COMPLETE, the picture's name, the clear time in hopping
// digits, "HISCORE!!" for a new best, and her cheers at the pointer. A click
// goes back to the set-up scene for the next puzzle.
#pragma once

#include <cstdint>

#include "scene/scene_table.h"
#include "shared/geometry.h"

namespace game {
struct Game;
}

namespace puzzle {

// The 0x64xx64 tint of the clear screen: the green byte follows the frame
// clock's milliseconds at the moment it is laid.
uint32_t ClearTint(uint32_t frameMs);
// The colour "CLICK PLEASE" pulses in: from black to yellow every 512 ms of
// the system timer.
uint32_t ClickPleaseColour(uint32_t lastTime);

void DrawClearScreen(game::Game& game, shared::Point anchor);

extern const scene::SceneRow kGameClearScene;

}  // namespace puzzle
