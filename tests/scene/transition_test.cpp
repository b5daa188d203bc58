#include <gtest/gtest.h>

#include "scene/transition.h"

namespace {

using platform::PixelFormat;
using platform::Surface;

constexpr uint32_t kRed = 0xFF0000;   // the outgoing screen
constexpr uint32_t kBlue = 0x0000FF;  // the incoming background

Surface Solid(uint32_t pixel) {
    Surface s(640, 480, PixelFormat::Xrgb8888);
    s.ColorFill(nullptr, pixel);
    return s;
}

uint32_t At(int32_t x, int32_t y) { return static_cast<uint32_t>(y * 640 + x); }

// Every pixel holds its own position, so a copy shows where it came from.
Surface Numbered() {
    Surface s(640, 480, PixelFormat::Xrgb8888);
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x) s.SetPixel(x, y, At(x, y));
    return s;
}

struct Effect {
    Surface from = Solid(kRed), to = Solid(kBlue), screen = Solid(0x00FF00);
    scene::Transitions state;
    shared::Random random;
    uint32_t systemMs = 1000;

    int Step(uint8_t number) { return scene::RunTransition(state, random, systemMs, screen, &from, &to, number); }
    // Frames until the effect completes, with the parameter set first.
    int Frames(uint8_t number, int32_t param) {
        state.TransitionParam = param;
        for (int frame = 1; frame <= 2000; ++frame)
            if (Step(number) == 1) return frame;
        return -1;
    }
    // Runs `frames` frames of the effect and leaves the last one on screen.
    void Show(uint8_t number, int32_t param, int frames) {
        state.TransitionParam = param;
        for (int frame = 1; frame <= frames; ++frame) ASSERT_EQ(Step(number), 0) << "frame " << frame;
    }
};

TEST(RunTransition, FrameCounts) {
    const struct {
        uint8_t number;
        int32_t param;
        int frames;
    } cases[] = {
        {1, 1, 97},   {1, 10, 16},  {1, 20, 21},  // blinds: t / 5 must pass the band height
        {2, 1, 129},  {2, 10, 21},  {3, 10, 16},  {4, 10, 21},
        {5, 1, 50},   {6, 10, 83},  {7, 5, 30},   {8, 5, 30},   {9, 5, 33}, {10, 5, 25}, {11, 5, 29},
        {12, 5, 53},  {13, 5, 53},
        {14, 11, 32}, {14, 20, 32}, {14, 10, 16}, {14, 1, 16},  // 64-pixel tiles above 10, else 32
        {15, 5, 17},  {16, 5, 34},
    };
    for (const auto& c : cases) {
        Effect run;
        EXPECT_EQ(run.Frames(c.number, c.param), c.frames) << "effect " << int{c.number} << " P " << c.param;
        // The counters are back at their start: the same change again takes as long.
        EXPECT_EQ(run.Frames(c.number, c.param), c.frames) << "again, effect " << int{c.number};
    }
}

TEST(RunTransition, CompletionShowsTheNewPictureAndDrawsTheNextParameter) {
    for (uint8_t number = 1; number <= 17; ++number) {
        Effect run;
        run.state.TransitionParam = 3;
        int result = 0;
        for (int frame = 0; frame < 2000 && result == 0; ++frame) {
            const shared::Random before = run.random;
            result = run.Step(number);
            if (result == 1 && number != 12) {
                shared::Random expected = before;
                EXPECT_EQ(run.state.TransitionParam, static_cast<int32_t>(shared::NextRandom(expected) % 20 + 1));
            }
        }
        ASSERT_EQ(result, 1) << "effect " << int{number};
        for (int32_t y = 0; y < 480; y += 5)
            for (int32_t x = 0; x < 640; x += 5)
                ASSERT_EQ(run.screen.PixelAt(x, y), kBlue) << "effect " << int{number} << " at " << x << "," << y;
        EXPECT_GE(run.state.TransitionParam, 1);
        EXPECT_LE(run.state.TransitionParam, 20);
    }
}

