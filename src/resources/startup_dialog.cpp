/*
 * Holds the startup dialog as constant data: title, size, font, and the controls with their ids,
 * places and flags. Positions are absolute, so moving a group box does not move the buttons drawn
 * inside it.
 */
#include "resources/startup_dialog.h"

namespace resources {

// Built on the first call and shared afterwards. The options box runs from 55 down to 95, which
// leaves the two push buttons at 100 clear of it within the height of 119. The two mode boxes
// carry -1, so they cannot be told apart by id.
const platform::DialogTemplate& StartupDialog() {
    using K = platform::DialogControlKind;
    using C = platform::DialogControl;
    // Template order is the tab order.
    static const platform::DialogTemplate dialog{
        "起動設定", 187, 119, "ＭＳ Ｐゴシック", 9,
        {
            C{kIdOk, K::DefaultPushButton, "OK", 31, 100, 50, 14, false, true, false},
            C{kIdExit, K::PushButton, "終了", 106, 100, 50, 14, false, true, false},
            C{kIdFullScreen, K::RadioButton, "フルスクリーンモード", 13, 31, 76, 10, true, false, false},
            C{kIdWindowMode, K::RadioButton, "ウィンドウモード", 13, 17, 61, 10, false, false, false},
            C{-1, K::GroupBox, "WindowMode設定", 6, 7, 86, 42, false, false, false},
            C{-1, K::GroupBox, "DirectXモード設定", 99, 7, 69, 42, false, false, false},
            C{kIdDefaultDisplay, K::RadioButton, "デフォルト", 105, 17, 46, 10, true, false, false},
            C{kIdEmulation, K::RadioButton, "エミュレーション", 105, 31, 62, 10, false, false, false},
            C{kIdOptionGroup, K::GroupBox, "オプション設定", 6, 55, 168, 40, false, false, true},
            C{kIdScreenEffects, K::CheckBox, "画面エフェクト", 12, 67, 55, 8, false, true, false},
            C{kIdFps, K::CheckBox, "FPS表示", 12, 79, 53, 8, false, true, false},
            C{kIdMusic, K::CheckBox, "サウンド", 103, 79, 42, 8, false, true, false},
            C{kIdSoundEffects, K::CheckBox, "効果音", 103, 67, 45, 8, false, true, false},
        }};
    return dialog;
}

}  // namespace resources
