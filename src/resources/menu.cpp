/*
 * Builds the menu bar and its shortcut table as constant data for the platform layer. Small
 * helpers make the entries, which nest into one menu. The menu and the table meet only in the
 * command ids: the key named after a label's tab is mere text, so a changed shortcut has to be
 * edited in both places.
 */
#include "resources/menu.h"

namespace resources {

namespace {

using platform::MenuItem;

MenuItem Item(int32_t id, const char* text) {
    MenuItem m;
    m.kind = MenuItem::Kind::Command;
    m.id = id;
    m.text = text;
    return m;
}

MenuItem Separator() {
    MenuItem m;
    m.kind = MenuItem::Kind::Separator;
    return m;
}

// The items come by value so that a braced list can be passed and then moved into the entry.
MenuItem Popup(const char* text, std::vector<MenuItem> items) {
    MenuItem m;
    m.kind = MenuItem::Kind::Popup;
    m.text = text;
    m.items = std::move(items);
    return m;
}

}  // namespace

const platform::Menu& MainMenu() {
    static const platform::Menu menu{{
        Popup("ゲーム(&G)", {Item(kCmdTitle, "タイトル(&T)\tCtr+T"),
                             Item(kCmdSelect, "セレクト画面(&M)\tCtr+M"),
                             Separator(),
                             Item(kCmdLetsPanel, "Let'sパネル(&P)\tCtr+P"),
                             Item(kCmdPanelLineUp, "パネルの編成(&L)\tCtr+L"),
                             Item(kCmdRegisterPictures, "画像の登録…(&R)\tCtr+R"),
                             Item(kCmdRegisterFolder, "フォルダの登録…(&D)\tCtr+D"),
                             Item(kCmdPanelHistory, "パネルの過去(&S)\tCtr+S"),
                             Item(kCmdPanelRules, "パネルの掟(&O)\tCtr+O"),
                             Separator(),
                             Item(kCmdQuit, "終了(&X)\tESC")}),
        Popup("表示(&V)", {Item(kCmdSwitchScreen, "画面切り替え\tAlt+ENTER")}),
        Popup("オプション(&O)", {Item(kCmdEffects, "切り替えエフェクト(&E)"),
                                 Item(kCmdFps, "FPS表示(&F)"),
                                 Item(kCmdSoundEffects, "効果音(&S)"),
                                 Item(kCmdMusic, "サウンド(&M)")}),
        Popup("ヘルプ(&H)", {Item(kCmdAbout, "ぽむるパネルについて(&I)"),
                             Item(kCmdHelp, "ぽむるヘルプ(&H)")}),
    }};
    return menu;
}

// The two flags are Ctrl and Alt, in that order. Built on the first call; later calls return the
// same table.
const std::vector<platform::Accelerator>& AcceleratorTable() {
    static const std::vector<platform::Accelerator> table = {
        {"L", true, false, kCmdPanelLineUp}, {"M", true, false, kCmdSelect},
        {"O", true, false, kCmdPanelRules},  {"P", true, false, kCmdLetsPanel},
        {"S", true, false, kCmdPanelHistory}, {"T", true, false, kCmdTitle},
        {"R", true, false, kCmdRegisterPictures}, {"D", true, false, kCmdRegisterFolder},
        {"Return", false, true, kCmdSwitchScreen},
    };
    return table;
}

std::string PlainItemText(const std::string& text) {
    // Without a tab, find gives npos and substr keeps the whole text.
    std::string plain = text.substr(0, text.find('\t'));
    // The mnemonic is written "(&X)" after Japanese words; a bare "&" in
    // front of a letter is dropped on its own.
    const size_t open = plain.find("(&");
    // The length test keeps the look at the closing bracket inside the string. "終了(&X)" loses
    // exactly four bytes, so the mnemonic must be a single-byte character.
    if (open != std::string::npos && plain.size() >= open + 4 && plain[open + 3] == ')') return plain.erase(open, 4);
    const size_t amp = plain.find('&');
    // Only the first mark goes: "&File" becomes "File".
    if (amp != std::string::npos) plain.erase(amp, 1);
    return plain;
}

}  // namespace resources
