// The main window's events and the ordered shutdown.
#pragma once

namespace platform {
struct WindowEvent;
}

namespace app {

struct Game;

inline constexpr const char* kWindowTitle = "ぽむるパネル";

// The window procedure: traffic the front end queued between frames.
void HandleWindowEvent(Game& game, const platform::WindowEvent& event);
// Ends the message loop after this event and lets the window go.
void PostQuit(Game& game);
// Safe to run any number of times; only the first does anything.
void ReleaseAllResources(Game& game);

}  // namespace app
