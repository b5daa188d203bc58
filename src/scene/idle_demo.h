// The idle demonstration: after 30 seconds on the title the game plays
// itself (the score list, then one to five puzzles set up and solved by the
// automatic solver) through synthesised pointer positions and clicks fed to
// the ordinary scene ticks, until a real press ends it.
#pragma once

#include <cstdint>

#include "shared/geometry.h"
#include "shared/scene_id.h"

namespace game {
struct Game;
}

namespace scene {

// The frame loop's step after reading the pointer and button: the idle
// timing, a real press cancelling, and the demonstration's frame, which may
// overwrite the pointer, the button and the current scene.
void RunIdleTiming(game::Game& game);

// A real press, or an answer given in a window of the game's own (a file
// chooser): a running demonstration ends and the title's wait starts over,
// so none begins the moment a long stay in the chooser is over.
void PlayerActed(game::Game& game);

// One frame of the demonstration for scene s: the scene to use this frame,
// or Quit when the demonstration has finished.
shared::SceneId RunIdleDemo(game::Game& game, shared::SceneId s, shared::Point& pointer, uint16_t& buttons);

// The banner over the finished frame while the demonstration runs.
void DrawIdleDemoBanner(game::Game& game);

}  // namespace scene
