// What one scroll event of the desktop means to the game's wheel counter.
#pragma once

#include <cstdint>

namespace platform {

enum class ScrollKind : uint8_t { Up, Down, Smooth, Other };

// +120 a step away from the player, -120 a step towards, 0 for no step:
// a smooth scroll counts only by its vertical motion, so a sideways scroll
// or the stop event that ends a touchpad scroll moves nothing.
inline int32_t WheelValue(ScrollKind kind, double deltaY) {
    switch (kind) {
    case ScrollKind::Up: return 120;
    case ScrollKind::Down: return -120;
    case ScrollKind::Smooth: return deltaY < 0 ? 120 : deltaY > 0 ? -120 : 0;
    case ScrollKind::Other: return 0;
    }
    return 0;
}

}  // namespace platform
