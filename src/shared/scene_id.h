// Which scene runs: every tick returns one, and the dispatcher keeps one.
#pragma once

#include <cstdint>

namespace shared {

enum class SceneId : uint8_t {
    Quit = 0,
    Start = 1,       // title
    Select = 2,      // main menu
    Option = 3,
    Score = 4,
    FileList = 5,    // picture registration
    GameSelect = 6,  // puzzle set-up
    GameMain = 7,    // play
    GameClear = 8,
    // Only ever a result of ChangeScene: this frame is spent on a transition.
    TransitionFrame = 9,
};

inline constexpr int kSceneCount = 10;

// Menu commands and tests name scenes by number; anything past the table is
// treated as an unknown scene, never as an index.
inline constexpr uint8_t SceneNumber(SceneId id) { return static_cast<uint8_t>(id); }

}  // namespace shared
