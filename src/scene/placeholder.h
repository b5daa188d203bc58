#pragma once

#include "scene/scene_table.h"

namespace scene {

// A scene whose own screen is not built yet: it shows its background and
// stays. Also the shape to copy for a new scene.
extern const SceneRow kPlaceholderScene;

}  // namespace scene
