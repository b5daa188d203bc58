// ぽむるパネル: the game on the desktop.
#include <cstdlib>

#include "app/frame_loop.h"
#include "game/game.h"
#include "platform/desktop.h"
#include "platform/game_folders.h"

int main() {
    const platform::GameFolders folders = platform::EnterGameFolders();
    const auto frontEnd = platform::CreateDesktopFrontEnd();
    game::Game game(*frontEnd);
    game.files.shippedPictures = folders.pictures;
    // A developer's aid for the end-to-end tests, not a game setting.
    game.shell.logScenes = std::getenv("POMURU_SCENE_LOG") != nullptr;
    return app::ProgramEntry(game);
}