TEST(RunTransition, ParameterIsDrawnOnTheFirstCall) {
    Effect run;
    shared::SeedRandom(run.random, 0);
    run.Step(1);
    EXPECT_EQ(run.state.TransitionParam, 38 % 20 + 1);  // the generator's first value from 0 is 38
}

TEST(RunTransition, NoOldPictureOrAnUnknownEffectDrawsNothing) {
    Effect run;
    EXPECT_EQ(scene::RunTransition(run.state, run.random, 0, run.screen, nullptr, &run.to, 1), 0);
    EXPECT_EQ(run.Step(0), 0);
    EXPECT_EQ(run.Step(18), 0);
    EXPECT_EQ(run.screen.PixelAt(320, 240), 0x00FF00u);
    EXPECT_EQ(run.state.TransitionParam, 0) << "nothing drawn from the generator either";
}

TEST(RunTransition, NoNewPictureStillCompletes) {
    // A failed entry leaves no background; the change must still end.
    Effect run;
    run.state.TransitionParam = 10;
    int frames = 0;
    while (scene::RunTransition(run.state, run.random, 0, run.screen, &run.from, nullptr, 1) == 0) ++frames;
    EXPECT_EQ(frames + 1, 16);
    EXPECT_EQ(run.screen.PixelAt(320, 240), kRed);
}

// A frame in the middle of each family: where the new picture shows.
TEST(RunTransition, RevealedAreaInTheMiddleOfEachEffect) {
    struct Probe {
        int32_t x, y;
        uint32_t pixel;
    };
    const struct {
        uint8_t number;
        int32_t param;
        int frames;
        std::vector<Probe> probes;
    } cases[] = {
        // Two bands of 240 rows, 24 rows revealed above each band's bottom.
        {1, 2, 6, {{100, 217, kBlue}, {100, 215, kRed}, {100, 470, kBlue}, {100, 450, kRed}}},
        {2, 2, 6, {{297, 100, kBlue}, {295, 100, kRed}, {630, 100, kBlue}, {600, 100, kRed}}},
        // One line at 240 opening 24 rows both ways.
        {3, 2, 6, {{100, 217, kBlue}, {100, 263, kBlue}, {100, 214, kRed}, {100, 265, kRed}, {100, 470, kRed}}},
        {4, 2, 6, {{297, 10, kBlue}, {343, 10, kBlue}, {294, 10, kRed}, {345, 10, kRed}}},
        // t = 160: the first band 160 columns in, the second 60.
        {5, 2, 11, {{159, 100, kBlue}, {161, 100, kRed}, {59, 300, kBlue}, {61, 300, kRed}}},
        {6, 2, 11, {{481, 100, kBlue}, {479, 100, kRed}, {581, 300, kBlue}, {579, 300, kRed}}},
        // t = 300: row 240 from 340, rows 100 away from 440.
        {7, 1, 11, {{341, 240, kBlue}, {339, 240, kRed}, {441, 340, kBlue}, {439, 140, kRed}, {441, 140, kBlue}}},
        {8, 1, 11, {{299, 240, kBlue}, {301, 240, kRed}, {199, 340, kBlue}, {201, 140, kRed}}},
        // t = 200: the upper strip from the left, the lower from the right.
        {9, 2, 11, {{199, 100, kBlue}, {201, 100, kRed}, {441, 300, kBlue}, {439, 300, kRed}}},
        // P = 7: strip height 68, the eighth strip covers rows 476 to 479.
        {9, 7, 11, {{441, 478, kBlue}, {439, 478, kRed}, {199, 420, kBlue}}},
        {10, 2, 11, {{100, 199, kBlue}, {100, 201, kRed}, {400, 281, kBlue}, {400, 279, kRed}}},
        // P = 7: strip width 91, the eighth strip covers columns 637 to 639.
        {10, 7, 11, {{638, 281, kBlue}, {638, 279, kRed}}},
        // t = 200: row 240 from 120 to 520, rows 100 away from 220 to 420.
        {11, 1, 11, {{121, 240, kBlue}, {119, 240, kRed}, {221, 340, kBlue}, {219, 140, kRed}, {320, 445, kRed}}},
        // Style 1, p = 10: the first cell shows a 20-pixel strip, the tenth a 2-pixel one.
        {13, 1, 11, {{11, 5, kBlue}, {8, 5, kRed}, {380, 5, kBlue}, {377, 5, kRed}, {420, 5, kRed}, {25, 290, kRed}}},
        // k = 8: the old tiles inset by 8 pixels, over the new picture.
        {14, 1, 9, {{16, 16, kRed}, {4, 4, kBlue}, {36, 36, kBlue}, {40, 40, kRed}}},
        // 64-pixel tiles: the last row is half high and still shrinks.
        {14, 11, 9, {{32, 470, kRed}, {4, 470, kBlue}, {32, 452, kBlue}, {32, 460, kRed}}},
        // t = 40: the old picture inside (160, 120) to (480, 360).
        {15, 1, 9, {{161, 121, kRed}, {478, 358, kRed}, {158, 118, kBlue}, {482, 362, kBlue}}},
    };
    for (const auto& c : cases) {
        Effect run;
        run.Show(c.number, c.param, c.frames);
        for (const Probe& p : c.probes)
            EXPECT_EQ(run.screen.PixelAt(p.x, p.y), p.pixel)
                << "effect " << int{c.number} << " P " << c.param << " at " << p.x << "," << p.y;
    }
}

