// The scene framework's own state: which scene has been entered, the
// transition under way, and the two shared picture paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "shared/scene_id.h"

namespace scene {

using shared::SceneId;

struct IdleDemo {
    // The frame loop's idle timing.
    uint32_t IdleSince = 0;  // frame-clock ms when the title began to wait; 0 not waiting
    uint8_t IdleDemoActive = 0;
    // The demonstration's own sequence.
    uint8_t DemoRunning = 0;
    uint8_t DemoStep = 0;  // SCORE: clicks made; from GAMESELECT on: puzzles still to play
    uint16_t DemoCountdown = 0;
};

// Paths keep the 259-byte limit of the files that store them.
inline constexpr size_t kMaxPath = 259;

// The progress of every transition effect and of the wrapping scroll. Each
// counter belongs to one routine and is back at its start once the routine
// completes, so the next change starts afresh.
struct Transitions {
    // Band counts, steps and tile sizes of one change; 1..20 once drawn,
    // 0 before the first change.
    int32_t TransitionParam = 0;
    // Effects 1 to 11 and 15, indexed by effect number.
    int32_t TransitionProgress[16] = {};
    // Effects 12 and 13 share the counter and the style (0 until chosen,
    // then 1: cell stretched into a strip, 2: strip stretched over the cell).
    uint16_t cellProgress = 0;
    uint8_t cellStyle = 0;
    uint8_t tileInset = 0;  // effect 14
    int32_t zoom = 0;       // effect 16: z and its phase
    int32_t zoomPhase = 0;
    // The falling blocks start their very first run one step in.
    int32_t fallingBlocks = 1;
    int32_t scrollProgress = 0;  // ScrollBackgroundWrapped
};

// A change whose entry waits for its pictures to be fitted: the scene it
// enters, the pictures, and the screen shown meanwhile.
struct EntryWait {
    bool waiting = false;
    SceneId scene = SceneId::Quit;
    std::vector<std::string> pictures;
    gfx::SurfacePtr screen;
};

// A random background picked before the entry that shows it: found when
// the list had the entry picked.
struct BackgroundPick {
    bool picked = false;
    bool found = false;
};

struct Scenes {
    SceneId EnteredScene = SceneId::Quit;
    uint32_t TransitionActive = 0;
    uint8_t TransitionNumber = 0;
    // The scene whose entry ran last: the one a change under way enters,
    // or the entered one once it is over.
    SceneId enteringScene = SceneId::Quit;
    // The change's effect has completed; its next frame runs the tick.
    bool changeFinished = false;
    Transitions transitions;
    IdleDemo idleDemo;
    std::string BackgroundPath;
    std::string GamePicturePath;
    EntryWait entryWait;
    BackgroundPick backgroundPick;
};

}  // namespace scene
