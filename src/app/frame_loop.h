// Program entry, the message loop and the paced frame.
#pragma once

#include <cstdint>
#include <optional>

#include "shared/scene_id.h"

namespace app {

struct Game;

// Play time: milliseconds within the current minute (wrapping only past
// 60000), the count of wraps, and the system time of the last update.
struct FrameClock {
    uint32_t ms = 0;
    uint32_t minutes = 0;
    uint32_t lastTime = 0;  // 0: not started
};

struct FrameLimiter {
    uint32_t previousFrameTime = 0;  // start of the previous frame, before its sleep
    double dueMicros = 0.0;          // when this frame is due, on the monotonic clock
};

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
