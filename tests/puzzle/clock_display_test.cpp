#include "puzzle/clock_display.h"

#include <gtest/gtest.h>

#include "puzzle/play_fixture.h"
#include "support/headless_game.h"

namespace {

using platform::Surface;

// How far above its place a digit is drawn: the lift at which every
// opaque pixel of its sprite matches; -1 when no lift does.
int32_t Lift(const Surface& s, const Surface& atlas, int32_t x, uint32_t digit) {
    for (int32_t lift = 0; lift <= 64; ++lift) {
        bool all = true;
        for (int32_t v = 0; v < 64 && all; ++v) {
            for (int32_t u = 0; u < 32 && all; ++u) {
                const uint32_t a = atlas.PixelAt(static_cast<int32_t>(192 + 32 * digit) + u, 96 + v);
                if (a == *atlas.ColorKey()) continue;
                all = s.PixelAt(x + u, 416 - lift + v) == a;
            }
        }
        if (all) return lift;
    }
    return -1;
}

struct ClockDraw : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(g.Start()); }
    // One frame of the display onto a black screen.
    void Draw(uint16_t value) {
        gfx::FillSurfaceRect(target, nullptr, 0);
        puzzle::DrawClock(clock, value, target, atlas());
    }
    const Surface& atlas() { return *g.game.display.AtlasSurface; }

    testing_support::HeadlessGame g;
    Surface target{640, 480, platform::PixelFormat::Xrgb8888};
    puzzle::GameClock clock;
};

// The units digit changes: it rises from the 47th frame after, is at its
// top around the 60th and back down by the 71st; the latch carries the hop
// although only the first frame had the flag, and ends it then.
TEST_F(ClockDraw, AChangedDigitHopsOnceThroughItsLatch) {
    struct Step {
        int frame;  // frames after the one in which the digit changed
        int32_t lift;
    } steps[] = {{1, 0}, {46, 0}, {47, 2}, {55, 23}, {60, 28}, {66, 13}, {71, 0}, {72, 0}, {124, 0}};
    Draw(0x1001);
    ASSERT_EQ(clock.HopLatch & 1, 1);
    int frame = 0;
    for (const Step& s : steps) {
        while (frame < s.frame) {
            Draw(0x0001);
            ++frame;
        }
        SCOPED_TRACE(s.frame);
        EXPECT_EQ(Lift(target, atlas(), 598, 1), s.lift);
        EXPECT_EQ(Lift(target, atlas(), 564, 0), 0) << "the tens stay";
        if (s.frame == 71) {
            EXPECT_EQ(clock.HopLatch & 1, 1);
        }
        if (s.frame == 72) {
            EXPECT_EQ(clock.HopLatch & 1, 0) << "the hop is over";
        }
    }
    // Past the end the phase comes round again (frame 124 would be a
    // rise), but without the latch the digit stays down.
    EXPECT_EQ(clock.HopLatch, 0);
}

// A units 9 flags the tens, which hop a little behind the units.
TEST_F(ClockDraw, TheTensHopBehindTheUnits) {
    Draw(0x3009);
    for (int frame = 1; frame <= 55; ++frame) Draw(0x0009);
    EXPECT_EQ(Lift(target, atlas(), 598, 9), 23);
    EXPECT_EQ(Lift(target, atlas(), 564, 0), 15);
    for (int frame = 56; frame <= 60; ++frame) Draw(0x0009);
    EXPECT_EQ(Lift(target, atlas(), 598, 9), 28);
    EXPECT_EQ(Lift(target, atlas(), 564, 0), 28);
    EXPECT_EQ(Lift(target, atlas(), 530, 0), 0);
}

// The digits show only while the clock runs: not in the wait, the shuffle
// or the ready call; from play on they stand on the wash.
TEST(ClockInTheScene, DigitsOnlyWhilePlayingOrSolving) {
    play_fixture::PlayGame p;
    p.StartGame(3, 3);
    const Surface& work = *p.g.game.display.WorkSurface;
    const Surface& atlas = *p.g.game.display.AtlasSurface;
    auto clockArea = [&](const Surface& s) {
        std::vector<uint32_t> pixels;
        for (int32_t y = 416; y < 480; ++y)
            for (int32_t x = 526; x < 634; ++x) pixels.push_back(s.PixelAt(x, y));
        return pixels;
    };
    for (uint8_t phase : {0x80, 0x10}) {
        ASSERT_TRUE(p.RunUntil([&] { return (p.State() & 0xF0) == phase; }));
        p.Frame();
        EXPECT_EQ(clockArea(p.Shown()), clockArea(work)) << int(phase);
    }
    ASSERT_TRUE(p.RunUntil([&] { return p.State() == 0x00; }));
    p.Frame();
    EXPECT_EQ(Lift(p.Shown(), atlas, 598, 0), 0);
    EXPECT_EQ(Lift(p.Shown(), atlas, 564, 0), 0);
    EXPECT_EQ(Lift(p.Shown(), atlas, 530, 0), 0);
    // The wash is there under them: reddish, darker than the picture.
    const uint32_t washed = work.PixelAt(531, 421);
    EXPECT_GT(washed >> 16 & 0xFF, washed & 0xFF) << "more red than blue";
}

}  // namespace
