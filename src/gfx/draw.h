// The drawing operations every scene uses. Colours are blue << 16 |
// green << 8 | red; rectangles are left, top, right, bottom with right and
// bottom exclusive, and a null rectangle means the whole surface.
#pragma once

#include <cstdint>

#include "shared/trace.h"
#include "platform/surface.h"

namespace gfx {

using platform::Rect;
using platform::Surface;

uint32_t CountLowBits(uint32_t mask, uint32_t bit);
uint32_t ColorToPixel(Surface& surface, uint32_t colour);
// 0 when done, else the device's refusal.
int FillSurfaceRect(Surface& surface, const Rect* rect, uint32_t colour);
int DrawFrameRect(Surface& surface, const Rect& rect, uint32_t packed);
int BlendRect(Surface& surface, const Rect* rect, uint32_t colour, uint8_t alpha, shared::Trace& trace);
void WaveSprite(uint16_t x, uint16_t y, Surface& target, const Rect& source, const Surface& atlas,
                uint16_t stripWidth, uint16_t phase, uint16_t amplitude);
int DrawPulsingSprite(uint16_t x, uint16_t y, Surface& target, const Rect& source, const Surface& atlas,
                      uint16_t amplitude, uint8_t phase);

}  // namespace gfx