TEST(RunTransition, ZoomOutThenSwing) {
    Effect run;
    run.to = Numbered();
    // z = 10: the centred 80 by 60 box of the new picture over the screen.
    run.Show(16, 1, 2);
    EXPECT_EQ(run.screen.PixelAt(0, 0), At(280, 210));
    EXPECT_EQ(run.screen.PixelAt(639, 479), At(359, 269));
    // Frame 13, phase 2, z = 39: shrunk into (156, 117) to (484, 363).
    run.Show(16, 1, 11);
    EXPECT_EQ(run.screen.PixelAt(156, 117), At(0, 0));
    // Frame 20, phase 3, z = -45: the part (180, 135) to (460, 345) magnified.
    run.Show(16, 1, 7);
    EXPECT_EQ(run.screen.PixelAt(0, 0), At(180, 135));
    EXPECT_EQ(run.state.zoomPhase, 3);
}

TEST(RunTransition, ZoomDrawsOverThePreviousFrame) {
    Effect run;
    run.Show(16, 1, 1);  // the first frame's box is empty
    EXPECT_EQ(run.screen.PixelAt(320, 240), 0x00FF00u);
}

TEST(RunTransition, OpeningCellsStyleFollowsTheReseededGenerator) {
    for (uint32_t ms : {1000u, 1001u, 1002u, 1003u}) {
        shared::Random probe;
        shared::SeedRandom(probe, ms);
        const uint8_t style = shared::NextRandom(probe) % 2 == 0 ? 1 : 2;
        Effect run;
        run.systemMs = ms;
        run.Show(12, 1, 2);  // p = 1: the first cell opens 1 pixel each side of its middle
        EXPECT_EQ(run.state.cellStyle, style) << ms;
        EXPECT_EQ(run.screen.PixelAt(20, 5), kBlue);
        EXPECT_EQ(run.screen.PixelAt(5, 5), style == 1 ? kRed : kBlue) << ms;
        // Reseeded on every frame; once chosen, the style draws nothing more.
        run.systemMs = 77;
        run.Show(12, 1, 1);
        EXPECT_EQ(run.random.seed, 77u);
    }
}

TEST(RunTransition, EffectThirteenFixesLaterOpeningCellsAtStyleOne) {
    Effect run;
    run.Frames(13, 4);
    EXPECT_EQ(run.state.cellStyle, 1);
    // A generator value that would pick style 2 on a fresh run.
    uint32_t ms = 0;
    for (;; ++ms) {
        shared::Random probe;
        shared::SeedRandom(probe, ms);
        if (shared::NextRandom(probe) % 2 == 1) break;
    }
    run.systemMs = ms;
    run.Show(12, 4, 2);
    EXPECT_EQ(run.state.cellStyle, 1);
    EXPECT_EQ(run.screen.PixelAt(5, 5), kRed);
}

