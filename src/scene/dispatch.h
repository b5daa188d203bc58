#pragma once

#include <cstdint>

namespace app {
struct Game;
}

namespace scene {

// The scene whose tick runs this frame, or kTransitionFrame.
uint8_t ChangeScene(app::Game& game, uint8_t requested);
// As ChangeScene, with the screen-effects decision made by the caller.
uint8_t StepSceneChange(app::Game& game, uint8_t requested, bool effects);
int EnterScene(app::Game& game, uint8_t id);
// The tick of a scene whose own screen is not built yet: it shows its
// background and stays.
uint8_t PlaceholderTick(app::Game& game, uint8_t id);

}  // namespace scene
