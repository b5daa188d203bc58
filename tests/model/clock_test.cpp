#include "puzzle/clock.h"

#include <gtest/gtest.h>

#include <climits>

namespace puzzle {
namespace {

// A clock started at a given frame-clock reading, ticked at 10 frames per
// second of the frame clock, which wraps after 60000 ms.
struct RunningClock {
    GameClock clock;
    uint32_t ms;

    explicit RunningClock(uint32_t startMs) : ms(startMs) {
        clock.StateMark = kClockNotStarted;
        ClockTick(clock, ms);
    }
    // Ticks through one more second and returns the value of the tick that
    // counted it.
    uint16_t nextSecond() {
        uint16_t counted = 0;
        for (int tenth = 0; tenth < 10; ++tenth) {
            ms = (ms + 100) % 60000;
            ClockTick(clock, ms);
            if (tenth == 9) counted = clock.value;
            else EXPECT_EQ(clock.value & 0x7000, clock.value == 0x1000 ? 0x1000 : 0) << std::hex << clock.value;
        }
        return counted;
    }
};

TEST(GameClock, FirstTickShowsZeroWithTheUnitsFlagged) {
    RunningClock run(12345);
    EXPECT_EQ(run.clock.value, 0x1000);
    EXPECT_EQ(run.clock.StateMark, 123);
    ClockTick(run.clock, 12445);
    EXPECT_EQ(run.clock.value, 0x1000);
}

TEST(GameClock, CountsInDecimalAndFlagsTheDigitsAboutToTurn) {
    RunningClock run(500);
    uint16_t counted[1000] = {};
    for (int s = 1; s <= 999; ++s) counted[s] = run.nextSecond();
    EXPECT_EQ(counted[1], 0x1001);
    EXPECT_EQ(counted[9], 0x3009);
    EXPECT_EQ(counted[10], 0x1010);
    EXPECT_EQ(counted[19], 0x3019);
    EXPECT_EQ(counted[99], 0x7099);
    EXPECT_EQ(counted[100], 0x1100);
    EXPECT_EQ(counted[199], 0x7199);
    EXPECT_EQ(counted[998], 0x1998);
    EXPECT_EQ(counted[999], 0x7999);

    // The clock then stands at 999 without flags.
    for (int tick = 0; tick < 30; ++tick) {
        run.ms = (run.ms + 100) % 60000;
        ClockTick(run.clock, run.ms);
        EXPECT_EQ(run.clock.value, 0x999);
    }
}

TEST(GameClock, MeasuresTenthsAcrossTheMinuteWrap) {
    struct Case {
        int32_t mark;
        uint32_t ms;
        uint16_t value;
        int32_t markAfter;
    };
    const Case cases[] = {
        {598, 300, 0x005, 598},   // 5 tenths, not -595
        {595, 500, 0x1006, 5},    // exactly 10 tenths
        {590, 0, 0x1006, 0},      // the reading of 60000 and 0 follow each other
        {10, 2599, 0x1006, 25},   // a late frame counts once and moves the mark
    };
    for (const Case& c : cases) {
        GameClock clock;
        clock.value = 0x005;
        clock.StateMark = c.mark;
        ClockTick(clock, c.ms);
        EXPECT_EQ(clock.value, c.value) << c.mark << " " << c.ms;
        EXPECT_EQ(clock.StateMark, c.markAfter) << c.mark << " " << c.ms;
    }
}

// Marks the game does not give it still give a plain answer: a mark far
// behind the reading counts one second, one ahead of it none.
TEST(GameClock, MarksFarFromTheReadingDoNotOverflow) {
    struct Case {
        int32_t mark;
        uint16_t value;
        int32_t markAfter;
    };
    const Case cases[] = {
        {INT32_MIN, 0x1006, 599},
        {INT32_MIN + 1, 0x1006, 599},
        {INT32_MAX, 0x005, INT32_MAX},
        {-1000, 0x1006, 599},
    };
    for (const Case& c : cases) {
        GameClock clock;
        clock.value = 0x005;
        clock.StateMark = c.mark;
        ClockTick(clock, 59999);
        EXPECT_EQ(clock.value, c.value) << c.mark;
        EXPECT_EQ(clock.StateMark, c.markAfter) << c.mark;
    }
}

TEST(GameClock, ResetKeepsTheHopLatch) {
    GameClock clock;
    clock.value = 0x3129;
    clock.LastUnitsDigit = 9;
    clock.HopPhase = 400;
    clock.HopLatch = 6;
    clock.StateMark = 42;
    ResetClock(clock);
    EXPECT_EQ(clock.value, 0);
    EXPECT_EQ(clock.LastUnitsDigit, 0);
    EXPECT_EQ(clock.HopPhase, 0u);
    EXPECT_EQ(clock.HopLatch, 6);
    EXPECT_EQ(clock.StateMark, 42);
}

}  // namespace
}  // namespace puzzle
