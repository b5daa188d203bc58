// The game clock: whole seconds 000 to 999 as three BCD digits in one word,
// with flags that tell the display which digits are about to change. The
// same word is the clear time the clear scene shows and the scores store.
#pragma once

#include <cstdint>

namespace puzzle {

inline constexpr uint16_t kClockUnitsChanged = 0x1000;
inline constexpr uint16_t kClockTensDue = 0x2000;      // units became 9
inline constexpr uint16_t kClockHundredsDue = 0x4000;  // units and tens became 99
inline constexpr uint16_t kClockLimit = 0x999;

// StateMark values the play scene gives it.
inline constexpr int32_t kMarkNotTaken = -1;
inline constexpr int32_t kClockNotStarted = -2;

struct GameClock {
    // Bits 0-11: BCD seconds; bits 12-14: the change flags of the latest tick.
    uint16_t value = 0;
    // Shared with the play scene, which keeps its phase's millisecond mark
    // here; while the clock runs it holds the tenth-of-second reading at
    // which the current second began.
    int32_t StateMark = kMarkNotTaken;
    // The digit display's animation state.
    uint16_t LastUnitsDigit = 0;
    uint32_t HopPhase = 0;
    uint8_t HopLatch = 0;
};

// One frame of play; frameMs is the frame clock's milliseconds within the
// current minute (0 to 60000).
void ClockTick(GameClock& clock, uint32_t frameMs);

// A new game or a reshuffle: the count back to 000. The hop latch is kept.
void ResetClock(GameClock& clock);

}  // namespace puzzle
