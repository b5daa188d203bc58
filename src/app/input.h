// Pointer input and hit testing: one pointer, the left button and a wheel
// counter, sampled once a frame.
#pragma once

#include <cstdint>

#include "platform/frontend.h"
#include "platform/surface.h"

namespace app {

struct FrameClock;
struct Input;

// Commands of WheelCounter other than these add their value modulo 256.
inline constexpr uint8_t kWheelRead = 0;
inline constexpr uint8_t kWheelClear = 2;
inline constexpr uint8_t kWheelSwallow = 10;

platform::Point ReadPointer(platform::FrontEnd& frontEnd, platform::Point previous);
int PointInRect(platform::Point p, const platform::Rect& r);
uint8_t WheelCounter(Input& input, uint8_t command);
void DrawPointerSprite(platform::FrontEnd& frontEnd, const FrameClock& clock, platform::Point previous,
                       platform::Surface& backBuffer, const platform::Surface* atlas);

}  // namespace app
