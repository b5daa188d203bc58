#pragma once

#include "scene/scene_table.h"

namespace game {
struct Game;
}

namespace puzzle {

// The play scene: a second's wait, the visible shuffle, the start call,
// play by clicks with the clock running, the automatic solver, and the
// clear pause before the clear scene.
extern const scene::SceneRow kGameMainScene;

// A new game on the picture already in the SceneSurface.
void BoardSetup(game::Game& game);
// The game where it was, drawn again after the surfaces were rebuilt.
void BoardRestore(game::Game& game);

}  // namespace puzzle
