#pragma once

#include "shared/scene_id.h"

namespace app {
struct Game;
}

namespace scene {

using shared::SceneId;

// The scene whose tick runs this frame, or SceneId::TransitionFrame.
SceneId ChangeScene(app::Game& game, SceneId requested);
// The common steps, then the scene's own entry row.
int EnterScene(app::Game& game, SceneId id);

}  // namespace scene
