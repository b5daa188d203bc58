// Pointer input and hit testing: one pointer, the left button and a wheel
// counter, sampled once a frame.
#pragma once

#include <cstdint>

#include "platform/frontend.h"
#include "platform/surface.h"

namespace game {

struct FrameClock;

// Sampled once a frame. ButtonState: bit 15 held, low nibble pressed since
// the last frame. WheelCounter: wheel steps the list scenes consume (a step
// towards the player adds 0xFF).
struct Input {
    platform::Point PointerPos;
    uint16_t ButtonState = 0;
    uint8_t WheelCounter = 0;
};

// Commands of WheelCounter other than these add their value modulo 256.
inline constexpr uint8_t kWheelRead = 0;
inline constexpr uint8_t kWheelClear = 2;
inline constexpr uint8_t kWheelSwallow = 10;

platform::Point ReadPointer(platform::FrontEnd& frontEnd, platform::Point previous);
uint8_t WheelCounter(Input& input, uint8_t command);
void DrawPointerSprite(platform::FrontEnd& frontEnd, const FrameClock& clock, platform::Point previous,
                       platform::Surface& backBuffer, const platform::Surface* atlas);

}  // namespace game
