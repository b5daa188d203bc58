// Program entry, the message loop and the paced frame.
#pragma once

#include <cstdint>

namespace platform {
struct WindowEvent;
}

namespace app {

struct Game;

inline constexpr const char* kWindowTitle = "ぽむるパネル";

// Start-up steps in order; false when the program must end at once.
bool StartUp(Game& game);
// Runs the message loop until the program ends; the shutdown steps follow.
void MessageLoop(Game& game);
// The whole program: start-up, the loop and shutdown. Always 0.
int ProgramEntry(Game& game);

uint8_t RunFrame(Game& game, int pollButton);
void UpdateFrameClock(Game& game);
float LimitFrameRate(Game& game, uint32_t target);

// The window procedure: traffic the front end queued between frames.
void HandleWindowEvent(Game& game, const platform::WindowEvent& event);
// Safe to run any number of times; only the first does anything.
void ReleaseAllResources(Game& game);

}  // namespace app
