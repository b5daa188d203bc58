#pragma once

#include "shared/scene_id.h"

namespace game {
struct Game;
}

namespace scene {

using shared::SceneId;

// The scene whose tick runs this frame, or SceneId::TransitionFrame.
SceneId ChangeScene(game::Game& game, SceneId requested);
// The common steps, then the scene's own entry row.
int EnterScene(game::Game& game, SceneId id);

}  // namespace scene
