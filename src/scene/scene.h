// The scene framework's own state: which scene has been entered, the
// transition under way, and the two shared picture paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "shared/scene_id.h"

namespace scene {

using shared::SceneId;

// Paths keep the 259-byte limit of the files that store them.
inline constexpr size_t kMaxPath = 259;

struct Scenes {
    SceneId EnteredScene = SceneId::Quit;
    uint32_t TransitionActive = 0;
    uint8_t TransitionNumber = 0;
    std::string BackgroundPath;
    std::string GamePicturePath;
};

}  // namespace scene
