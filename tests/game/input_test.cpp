/*
 * Checks how pointer positions and wheel messages turn into a drawn cursor and a one-byte wheel
 * count. The pointer tests place a headless pointer, then read it back or draw it from a small
 * colour-coded atlas onto a blank surface and probe single pixels. The wheel tests first drive the
 * counter directly with steps and commands, then send window events through a whole game. Both
 * wheel paths share the count and the swallow flag held in the input state, so the order of calls
 * within a test matters.
 */
#include <gtest/gtest.h>

#include "app/frame_loop.h"
#include "app/window.h"
#include "game/game.h"
#include "game/input.h"
#include "platform/headless/headless_frontend.h"
#include "platform/wheel.h"

namespace {

using platform::Point;
using platform::Rect;
using platform::Surface;

// The right and bottom edges count as inside, unlike the fills and sprite cells below, which stop
// one pixel short of theirs.
TEST(PointInRect, AllFourEdgesAreInside) {
    const Rect r{192, 128, 352, 160};
    const struct {
        Point p;
        int inside;
    } cases[] = {
        {{192, 128}, 1}, {{352, 160}, 1}, {{352, 128}, 1}, {{192, 160}, 1}, {{250, 140}, 1},
        {{191, 140}, 0}, {{353, 140}, 0}, {{250, 127}, 0}, {{250, 161}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(shared::PointInRect(c.p, r), c.inside) << c.p.x << "," << c.p.y;
}

// Only the lower bound is applied on reading. A caller that needs an on-screen position must limit
// the upper end itself, as the drawing does.
TEST(ReadPointer, NegativeCoordinatesRaiseToZeroButLargeOnesStay) {
    platform::HeadlessFrontEnd fe;
    fe.MovePointer({-5, 700});
    EXPECT_EQ(game::ReadPointer(fe, {}), (Point{0, 700}));
    fe.MovePointer({900, -1});
    EXPECT_EQ(game::ReadPointer(fe, {}), (Point{900, 0}));
}

TEST(WheelCounter, CommandsAndWrap) {
    game::Input input;
    EXPECT_EQ(game::WheelCounter(input, 1), 1);
    EXPECT_EQ(game::WheelCounter(input, game::kWheelSwallow), 1) << "the swallow is no step";
    EXPECT_TRUE(input.swallowNextWheel);
    uint8_t v = 0;
    // Adding 0xFF to a byte is a step down: 1 goes to 0, then 0 wraps to 255.
    for (int i = 0; i < 2; ++i) v = game::WheelCounter(input, 0xFF);
    EXPECT_EQ(v, 255);
    EXPECT_EQ(game::WheelCounter(input, game::kWheelRead), 255);
    EXPECT_EQ(game::WheelCounter(input, 1), 0);
    EXPECT_EQ(game::WheelCounter(input, 1), 1);
    EXPECT_EQ(game::WheelCounter(input, game::kWheelClear), 0);
    EXPECT_EQ(game::WheelCounter(input, game::kWheelRead), 0);
    // The swallow armed near the top is still pending here, so neither steps, reads nor the clear
    // drop it. Taking it disarms it.
    EXPECT_TRUE(game::TakeWheelSwallow(input));
    EXPECT_FALSE(game::TakeWheelSwallow(input)) << "once";
}

// An atlas whose pointer cells are told apart by colour: columns 224, 256
// and 288 of row 32 hold 1, 2 and 3, with the key 0 in one corner pixel.
Surface PointerAtlas() {
    Surface atlas(640, 480, platform::PixelFormat::Xrgb8888);
    const Rect c224{224, 32, 256, 64}, c256{256, 32, 288, 64}, c288{288, 32, 320, 64};
    atlas.ColorFill(&c224, 1);
    atlas.ColorFill(&c256, 2);
    atlas.ColorFill(&c288, 3);
    atlas.SetPixel(256, 32, 0);
    atlas.SetColorKey(0u);
    return atlas;
}

TEST(DrawPointerSprite, FramePhasesPickColumns) {
    const Surface atlas = PointerAtlas();
    // The phase is ms / 128, wrapping after 8. Phases 0 and 4 show the middle column, 1 and 3 the
    // right one, 5 and 7 the left one. So 1023 ms is still phase 7, and 1024 ms is phase 0 again.
    const struct {
        uint32_t ms;
        uint32_t expected;
    } cases[] = {{0, 2}, {128, 3}, {3 * 128, 3}, {4 * 128, 2}, {5 * 128, 1}, {7 * 128 + 127, 1}, {8 * 128, 2}};
    for (const auto& c : cases) {
        platform::HeadlessFrontEnd fe;
        fe.MovePointer({320, 240});
        Surface back(640, 480, platform::PixelFormat::Xrgb8888);
        game::FrameClock clock;
        clock.ms = c.ms;
        game::DrawPointerSprite(fe, clock, {}, back, &atlas);
        EXPECT_EQ(back.PixelAt(320, 240), c.expected) << c.ms;
        // The 32-pixel cell is centred on the pointer, so it starts at 320 - 16 = 304 and 240 - 16
        // = 224. Column 256 has the key colour in that corner, which leaves the background's 0.
        EXPECT_EQ(back.PixelAt(304, 224), c.expected == 2 ? 0u : c.expected) << "top-left of the cell";
        EXPECT_EQ(back.PixelAt(303, 240), 0u);
        EXPECT_EQ(back.PixelAt(336, 240), 0u);
    }
}

TEST(DrawPointerSprite, CutAtTheScreenEdges) {
    const Surface atlas = PointerAtlas();
    game::FrameClock clock;  // phase 0: column 256
    {
        platform::HeadlessFrontEnd fe;
        fe.MovePointer({0, 0});
        Surface back(640, 480, platform::PixelFormat::Xrgb8888);
        game::DrawPointerSprite(fe, clock, {}, back, &atlas);
        // Only the lower-right quarter is drawn, at (0, 0).
        EXPECT_EQ(back.PixelAt(0, 0), 2u);
        EXPECT_EQ(back.PixelAt(15, 15), 2u);
        EXPECT_EQ(back.PixelAt(16, 16), 0u);
    }
    {
        platform::HeadlessFrontEnd fe;
        fe.MovePointer({900, 700});  // limited to (640, 480)
        Surface back(640, 480, platform::PixelFormat::Xrgb8888);
        game::DrawPointerSprite(fe, clock, {}, back, &atlas);
        // Centred on (640, 480), the cell starts at (624, 464), so only its upper-left 16 by 16
        // pixels are on the surface and x = 623 stays blank.
        EXPECT_EQ(back.PixelAt(639, 479), 2u);
        EXPECT_EQ(back.PixelAt(625, 464), 2u);
        EXPECT_EQ(back.PixelAt(623, 479), 0u);
    }
}

TEST(WindowEvents, WheelStepsAndTheSwallowAfterADisplaySwitch) {
    platform::HeadlessFrontEnd fe;
    game::Game game(fe);
    game.trace.echo = false;
    platform::WindowEvent wheel;
    wheel.kind = platform::WindowEvent::Kind::Wheel;
    wheel.value = 120;
    app::HandleWindowEvent(game, wheel);
    EXPECT_EQ(game.input.WheelCounter, 1);
    wheel.value = -120;
    // Two steps down from 1 pass through 0 and wrap to 255.
    app::HandleWindowEvent(game, wheel);
    app::HandleWindowEvent(game, wheel);
    EXPECT_EQ(game.input.WheelCounter, 255);
    game::WheelCounter(game.input, game::kWheelSwallow);
    EXPECT_EQ(game.input.WheelCounter, 255) << "arming the swallow counts nothing";
    app::HandleWindowEvent(game, wheel);
    EXPECT_EQ(game.input.WheelCounter, 255) << "the first wheel message after a switch is swallowed";
    app::HandleWindowEvent(game, wheel);
    EXPECT_EQ(game.input.WheelCounter, 254);
}

// A scroll without vertical motion (sideways, or a touchpad's stop event)
// is no step: it neither counts nor uses up the swallow.
TEST(WindowEvents, ScrollWithoutVerticalMotionChangesNothing) {
    using platform::ScrollKind;
    // Up and Down carry their direction in the kind, so a zero delta still makes a step. Smooth
    // goes by the sign alone, negative being up: -0.5 and 2.0 each give one full step of 120.
    const struct {
        ScrollKind kind;
        double deltaY;
        int32_t value;
    } cases[] = {
        {ScrollKind::Up, 0, 120},         {ScrollKind::Down, 0, -120},     {ScrollKind::Smooth, -0.5, 120},
        {ScrollKind::Smooth, 2.0, -120},  {ScrollKind::Smooth, 0.0, 0},    {ScrollKind::Other, 1.0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::WheelValue(c.kind, c.deltaY), c.value) << c.deltaY;

    platform::HeadlessFrontEnd fe;
    game::Game game(fe);
    game.trace.echo = false;
    platform::WindowEvent still;
    still.kind = platform::WindowEvent::Kind::Wheel;
    still.value = platform::WheelValue(ScrollKind::Smooth, 0.0);
    app::HandleWindowEvent(game, still);
    EXPECT_EQ(game.input.WheelCounter, 0);
    // The same event is sent again with the swallow armed, since the flag could otherwise be spent
    // on it and the next real step would count.
    game::WheelCounter(game.input, game::kWheelSwallow);
    app::HandleWindowEvent(game, still);
    EXPECT_EQ(game.input.WheelCounter, 0);
    EXPECT_TRUE(game.input.swallowNextWheel) << "the swallow is still armed";
}

}  // namespace
