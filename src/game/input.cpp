/*
 * Samples the mouse, keeps the wheel count and draws the animated pointer on the back buffer.
 * Nothing is remembered here between calls: the count and the swallow flag live in Input, and the
 * position to fall back on comes from the caller.
 */
#include "game/input.h"

#include <algorithm>

#include "game/game.h"

namespace game {

platform::Point ReadPointer(platform::FrontEnd& frontEnd, platform::Point previous) {
    platform::Point p;
    // The system can refuse the position for a moment; after a few tries
    // the previous frame's position is as good as any.
    bool got = false;
    for (int attempt = 0; attempt < 8 && !got; ++attempt) got = frontEnd.CursorPos(p);
    if (!got) p = previous;
    // Only negative values are corrected here; the far edges are limited where the sprite is
    // drawn.
    p.x = std::max(p.x, 0);
    p.y = std::max(p.y, 0);
    return p;
}

uint8_t WheelCounter(Input& input, uint8_t command) {
    switch (command) {
    case kWheelRead: return input.WheelCounter;
    case kWheelClear: input.WheelCounter = 0; return 0;
    case kWheelSwallow: input.swallowNextWheel = true; return input.WheelCounter;
    default:
        // 0xFF acts as minus one: from 0 it gives 255, and a following 1 wraps back to 0.
        input.WheelCounter = static_cast<uint8_t>(input.WheelCounter + command);
        return input.WheelCounter;
    }
}

bool TakeWheelSwallow(Input& input) {
    if (!input.swallowNextWheel) return false;
    input.swallowNextWheel = false;
    return true;
}

void DrawPointerSprite(platform::FrontEnd& frontEnd, const FrameClock& clock, platform::Point previous,
                       platform::Surface& backBuffer, const platform::Surface* atlas,
                       std::optional<platform::Point> keysPointer) {
    if (!atlas) return;
    platform::Point p = keysPointer ? *keysPointer : ReadPointer(frontEnd, previous);
    p.x = std::min(p.x, 640);
    p.y = std::min(p.y, 480);

    // Each phase lasts 128 ms: at 700 ms, 700 >> 7 is 5, so column 224 is drawn. Phases 0 and 4
    // keep 256.
    const uint32_t phase = (clock.ms >> 7) & 7;
    int32_t column = 256;
    if (phase >= 1 && phase <= 3) column = 288;
    if (phase >= 5) column = 224;

    platform::Rect cell{column, 32, column + 32, 64};
    int32_t dx = p.x - 16, dy = p.y - 16;
    if (dx < 0) {
        cell.left += -dx;
        dx = 0;
    }
    if (dy < 0) {
        cell.top += -dy;
        dy = 0;
    }
    if (p.x + 16 > 640) cell.right -= p.x + 16 - 640;
    if (p.y + 16 > 480) cell.bottom -= p.y + 16 - 480;
    // A keys' pointer is not raised to 0, so at x = -16 or less the cut leaves no width.
    if (cell.left >= cell.right || cell.top >= cell.bottom) return;
    backBuffer.BltFast(dx, dy, *atlas, &cell, true);
}

}  // namespace game
