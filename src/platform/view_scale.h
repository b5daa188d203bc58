// How the 640 by 480 picture sits in the window: the largest whole scale
// that fits the screen in window mode, fitted with black bars in full
// screen, and where a pointer position in the drawing area lands in game
// coordinates.
#pragma once

#include <algorithm>
#include <cstdint>

#include "shared/geometry.h"

namespace platform {

inline constexpr int32_t kGameWidth = 640;
inline constexpr int32_t kGameHeight = 480;

// The whole scale for a window that must fit a work area of the given size
// in the desktop's own (logical) pixels, less what the menu bar and the
// window's frame take. Logical pixels, so that a screen the desktop already
// doubles is not doubled again. Never below 1.
inline int32_t WindowScale(int32_t workWidth, int32_t workHeight, int32_t chromeHeight) {
    const int32_t across = workWidth / kGameWidth;
    const int32_t down = (workHeight - chromeHeight) / kGameHeight;
    return std::max<int32_t>(1, std::min(across, down));
}

// The scale and offsets that fit the picture into an area, keeping its
// aspect (black bars on the rest).
struct Fit {
    double scale = 1, x = 0, y = 0;
};

inline Fit FitInto(int32_t areaWidth, int32_t areaHeight) {
    Fit f;
    f.scale = std::max(0.01, std::min(areaWidth / double(kGameWidth), areaHeight / double(kGameHeight)));
    f.x = (areaWidth - kGameWidth * f.scale) / 2;
    f.y = (areaHeight - kGameHeight * f.scale) / 2;
    return f;
}

inline shared::Point MapToGame(double x, double y, int32_t areaWidth, int32_t areaHeight) {
    const Fit f = FitInto(areaWidth, areaHeight);
    return {static_cast<int32_t>((x - f.x) / f.scale), static_cast<int32_t>((y - f.y) / f.scale)};
}

}  // namespace platform
