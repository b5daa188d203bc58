// OPTION: four switches (screen effects, frame-rate display, sound effects,
// music) as hopping words with pulsing on/off marks over a drifting tiled
// background, and a way back to the main menu. Settings last until the
// program ends.
#pragma once

#include <cstdint>

#include "scene/scene_table.h"
#include "shared/geometry.h"

namespace game {
struct Game;
}

namespace menus {

// The OPTION part of scene entry: the scene's clips, and the previous
// background covered with the small tiled figure.
void PrepareOptionBackground(game::Game& game);

extern const scene::SceneRow kOptionScene;

}  // namespace menus