TEST(RunTransition, FallingBlockSizesFollowTheParameter) {
    // The first frame: G = 1, so blocks on the diagonal r = c fall one row,
    // the rest stay; odd columns drift right by P / 4, even ones left.
    struct Probe {
        int32_t x, y, fromX, fromY;
    };
    const struct {
        int32_t param;
        std::vector<Probe> probes;
    } cases[] = {
        // 8 by 8: column 1 is the block 8..15, drawn at 12.
        {16, {{2, 3, 6, 2}, {13, 3, 9, 3}, {2, 10, 6, 10}}},
        // 104 by 56: column 1 is 104..207 drawn at 107, column 2 from 207 on,
        // row 1 starts at 56 and does not fall.
        {14, {{50, 10, 53, 9}, {150, 10, 147, 10}, {206, 10, 203, 10}, {209, 10, 210, 10}, {50, 55, 53, 54},
              {50, 57, 53, 57}}},
    };
    for (const auto& c : cases) {
        Effect run;
        run.from = Numbered();
        run.Show(17, c.param, 1);
        for (const Probe& p : c.probes)
            EXPECT_EQ(run.screen.PixelAt(p.x, p.y), At(p.fromX, p.fromY)) << "P " << c.param << " at " << p.x << ","
                                                                        << p.y;
    }
}

TEST(RunTransition, FallingBlocksInTheMiddle) {
    Effect run;
    run.Show(17, 16, 60);  // G = 119: the top-left block has fallen away
    EXPECT_EQ(run.screen.PixelAt(4, 4), kBlue);
    int red = 0;
    for (int32_t y = 0; y < 480; y += 4)
        for (int32_t x = 0; x < 640; x += 4) red += run.screen.PixelAt(x, y) == kRed ? 1 : 0;
    EXPECT_GT(red, 0) << "some blocks are still falling";
}

TEST(FallingBlocksTransition, ClearSceneFramesFromTheFirstAndLaterRuns) {
    const Surface picture = Solid(kRed);
    Surface screen = Solid(kBlue);
    scene::Transitions state;
    auto frames = [&] {
        for (int frame = 1; frame <= 1000; ++frame)
            if (scene::FallingBlocksTransition(state, screen, &picture, 48, 48, 1, 2) == 1) return frame;
        return -1;
    };
    EXPECT_EQ(frames(), 248);  // G starts at 1 in the program's life
    EXPECT_EQ(state.fallingBlocks, 0);
    EXPECT_EQ(screen.PixelAt(320, 240), kRed) << "the routine ends on its own picture";
    EXPECT_EQ(frames(), 249);
}

TEST(FallingBlocksTransition, BlocksAtTheEdgesAreClippedNotDropped) {
    // 200 by 200 blocks drifting far: the blitter alone would drop every
    // block that crosses an edge.
    const Surface picture = Numbered();
    Surface screen = Solid(kBlue);
    scene::Transitions state;
    state.fallingBlocks = 2;  // drift 127: column 0 pokes out on the left
    scene::FallingBlocksTransition(state, screen, &picture, 200, 200, 1, 255);
    EXPECT_EQ(screen.PixelAt(0, 4), At(127, 0));
    state.fallingBlocks = 4;  // drift 255: column 1 passes the right edge
    scene::FallingBlocksTransition(state, screen, &picture, 200, 200, 1, 255);
    EXPECT_EQ(screen.PixelAt(639, 1), At(384, 0));
    // Row 2, column 2 falls 16 and loses its bottom 16 rows.
    EXPECT_EQ(screen.PixelAt(200, 479), At(453, 463));
}

TEST(FallingBlocksTransition, BlocksOfNoSizeOnlyCount) {
    const Surface picture = Solid(kRed);
    Surface screen = Solid(kBlue);
    scene::Transitions state;
    EXPECT_EQ(scene::FallingBlocksTransition(state, screen, &picture, 0, 48, 1, 2), 0);
    EXPECT_EQ(state.fallingBlocks, 2);
    EXPECT_EQ(screen.PixelAt(5, 5), kBlue);
}

}  // namespace
