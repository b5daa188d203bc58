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
// Whether id is the scene: from the moment its entry has run (the change
// into it may still be under way) until a change away from it is asked for,
// by whatever path.
bool IsCurrentScene(const game::Game& game, SceneId id);

}  // namespace scene
