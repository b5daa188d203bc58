// The window procedure's side of the game: events the front end queued
// between frames, and the ordered shutdown.
#include "app/window.h"

#include "app/commands.h"
#include "files/registration.h"
#include "files/score_file.h"
#include "game/game.h"
#include "game/input.h"
#include "game/key_map.h"

namespace app {

void DestroyWindow(Game& game) {
    game.frontEnd.DestroyMainWindow();
    // What the window's destruction does: release, then end the loop.
    ReleaseAllResources(game);
    game.shell.quitPosted = true;
}

void PostQuit(Game& game) { DestroyWindow(game); }

void HandleWindowEvent(Game& game, const platform::WindowEvent& event) {
    using Kind = platform::WindowEvent::Kind;
    game::Shell& s = game.shell;
    switch (event.kind) {
    case Kind::Activate:
        s.AppActive = event.value != 0 ? 1 : 0;
        // The player needs the desktop's pointer while the game is paused.
        game.frontEnd.ShowSystemCursor(s.AppActive == 0);
        break;
    case Kind::Close: AskToQuit(game, true); break;
    case Kind::Destroyed:
        ReleaseAllResources(game);
        s.quitPosted = true;
        break;
    case Kind::Key:
        // Shortcuts arrive as commands; Escape is the only key of its own.
        if (platform::KeyName(event.key) == "Escape") AskToQuit(game, false);
        game::QueueKey(game.input, event.key);
        break;
    case Kind::Command: MainWindowCommand(game, event.value); break;
    case Kind::RightButtonDown: ShowPopupMenu(game); break;
    case Kind::Wheel:
        // An event without a step neither counts nor uses up the swallow.
        if (event.value == 0) break;
        // The first wheel message after a display switch is swallowed.
        if (game::TakeWheelSwallow(game.input)) break;
        game::WheelCounter(game.input, event.value > 0 ? 1 : 0xFF);
        break;
    case Kind::LeftButtonUp: s.LeftButtonEnabled = 1; break;
    case Kind::Paint: gfx::PresentFrame(game.display, s.DisplayMode); break;
    case Kind::Drop: files::HandleDroppedFiles(game, event.paths); break;
    }
}

void ReleaseAllResources(Game& game) {
    if (game.shell.released) return;
    game.shell.released = true;
    files::FreeScoreStore(game.files.score);
    game.text.GameFont.reset();
    gfx::ReleaseDisplay(game.display, true);
    audio::ReleaseMusic(game.music);
    audio::ReleaseSound(game.sound);
}

}  // namespace app
