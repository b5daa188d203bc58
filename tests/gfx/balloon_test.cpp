#include <gtest/gtest.h>

#include "gfx/balloon.h"
#include "gfx/draw.h"

namespace {

using gfx::BalloonSize;
using gfx::MessageBalloonGeometry;
using platform::PixelFormat;
using platform::Rect;
using platform::Surface;

TEST(MessageBalloonGeometry, SideChoiceAndClamping) {
    const struct {
        int32_t x, y;
        uint16_t size;
        uint8_t preferred, side;
        Rect r1, r2;
    } cases[] = {
        // Room above: the preferred side stands.
        {320, 240, 0x0F01, 1, 1, {272, 173, 527, 194}, {270, 175, 529, 192}},
        // Too near the left edge for the up-left tail: drawn on the right.
        {20, 240, 0x0F01, 1, 8, {68, 190, 323, 211}, {66, 192, 325, 209}},
        // No room above, and too near the top for either side: below.
        {320, 30, 0x0F01, 1, 2, {113, 76, 368, 97}, {111, 78, 370, 95}},
        // Below, pushed back from the right edge, both fills together.
        {600, 300, 0x0702, 2, 2, {519, 346, 638, 384}, {517, 348, 640, 382}},
        // Below, pushed back from the left edge.
        {10, 40, 0x0702, 2, 2, {2, 86, 121, 124}, {0, 88, 123, 122}},
        // Left: two lines fit; four are pushed up from the bottom edge.
        {400, 460, 0x0702, 4, 4, {233, 410, 352, 448}, {231, 412, 354, 446}},
        {400, 460, 0x0704, 4, 4, {233, 408, 352, 480}, {231, 410, 354, 478}},
        // Right, pushed down from the top edge.
        {100, 40, 0x0702, 8, 8, {148, 0, 267, 38}, {146, 2, 269, 36}},
        // No room below: flipped to above.
        {320, 470, 0x0F01, 2, 1, {272, 403, 527, 424}, {270, 405, 529, 422}},
        // No room on the left: flipped to the right, even when that does not
        // fit either.
        {100, 300, 0x0F01, 4, 8, {148, 250, 403, 271}, {146, 252, 405, 269}},
        {300, 300, 0x1F01, 4, 8, {348, 250, 875, 271}, {346, 252, 877, 269}},
    };
    for (const auto& c : cases) {
        const gfx::BalloonGeometry g = MessageBalloonGeometry(c.x, c.y, c.size, c.preferred);
        SCOPED_TRACE(testing::Message() << "anchor " << c.x << "," << c.y << " size " << std::hex << c.size);
        EXPECT_EQ(g.side, c.side);
        EXPECT_EQ(g.body[0], c.r1);
        EXPECT_EQ(g.body[1], c.r2);
    }
}

TEST(MessageBalloonGeometry, TailLeansAwayFromTheBox) {
    const struct {
        uint8_t side;
        Rect small0, small1, large0, large1;
    } cases[] = {
        {1, {280, 219, 285, 224}, {279, 220, 284, 225}, {268, 206, 276, 218}, {266, 208, 278, 216}},
        {4, {280, 219, 285, 224}, {279, 220, 284, 225}, {268, 206, 276, 218}, {266, 208, 278, 216}},
        {2, {316, 255, 321, 260}, {315, 256, 320, 261}, {324, 262, 332, 274}, {322, 264, 334, 272}},
        {8, {316, 220, 321, 225}, {315, 219, 320, 224}, {324, 206, 332, 218}, {322, 208, 334, 216}},
    };
    for (const auto& c : cases) {
        const gfx::BalloonGeometry g = MessageBalloonGeometry(300, 240, 0x0301, c.side);
        ASSERT_EQ(g.side, c.side);
        EXPECT_EQ(g.tail[0], c.small0) << int(c.side);
        EXPECT_EQ(g.tail[1], c.small1) << int(c.side);
        EXPECT_EQ(g.tail[2], c.large0) << int(c.side);
        EXPECT_EQ(g.tail[3], c.large1) << int(c.side);
    }
}

TEST(MessageBalloonGeometry, ASideCodeNamingNoSideDrawsNothing) {
    EXPECT_EQ(MessageBalloonGeometry(320, 240, 0x0301, 0).side, 0);
    EXPECT_EQ(MessageBalloonGeometry(320, 240, 0x0301, 3).side, 0);
}

class BalloonDrawing : public testing::Test {
protected:
    BalloonDrawing() : s(640, 480, PixelFormat::Rgb565) { gfx::FillSurfaceRect(s, nullptr, 0x808080); }
    uint32_t Pixel(int32_t x, int32_t y) const { return s.PixelAt(x, y); }
    gfx::Text text;
    Surface s;
    const uint32_t white = 0xFFFF, black = 0, grey = gfx::ColorToPixel(s, 0x808080);
};

TEST_F(BalloonDrawing, WhiteBoxWithCutCornersTailAndBlackTextInTheTextBox) {
    gfx::DrawMessageBalloon(text, s, 320, 240, BalloonSize(15, 1), gfx::kBalloonAbove, "ドロップで画像を登録できます。");
    // R1 (272, 173, 527, 194), R2 (270, 175, 529, 192).
    EXPECT_EQ(Pixel(272, 173), white);
    EXPECT_EQ(Pixel(526, 193), white);
    EXPECT_EQ(Pixel(270, 175), white);
    EXPECT_EQ(Pixel(528, 191), white);
    for (const auto& corner : {platform::Point{270, 173}, {271, 174}, {528, 193}, {527, 192}})
        EXPECT_EQ(Pixel(corner.x, corner.y), grey) << corner.x << "," << corner.y;
    EXPECT_EQ(Pixel(302, 221), white) << "small dot";
    EXPECT_EQ(Pixel(292, 212), white) << "large dot";
    EXPECT_EQ(Pixel(296, 216), grey) << "between the dots";

    int textPixels = 0;
    for (int32_t y = 173; y < 194; ++y)
        for (int32_t x = 270; x < 529; ++x) {
            const uint32_t p = Pixel(x, y);
            if (p == white || p == grey) continue;
            ++textPixels;
            EXPECT_TRUE(y >= 175 && y < 192) << "text outside its box at " << x << "," << y;
        }
    EXPECT_GT(textPixels, 200);
    int blackPixels = 0;
    for (int32_t y = 175; y < 192; ++y)
        for (int32_t x = 270; x < 529; ++x) blackPixels += Pixel(x, y) == black;
    EXPECT_GT(blackPixels, 50);
}

TEST_F(BalloonDrawing, TailDotsOffTheScreenAreDroppedAndTheRestDrawn) {
    // Below, 20 pixels from the right edge: the tail reaches past it.
    gfx::DrawMessageBalloon(text, s, 620, 100, BalloonSize(7, 1), gfx::kBalloonBelow, "上にスクロール");
    EXPECT_EQ(Pixel(637, 118), white) << "the one fill that stays on screen";
    EXPECT_EQ(Pixel(637, 115), grey) << "the fill reaching past the edge is dropped whole";
    EXPECT_EQ(Pixel(635, 160), white) << "the box is drawn";
}

TEST_F(BalloonDrawing, TextIsSkippedOnALostSurfaceWithoutHarm) {
    s.MarkLost();
    gfx::DrawMessageBalloon(text, s, 320, 240, BalloonSize(15, 1), gfx::kBalloonAbove, "ドロップ");
    s.Restore();
    EXPECT_EQ(Pixel(300, 180), grey);
}

}  // namespace
