// Transition effects between the outgoing and the incoming screen.
#pragma once

#include <cstdint>

#include "platform/surface.h"

namespace scene {

// Until the effects are drawn, every change takes the effects-off path.
inline constexpr bool kTransitionEffectsBuilt = false;

// Both return 1 on the frame the effect completes, else 0.
int RunTransition(platform::Surface& backBuffer, const platform::Surface* work, const platform::Surface* scene,
                  uint8_t number);
int FallingBlocksTransition(platform::Surface& backBuffer, const platform::Surface* work, int32_t blockWidth,
                            int32_t blockHeight, int32_t speed, int32_t spread);

}  // namespace scene
