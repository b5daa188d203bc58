// Scene identifiers and the scene framework's own state.
#pragma once

#include <cstdint>
#include <string>

namespace scene {

enum SceneId : uint8_t {
    kQuit = 0,
    kStart = 1,
    kSelect = 2,
    kOption = 3,
    kScore = 4,
    kFileList = 5,
    kGameSelect = 6,
    kGameMain = 7,
    kGameClear = 8,
    // Only ever a result of ChangeScene: this frame is spent on a transition.
    kTransitionFrame = 9,
};

// Paths keep the 259-byte limit of the files that store them.
inline constexpr size_t kMaxPath = 259;

struct Scenes {
    uint8_t EnteredScene = kQuit;
    uint32_t TransitionActive = 0;
    uint8_t TransitionNumber = 0;
    std::string BackgroundPath;
    std::string GamePicturePath;
};

}  // namespace scene
