// Speech balloons: a white box with a two-dot tail pointing at an anchor,
// placed on the side of the anchor where it fits, holding black
// word-wrapped text.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/text.h"
#include "platform/surface.h"

namespace gfx {

// Side codes: where the balloon stands from its anchor.
inline constexpr uint8_t kBalloonAbove = 1;
inline constexpr uint8_t kBalloonBelow = 2;
inline constexpr uint8_t kBalloonLeft = 4;
inline constexpr uint8_t kBalloonRight = 8;

// Size = columns << 8 | lines; a column and a line are 17 pixels.
constexpr uint16_t BalloonSize(uint8_t columns, uint8_t lines) {
    return static_cast<uint16_t>(columns << 8 | lines);
}

struct BalloonGeometry {
    uint8_t side = 0;  // the side drawn on; 0 for a side code that names none
    // In drawing order: the small dot's two fills, then the large dot's.
    Rect tail[4];
    // The narrower, taller fill, then the wider, shorter one that holds the
    // text; together a box with its corners cut.
    Rect body[2];
};

BalloonGeometry MessageBalloonGeometry(int32_t x, int32_t y, uint16_t size, uint8_t side);

// Fills that would reach off the target are dropped whole, as every fill is.
void DrawMessageBalloon(Text& text, Surface& target, int32_t x, int32_t y, uint16_t size, uint8_t side,
                        std::string_view message);

}  // namespace gfx
