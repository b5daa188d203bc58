#pragma once

#include <string>

#include "shared/scene_id.h"

namespace game {
struct Game;
}

namespace scene {

using shared::SceneId;

// Rebuilds every off-screen surface the scene needs: 1 when all exist
// afterwards, 0 at the first that cannot be created.
int RestoreSurfacesDraw(game::Game& game, SceneId id);

// The SceneSurface as a black surface (scene 0 and unknown scenes).
int RestoreBlankScene(game::Game& game);
// The SceneSurface loaded again from BackgroundPath, black when the picture
// cannot be loaded; 0 with failureText to the trace when no surface can be
// created at all.
int ReloadBackground(game::Game& game, const std::string& failureText);

}  // namespace scene
