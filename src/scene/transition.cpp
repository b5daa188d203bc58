#include "scene/transition.h"

namespace scene {

// The effects join with their own work; until then a change completes on
// the frame it starts, showing the incoming screen.
int RunTransition(Transitions&, shared::Random&, uint32_t, platform::Surface& destination,
                  const platform::Surface*, const platform::Surface* newPicture, uint8_t) {
    if (newPicture) destination.BltFast(0, 0, *newPicture, nullptr, false);
    return 1;
}

int FallingBlocksTransition(Transitions&, platform::Surface&, const platform::Surface*, uint16_t, uint16_t,
                            uint16_t, uint8_t) {
    return 1;
}

}  // namespace scene
