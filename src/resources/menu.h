// The main window's menu 101, its accelerator table "AC" and the command
// ids they send.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/frontend.h"

namespace resources {

inline constexpr int kMainMenuId = 101;

inline constexpr int32_t kCmdQuit = 40002;
inline constexpr int32_t kCmdTitle = 40003;
inline constexpr int32_t kCmdLetsPanel = 40004;
inline constexpr int32_t kCmdSelect = 40005;
inline constexpr int32_t kCmdPanelLineUp = 40006;
inline constexpr int32_t kCmdPanelHistory = 40007;
inline constexpr int32_t kCmdPanelRules = 40008;
inline constexpr int32_t kCmdAbout = 40009;
inline constexpr int32_t kCmdRegisterPictures = 40010;
inline constexpr int32_t kCmdRegisterFolder = 40011;
inline constexpr int32_t kCmdSwitchScreen = 40013;
inline constexpr int32_t kCmdHelp = 40016;
inline constexpr int32_t kCmdEffects = 40017;
inline constexpr int32_t kCmdFps = 40018;
inline constexpr int32_t kCmdSoundEffects = 40019;
inline constexpr int32_t kCmdMusic = 40020;

// Menu 101: "ゲーム", "表示", "オプション" and "ヘルプ".
const platform::Menu& MainMenu();
// Table "AC": Ctrl+L, M, O, P, S, T, the choosers' Ctrl+R and Ctrl+D,
// and Alt+Enter.
const std::vector<platform::Accelerator>& AcceleratorTable();

// The item's text without its mnemonic mark and shortcut column:
// "タイトル(&T)\tCtr+T" reads "タイトル".
std::string PlainItemText(const std::string& text);

}  // namespace resources
