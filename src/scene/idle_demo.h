// The idle demonstration: after 30 seconds on the title the game plays
// itself (the score list, then one to five puzzles set up and solved by the
// automatic solver) through synthesised pointer positions and clicks fed to
// the ordinary scene ticks, until a real press ends it.
#pragma once

#include <cstdint>

#include "shared/geometry.h"
#include "shared/scene_id.h"

namespace app {
struct Game;
}

namespace scene {

struct IdleDemo {
    // The frame loop's idle timing.
    uint32_t IdleSince = 0;  // frame-clock ms when the title began to wait; 0 not waiting
    uint8_t IdleDemoActive = 0;
    // The demonstration's own sequence.
    uint8_t DemoRunning = 0;
    uint8_t DemoStep = 0;  // SCORE: clicks made; from GAMESELECT on: puzzles still to play
    uint16_t DemoCountdown = 0;
};

// The frame loop's step after reading the pointer and button: the idle
// timing, a real press cancelling, and the demonstration's frame, which may
// overwrite the pointer, the button and the current scene.
void RunIdleTiming(app::Game& game);

// One frame of the demonstration for scene s: the scene to use this frame,
// or Quit when the demonstration has finished.
shared::SceneId RunIdleDemo(app::Game& game, shared::SceneId s, shared::Point& pointer, uint16_t& buttons);

// The banner over the finished frame while the demonstration runs.
void DrawIdleDemoBanner(app::Game& game);

}  // namespace scene
