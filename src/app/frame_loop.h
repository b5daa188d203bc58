// Program entry, the message loop and the paced frame.
#pragma once

#include <cstdint>
#include <optional>

#include "shared/scene_id.h"

namespace game {
struct Game;
}

namespace app {

using game::Game;

// Start-up steps in order; false when the program must end at once.
bool StartUp(Game& game);
// One turn of the message loop, the same for the desktop, the replay tool
// and tests: every queued window event, then one frame when the window is
// active (its result), or a wait for the next event when it is not.
std::optional<shared::SceneId> LoopTurn(Game& game);
// Runs the message loop until the program ends; the shutdown steps follow.
void MessageLoop(Game& game);
// The whole program: start-up, the loop and shutdown. Always 0.
int ProgramEntry(Game& game);

shared::SceneId RunFrame(Game& game, int pollButton);
void UpdateFrameClock(Game& game);
float LimitFrameRate(Game& game, uint32_t target);

}  // namespace app
