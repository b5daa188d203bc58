#pragma once

#include <cstdint>

namespace app {
struct Game;
}

namespace scene {

// Rebuilds every off-screen surface the scene needs: 1 when all exist
// afterwards, 0 at the first that cannot be created.
int RestoreSurfacesDraw(app::Game& game, uint8_t id);

}  // namespace scene
