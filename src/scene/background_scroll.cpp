#include "scene/transition.h"

namespace scene {

namespace {

using platform::Rect;
using platform::Surface;

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;

void CopyPart(Surface& destination, int32_t x, int32_t y, const Surface& picture, Rect part) {
    destination.BltFast(x, y, picture, &part, false);
}

}  // namespace

int ScrollBackgroundWrapped(Transitions& state, Surface& destination, const Surface* picture, int32_t step) {
    int32_t& progress = state.scrollProgress;
    const int32_t a = progress >> 3;
    if (picture) {
        if (a > 0) {
            // Up and left by (a, b): the four pieces of the picture swap corners.
            const auto b = static_cast<int32_t>(static_cast<float>(a) * 0.75f);
            CopyPart(destination, 0, 0, *picture, {a, b, kWidth, kHeight});
            CopyPart(destination, 0, kHeight - b, *picture, {a, 0, kWidth, b});
            CopyPart(destination, kWidth - a, 0, *picture, {0, b, a, kHeight});
            CopyPart(destination, kWidth - a, kHeight - b, *picture, {0, 0, a, b});
        } else if (a < 0) {
            // Down and right by (-a, b).
            const auto b = static_cast<int32_t>(static_cast<float>(a) * -0.75f);
            CopyPart(destination, 0, 0, *picture, {kWidth + a, kHeight - b, kWidth, kHeight});
            CopyPart(destination, 0, b, *picture, {kWidth + a, 0, kWidth, kHeight - b});
            CopyPart(destination, -a, 0, *picture, {0, kHeight - b, kWidth + a, kHeight});
            CopyPart(destination, -a, b, *picture, {0, 0, kWidth + a, kHeight - b});
        } else {
            // No shift is the picture as it is. Leaving the destination alone
            // would show the previous frame under this one's sprites, and the
            // pointer would leave a trail for the first frames of each cycle.
            destination.BltFast(0, 0, *picture, nullptr, false);
        }
    }
    progress += step;
    if (a >= kWidth || a < -kWidth) {
        progress = 0;
        return 1;
    }
    return 0;
}

}  // namespace scene
