// The main window's commands: the menu bar, the shortcuts and the
// right-button popup menu all end here.
#pragma once

#include <cstdint>
#include <string>

#include "platform/frontend.h"
#include "shared/scene_id.h"

namespace game {
struct Game;
}

namespace app {

using game::Game;

inline constexpr const char* kQuitQuestion = "終了します。いいですか？";
inline constexpr const char* kQuitCaption = "終了";
inline constexpr const char* kAboutCaption = "ぽむるパネルについて";
inline constexpr const char* kHelpCaption = "ぽむるヘルプ";
// The help page, in the working directory beside Sound/.
inline constexpr const char* kHelpPage = "POMURU_HELP.html";

// One command of the menu, a shortcut or the popup menu.
void MainWindowCommand(Game& game, int32_t command);
// The quit question. The close box and 終了 say goodbye first and let the
// window go on OK; Escape asks silently and releases everything first.
// Asked at most once per turn of the loop, so a flood of close requests
// never stacks questions.
void AskToQuit(Game& game, bool goodbye);
// A change has ended in `entered`: a picture chosen while another scene
// showed becomes the picture list's background, as a dropped one does; any
// other scene forgets it.
void ShowChosenPictureOnEntry(Game& game, shared::SceneId entered);
// The right-button menu: the game menu with the other three inserted
// after "パネルの掟".
platform::MenuItem PopupMenuItems();
void ShowPopupMenu(Game& game);
// Between window and full screen. 1 on success; 0 on failure, after which
// the caller destroys the window.
int ToggleDisplayMode(Game& game, int showCommand, uint16_t rebuild);
std::string AboutText();

}  // namespace app
