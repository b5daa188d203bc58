// The window procedure's side of the game: events the front end queued
// between frames, and the ordered shutdown.
#include "app/window.h"

#include "app/game.h"
#include "app/input.h"
#include "files/score_file.h"

namespace app {

void PostQuit(Game& game) {
    game.frontEnd.DestroyMainWindow();
    game.shell.quitPosted = true;
}

void HandleWindowEvent(Game& game, const platform::WindowEvent& event) {
    using Kind = platform::WindowEvent::Kind;
    switch (event.kind) {
    case Kind::Activate: game.shell.AppActive = event.value != 0 ? 1 : 0; break;
    case Kind::Close:
        ReleaseAllResources(game);
        PostQuit(game);
        break;
    case Kind::Destroyed:
        ReleaseAllResources(game);
        game.shell.quitPosted = true;
        break;
    case Kind::Wheel:
        // An event without a step neither counts nor uses up the swallow.
        if (event.value == 0) break;
        // The first wheel message after a display switch is swallowed.
        if (WheelCounter(game.input, kWheelRead) == kWheelSwallow) {
            WheelCounter(game.input, kWheelClear);
            break;
        }
        WheelCounter(game.input, event.value > 0 ? 1 : 0xFF);
        break;
    case Kind::LeftButtonUp: game.shell.LeftButtonEnabled = 1; break;
    case Kind::Paint: gfx::PresentFrame(game.display, game.shell.DisplayMode); break;
    case Kind::RightButtonUp:
    case Kind::Key:
    case Kind::Drop: break;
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
