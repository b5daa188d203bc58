#include "puzzle/clock.h"

namespace puzzle {

void ClockTick(GameClock& clock, uint32_t frameMs) {
    const auto t = static_cast<int32_t>(frameMs / 100);
    // In 64 bits, so that no mark, however far from the reading, overflows.
    int64_t elapsed = 0;
    if (clock.StateMark == kClockNotStarted) {
        clock.StateMark = t;
    } else {
        elapsed = int64_t{t} - clock.StateMark;
        // The frame clock wraps every minute.
        if (elapsed < 0) elapsed += 600;
    }

    uint32_t w = clock.value & 0x0FFFu;
    if (w >= kClockLimit) {
        clock.value = kClockLimit;
        return;
    }
    if (w == 0) w = kClockUnitsChanged;
    // A late frame still counts one second, and the mark moves to it, so the
    // count never drifts from the frame clock by more than a frame.
    if (elapsed >= 10) {
        clock.StateMark = t;
        w = (w + 1) | kClockUnitsChanged;
    }
    if ((w & 0x100Fu) == 0x1009u) w |= kClockTensDue;
    if ((w & 0x000Fu) >= 0xAu) w += 6;
    if ((w & 0x10FFu) == 0x1099u) w |= kClockHundredsDue;
    if ((w & 0x00F0u) >= 0xA0u) w += 0x60;
    clock.value = static_cast<uint16_t>(w);
}

void ResetClock(GameClock& clock) {
    clock.value = 0;
    clock.LastUnitsDigit = 0;
    clock.HopPhase = 0;
}

}  // namespace puzzle
