// Pointer input and hit testing: one pointer, the left button and a wheel
// counter, sampled once a frame.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "platform/frontend.h"
#include "platform/surface.h"

namespace game {

struct FrameClock;

// One frame of a key's gesture: where the pointer is, the button as
// ButtonState has it, and a wheel step.
struct KeyStep {
    platform::Point at;
    bool moves = true;  // false: the pointer stays where it is
    uint16_t buttons = 0;
    int8_t wheel = 0;
};

// Keys waiting for a frame, the frames of the gesture under way, and the
// pointer the keys moved, which stands in for the mouse's until the mouse
// moves or presses.
struct KeyPointer {
    std::deque<platform::KeyEvent> waiting;
    std::deque<KeyStep> steps;
    std::optional<platform::Point> at;
    platform::Point mouse;  // the mouse's position in the previous frame
};

// Sampled once a frame. ButtonState: bit 15 held, low nibble pressed since
// the last frame. WheelCounter: wheel steps the list scenes consume (a step
// towards the player adds 0xFF). The swallow after a display switch is a
// flag of its own: kept in the counter, it would read as ten steps.
struct Input {
    platform::Point PointerPos;
    uint16_t ButtonState = 0;
    uint8_t WheelCounter = 0;
    bool swallowNextWheel = false;
    KeyPointer keys;
};

// Commands of WheelCounter other than these add their value modulo 256;
// kWheelSwallow arms the swallow and leaves the count as it is.
inline constexpr uint8_t kWheelRead = 0;
inline constexpr uint8_t kWheelClear = 2;
inline constexpr uint8_t kWheelSwallow = 10;

platform::Point ReadPointer(platform::FrontEnd& frontEnd, platform::Point previous);
uint8_t WheelCounter(Input& input, uint8_t command);
// True, disarming it, when the swallow is armed: the wheel message is then
// dropped.
bool TakeWheelSwallow(Input& input);
// The sprite goes where the keys put the pointer, else where the mouse is
// now.
void DrawPointerSprite(platform::FrontEnd& frontEnd, const FrameClock& clock, platform::Point previous,
                       platform::Surface& backBuffer, const platform::Surface* atlas,
                       std::optional<platform::Point> keysPointer = std::nullopt);

}  // namespace game
