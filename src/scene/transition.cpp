#include "scene/transition.h"

namespace scene {

// The effects join with their own work; until then a change completes on
// the frame it starts, showing the incoming screen.
int RunTransition(platform::Surface& backBuffer, const platform::Surface*, const platform::Surface* scene, uint8_t) {
    if (scene) backBuffer.BltFast(0, 0, *scene, nullptr, false);
    return 1;
}

int FallingBlocksTransition(platform::Surface&, const platform::Surface*, int32_t, int32_t, int32_t, int32_t) {
    return 1;
}

}  // namespace scene
