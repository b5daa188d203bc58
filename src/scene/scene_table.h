// One row per SceneId: what the dispatcher, the frame loop and the surface
// rebuild need to know of a scene. A new scene is one file with its row and
// one line in the table (src/app/scene_table.cpp); nothing else branches on
// scene ids.
#pragma once

#include <string>
#include <vector>

#include "game/key_map.h"
#include "shared/scene_id.h"

namespace game {
struct Game;
}

namespace scene {

using shared::SceneId;

struct SceneRow {
    // Entry work after the common steps of EnterScene: 1, or 0 when the
    // scene's background cannot be obtained. Null: the common steps only.
    int (*enter)(game::Game& game) = nullptr;
    // Draws the whole frame into the BackBuffer and returns the scene to
    // show next, its own id to stay. Null: the program ends.
    SceneId (*tick)(game::Game& game) = nullptr;
    // Surface rebuild after the common steps of RestoreSurfacesDraw: 1, or 0
    // at the first surface that cannot be created. Null: a black scene
    // surface, as for an unknown scene.
    int (*restore)(game::Game& game) = nullptr;
    // Entry leaves the SceneSurface as it was (the scene draws over the
    // previous scene's background).
    bool keepsBackground = false;
    // The change into the scene runs the falling blocks, not a random effect.
    bool fallingBlocks = false;
    // Runs when a change away from the scene begins, however it was asked
    // for (a tick, a menu command, the demonstration). Null: nothing.
    void (*leave)(game::Game& game) = nullptr;
    // What the keys and pad buttons do in the scene. Empty: nothing.
    game::KeyTable keys = {};
    // The pictures the entry shows, chosen when the change begins (a random
    // pick draws its number here and the entry shows what was picked), so
    // that they are fitted while the frames go on: the entry runs once they
    // are ready and takes them at once. Null: the entry shows none.
    void (*pictures)(game::Game& game, std::vector<std::string>& paths) = nullptr;
};

// The row of a scene; ids past the table get the row of scene 0.
const SceneRow& SceneRowFor(SceneId id);

}  // namespace scene
