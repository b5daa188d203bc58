// ぽむるパネル: the game on the desktop.
#include "app/frame_loop.h"
#include "app/game.h"
#include "platform/desktop.h"
#include "platform/game_folders.h"

int main() {
    platform::EnterGameFolders();
    const auto frontEnd = platform::CreateDesktopFrontEnd();
    app::Game game(*frontEnd);
    return app::ProgramEntry(game);
}
