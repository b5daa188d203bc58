/*
 * Turns a menu, shortcut or popup command into its effect. MainWindowCommand is the gate: it drops
 * commands during a scene transition, after the quit is posted and, for some ids, during play,
 * then looks for a scene row and otherwise runs the matching action. Scene changes are only
 * requests written to shell.CurrentScene, which RunFrame carries out later. A picture registered
 * from another scene waits in shell.chosenPicture until ShowChosenPictureOnEntry takes it. When
 * ToggleDisplayMode fails, its callers here destroy the window.
 */
#include "app/commands.h"

#include <filesystem>
#include <system_error>

#include "app/window.h"
#include "files/list_panel.h"
#include "files/registration.h"
#include "game/game.h"
#include "game/input.h"
#include "resources/menu.h"
#include "scene/idle_demo.h"
#include "scene/restore.h"

namespace app {

namespace {

using shared::SceneId;
namespace r = resources;

struct SceneCommand {
    int32_t command;
    SceneId scene;
    const char* clip;  // nullptr: no sound
};

// Searched by command in MainWindowCommand and by scene in FileListCommand, so both columns must
// stay free of duplicates: the first match wins.
constexpr SceneCommand kSceneCommands[] = {
    {r::kCmdTitle, SceneId::Start, nullptr},
    {r::kCmdLetsPanel, SceneId::GameSelect, "Sound/Let'sPanelEco.wav"},
    {r::kCmdSelect, SceneId::Select, "Sound/ikuze.wav"},
    {r::kCmdPanelLineUp, SceneId::FileList, "Sound/pashepae_2.wav"},
    {r::kCmdPanelHistory, SceneId::Score, "Sound/kakoEco.wav"},
    {r::kCmdPanelRules, SceneId::Option, "Sound/mairimasuEco.wav"},
};

// Asking for the scene already current does nothing, not even the sound.
void RequestScene(Game& game, const SceneCommand& c) {
    if (game.shell.CurrentScene == c.scene) return;
    if (c.clip) audio::LoadAndPlay(game.sound, game.shell.options, audio::Slot::Effect1, c.clip);
    // The scene framework makes the change on the next frame. Leaving the
    // picture list this way leaves dropping switched on.
    game.shell.CurrentScene = c.scene;
}

const SceneCommand& FileListCommand() {
    for (const SceneCommand& c : kSceneCommands) {
        if (c.scene == SceneId::FileList) return c;
    }
    // Reached only if the table loses its FileList row; the request would then lead to the title.
    return kSceneCommands[0];
}

// Any command but kCmdRegisterFolder gets the file chooser.
platform::FileChooser ChooserFor(int32_t command) {
    platform::FileChooser chooser;
    if (command == r::kCmdRegisterFolder) {
        // Filters would hide the folders themselves.
        chooser.kind = platform::FileChooser::Kind::Folder;
        chooser.title = "フォルダの登録";
        return chooser;
    }
    chooser.kind = platform::FileChooser::Kind::Files;
    chooser.title = "画像の登録";
    chooser.filters = {{"画像 (BMP, JPEG, PNG, GIF)", {"image/bmp", "image/jpeg", "image/png", "image/gif"}},
                       {"すべてのファイル", {}}};
    return chooser;
}

// The chosen items are registered as dropped ones are, and the picture list
// shows them: at once when it is the scene, otherwise once it is entered.
void ChooseAndRegister(Game& game, int32_t command) {
    std::vector<std::string> chosen;
    const bool picked = game.frontEnd.ChooseFiles(ChooserFor(command), chosen);
    // Stands before the cancel test, so a cancelled chooser counts as an act of the player too.
    scene::PlayerActed(game);
    if (!picked) return;
    std::string first;
    const bool registered = files::RegisterPictures(game, chosen, first);
    game::Shell& s = game.shell;
    // CurrentScene may name a scene that is requested but not yet entered. Only when EnteredScene
    // agrees is the list really showing and can be changed in place.
    if (s.CurrentScene == SceneId::FileList && game.scenes.EnteredScene == SceneId::FileList) {
        if (registered && !first.empty()) files::ShowDroppedPicture(game, first);
        files::ReloadPathList(game);
        return;
    }
    // Assigned even when nothing was registered, so that a picture left from an earlier choice is
    // not shown. If the list is already requested but not entered, RequestScene does nothing and
    // the pending entry picks this up.
    s.chosenPicture = registered ? first : std::string();
    RequestScene(game, FileListCommand());
}

void ShowAbout(Game& game) {
    // The system cursor is shown for as long as the message box is up and hidden again for the
    // game's own pointer sprite.
    game.frontEnd.ShowSystemCursor(true);
    game.frontEnd.MessageBox(AboutText(), kAboutCaption, platform::MessageButtons::Ok);
    game.frontEnd.ShowSystemCursor(false);
}

// From full screen the game goes to window mode first and stays there afterwards. A message
// appears only when the page is missing or no browser opens.
void ShowHelp(Game& game) {
    if (game.shell.DisplayMode == gfx::kFullScreen && ToggleDisplayMode(game, 1, 1) == 0) {
        DestroyWindow(game);
        return;
    }
    std::error_code ec;
    std::filesystem::path page = std::filesystem::absolute(kHelpPage, ec);
    if (ec) page = kHelpPage;
    std::string text;
    // With the error code given, a path that cannot be examined counts as a missing page instead
    // of throwing.
    if (!std::filesystem::is_regular_file(page, ec)) {
        text = "ヘルプのページが見つかりません。\n" + page.string();
    } else if (!game.frontEnd.OpenInBrowser(page.string())) {
        text = "ヘルプを表示するブラウザーを開けませんでした。\nヘルプのページはここにあります:\n" + page.string();
    } else {
        return;
    }
    game.frontEnd.ShowSystemCursor(true);
    game.frontEnd.MessageBox(text, kHelpCaption, platform::MessageButtons::Ok);
    game.frontEnd.ShowSystemCursor(false);
}

}  // namespace

std::string AboutText() {
    return "ぽむるパネル  バージョン 1.0\n"
           "\n"
           "自分の絵で遊ぶスライドパネルパズル\n"
           "\n"
           "声: Open JTalk と HTS 音声「NIT ATR503 M001」\n"
           "(名古屋工業大学・東京工業大学、CC BY 3.0)から合成\n"
           "フォント: モトヤLマルベリ、Comic Neue、IPAゴシック、\n"
           "Noto Sans CJK JP、DejaVu Sans";
}

void AskToQuit(Game& game, bool goodbye) {
    game::Shell& s = game.shell;
    // LoopTurn clears quitAsked before it handles events, so after a Cancel further requests in
    // the same turn are dropped and the next turn may ask again.
    if (s.quitAsked || s.quitPosted) return;
    s.quitAsked = true;
    if (goodbye) {
        // The goodbye plays on while the question is up: a reloaded slot
        // does not cut off the clip it held.
        audio::LoadAndPlay(game.sound, s.options, audio::Slot::Effect1, "Sound/baibai.wav");
        audio::LoadEffect(game.sound, audio::Slot::Effect1, "Sound/ti.wav");
    }
    const platform::MessageAnswer answer =
        game.frontEnd.MessageBox(kQuitQuestion, kQuitCaption, platform::MessageButtons::OkCancel);
    if (answer != platform::MessageAnswer::Ok) return;
    // The silent way releases everything while the window still exists. After a goodbye the
    // release is left to the code that runs once the loop has ended.
    if (!goodbye) ReleaseAllResources(game);
    DestroyWindow(game);
}

void MainWindowCommand(Game& game, int32_t command) {
    game::Shell& s = game.shell;
    // The command is dropped, not kept for later. RunFrame sets TransitionBusy on each frame that
    // a transition draws.
    if (s.TransitionBusy != 0 || s.quitPosted) return;
    const bool playing = s.CurrentScene == SceneId::GameMain || s.CurrentScene == SceneId::GameClear;
    // This relies on the numeric order of the ids: whatever is numbered from kCmdQuit to
    // kCmdPanelRules is refused during play, so a new id placed in that range is refused too.
    const bool gameCommand = (command >= r::kCmdQuit && command <= r::kCmdPanelRules) ||
                             command == r::kCmdRegisterPictures || command == r::kCmdRegisterFolder;
    if (playing && gameCommand) return;
    for (const SceneCommand& c : kSceneCommands) {
        if (c.command != command) continue;
        RequestScene(game, c);
        return;
    }
    switch (command) {
    case r::kCmdQuit: AskToQuit(game, true); break;
    case r::kCmdAbout: ShowAbout(game); break;
    case r::kCmdRegisterPictures:
    case r::kCmdRegisterFolder: ChooseAndRegister(game, command); break;
    case r::kCmdSwitchScreen:
        if (ToggleDisplayMode(game, 1, 1) == 0) DestroyWindow(game);
        break;
    case r::kCmdHelp: ShowHelp(game); break;
    case r::kCmdEffects: s.options.screenEffects = !s.options.screenEffects; break;
    case r::kCmdFps: s.options.frameRate = !s.options.frameRate; break;
    case r::kCmdSoundEffects: s.options.soundEffects = !s.options.soundEffects; break;
    case r::kCmdMusic: audio::ToggleMusicOption(game.music, s.options); break;
    default: break;
    }
}

// RunFrame calls this on every frame without a transition, just before the scene's tick. Clearing
// the path makes the picture appear once only; transition frames do not call it, so the path
// survives until the change ends.
void ShowChosenPictureOnEntry(Game& game, SceneId entered) {
    std::string& picture = game.shell.chosenPicture;
    if (picture.empty()) return;
    if (entered == SceneId::FileList) files::ShowDroppedPicture(game, picture);
    picture.clear();
}

platform::MenuItem PopupMenuItems() {
    const platform::Menu& menu = r::MainMenu();
    // A copy, so the insertions below do not alter the menu bar's own menu.
    platform::MenuItem popup = menu.popups[0];
    // Starts as the end of the list, which makes the other menus go last if the rules item is not
    // found.
    size_t rules = popup.items.size();
    for (size_t i = 0; i < popup.items.size(); ++i) {
        if (popup.items[i].id == r::kCmdPanelRules) rules = i;
    }
    const char* captions[] = {"表示", "オプション", "ヘルプ"};
    for (size_t i = 1; i < menu.popups.size() && i <= 3; ++i) {
        platform::MenuItem inserted = menu.popups[i];
        inserted.text = captions[i - 1];
        // Each insertion moves the next place down by one. With the rules item at index 5 the
        // three menus land at 6, 7 and 8. Without it, in a list of 9, they are clamped to 9, 10
        // and 11.
        const size_t at = std::min<size_t>(rules + i, popup.items.size());
        popup.items.insert(popup.items.begin() + static_cast<std::ptrdiff_t>(at), std::move(inserted));
    }
    return popup;
}

void ShowPopupMenu(Game& game) {
    game::Shell& s = game.shell;
    const platform::Point at = game::ReadPointer(game.frontEnd, game.input.PointerPos);
    // The left click that picks an item must not reach the game; the next
    // left release over the window turns the button on again.
    s.LeftButtonEnabled = 0;
    if (s.DisplayMode == gfx::kFullScreen) game.frontEnd.ShowSystemCursor(true);
    const int32_t chosen = game.frontEnd.TrackPopupMenu(PopupMenuItems(), at);
    // Zero means that nothing was picked. The command may end the program, in which case the
    // cursor is left as it is.
    if (chosen != 0) MainWindowCommand(game, chosen);
    if (!s.quitPosted) game.frontEnd.ShowSystemCursor(false);
}

// The present DisplayMode decides the direction. With rebuild 0 the display is neither released
// nor set up again, but the scene's surfaces are still restored and drawn.
int ToggleDisplayMode(Game& game, int showCommand, uint16_t rebuild) {
    game::Shell& s = game.shell;
    platform::FrontEnd& fe = game.frontEnd;
    gfx::Display& d = game.display;
    (void)showCommand;  // the window is always shown normally
    const bool toFullScreen = s.DisplayMode == gfx::kWindowMode;
    fe.SetMenuBar(toFullScreen ? nullptr : &r::MainMenu());
    // The old display is released before the mode changes, and InitDisplay runs only after the
    // window has its new form.
    if (rebuild != 0) gfx::ReleaseDisplay(d, false);
    s.DisplayMode = toFullScreen ? gfx::kFullScreen : gfx::kWindowMode;
    s.options.windowMode = !toFullScreen;
    fe.SetFullScreen(toFullScreen);
    if (rebuild != 0 && !gfx::InitDisplay(d, fe, s.DisplayMode, gfx::kClipperInFullScreen | gfx::kFlipToGdi,
                                          game.trace)) {
        shared::DiagnosticTrace(game.trace, "DirectDrawの設定に失敗しました。");
        // The mode, the option and the menu bar have already changed by now and are not put back,
        // which is why a caller cannot simply play on after a 0.
        return 0;
    }
    fe.MoveWindowTopLeft();
    if (scene::RestoreSurfacesDraw(game, s.CurrentScene) == 0) {
        shared::DiagnosticTrace(game.trace, "ウィンド変更:サーフェイスの初期化に失敗しました。");
        return 0;
    }
    fe.ShowMainWindow();
    fe.ShowSystemCursor(false);
    game::WheelCounter(game.input, game::kWheelSwallow);
    return 1;
}

}  // namespace app
