// The main window's events and the ordered shutdown.
#pragma once

namespace platform {
struct WindowEvent;
}

namespace game {
struct Game;
}

namespace app {

using game::Game;

inline constexpr const char* kWindowTitle = "ぽむるパネル";

// The window procedure: traffic the front end queued between frames.
void HandleWindowEvent(Game& game, const platform::WindowEvent& event);
// The window goes: everything is released and the message loop ends after
// this event.
void DestroyWindow(Game& game);
// What the loop does when a frame asks for scene 0.
void PostQuit(Game& game);
// Safe to run any number of times; only the first does anything.
void ReleaseAllResources(Game& game);

}  // namespace app
