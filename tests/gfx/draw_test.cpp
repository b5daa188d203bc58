/*
 * Checks the drawing helpers by painting on small in-memory surfaces and reading single pixels
 * back. Most tests build their own surface, draw once, then compare a pixel just inside the
 * painted area with one just outside it. The tests rely on a new surface reading as zero, so zero
 * stands for "not drawn". Return values differ between calls: BlendRect and PresentFrame give 1 on
 * success, while DrawFrameRect and DrawPulsingSprite give 0. The display tests run against a
 * headless front end, and InitDisplay must come before surfaces are created or frames presented.
 */
#include <gtest/gtest.h>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "platform/headless/headless_frontend.h"

namespace {

using platform::PixelFormat;
using platform::Rect;
using platform::Surface;

// Only the echo is turned off. Messages are still collected, which the lock failure test needs
// when it searches the trace.
shared::Trace QuietTrace() {
    shared::Trace t;
    t.echo = false;
    return t;
}

// Values stay in the surface's own bit width and are not widened to 8 bits, so white on 5-6-5 is
// {31, 63, 31}.
struct Channels {
    uint32_t r, g, b;
    friend bool operator==(const Channels&, const Channels&) = default;
};

Channels Split(const Surface& s, int x, int y) {
    const uint32_t p = s.PixelAt(x, y);
    switch (s.Format()) {
    case PixelFormat::Rgb565: return {p >> 11, (p >> 5) & 63, p & 31};
    case PixelFormat::Rgb555: return {(p >> 10) & 31, (p >> 5) & 31, p & 31};
    case PixelFormat::Xrgb8888: return {(p >> 16) & 255, (p >> 8) & 255, p & 255};
    }
    // Reached only for a format outside the three cases; it then yields all zeros.
    return {};
}

// A colour holds red in its low byte, so 0x123456 is red 0x56, green 0x34, blue 0x12 and becomes
// 0x563412 on 8888. Narrow channels drop low bits: green 1 needs more than the six bits of 5-6-5
// and turns into 0.
TEST(ColorToPixel, KeepsEachChannelsHighBits) {
    const struct {
        PixelFormat format;
        uint32_t colour, pixel;
    } cases[] = {
        {PixelFormat::Rgb565, 0xFFFFFF, 0xFFFF}, {PixelFormat::Rgb555, 0xFFFFFF, 0x7FFF},
        {PixelFormat::Xrgb8888, 0xFFFFFF, 0xFFFFFF}, {PixelFormat::Rgb565, 0x0000FF, 0xF800},
        {PixelFormat::Rgb565, 0xFF0000, 0x001F},  // blue is the high byte of a colour
        {PixelFormat::Xrgb8888, 0x123456, 0x563412}, {PixelFormat::Rgb565, 0x000100, 0x0000},
        {PixelFormat::Xrgb8888, 0x000100, 0x000100},
    };
    for (const auto& c : cases) {
        Surface s(4, 4, c.format);
        EXPECT_EQ(gfx::ColorToPixel(s, c.colour), c.pixel) << std::hex << c.colour;
    }
}

// The second argument is the bit value to count from the bottom. Counting zeros gives a mask's
// shift (11 for 0xF800), and counting ones after that shift gives its width (5). An empty mask
// never meets a one, so the count has to end at 32.
TEST(CountLowBits, CountsRunsAndStopsOnZeroMask) {
    EXPECT_EQ(gfx::CountLowBits(0xF800, 0), 11u);
    EXPECT_EQ(gfx::CountLowBits(0xF800 >> 11, 1), 5u);
    EXPECT_EQ(gfx::CountLowBits(0x07E0 >> 5, 1), 6u);
    EXPECT_EQ(gfx::CountLowBits(0, 0), 32u);
}

// The expected values pin the rounding of each format. On 5-6-5 white is scaled twice, 31 to 30 to
// 29, while on 8888 it is scaled once, (255 * 255) >> 8 = 254. At alpha 255 the old pixel adds
// nothing, so black and white backgrounds give the same result.
TEST(BlendRect, ArithmeticPerFormat) {
    struct Case {
        PixelFormat format;
        uint32_t start;  // colour filled first
        uint32_t colour;
        uint8_t alpha;
        Channels expected;
    };
    const Case cases[] = {
        // White at full alpha on 5-6-5: ((31*255)>>8)*255 >> 8 = 29, green 61.
        {PixelFormat::Rgb565, 0x000000, 0xFFFFFF, 255, {29, 61, 29}},
        {PixelFormat::Rgb565, 0xFFFFFF, 0xFFFFFF, 255, {29, 61, 29}},
        {PixelFormat::Rgb565, 0xFFFFFF, 0x000000, 255, {0, 0, 0}},
        // Alpha 0 still darkens: v becomes (v * 255) >> 8.
        {PixelFormat::Rgb565, 0xFFFFFF, 0x123456, 0, {30, 62, 30}},
        {PixelFormat::Rgb555, 0xFFFFFF, 0xFFFFFF, 255, {29, 29, 29}},
        {PixelFormat::Rgb555, 0xFFFFFF, 0x000000, 0, {30, 30, 30}},
        {PixelFormat::Xrgb8888, 0xFFFFFF, 0xFFFFFF, 255, {254, 254, 254}},
        {PixelFormat::Xrgb8888, 0xFFFFFF, 0x000000, 0, {254, 254, 254}},
        // Half-way blue over black on 8888: (255*128)>>8 = 127.
        {PixelFormat::Xrgb8888, 0x000000, 0xFF0000, 128, {0, 0, 127}},
    };
    for (const Case& c : cases) {
        Surface s(8, 8, c.format);
        gfx::FillSurfaceRect(s, nullptr, c.start);
        shared::Trace trace = QuietTrace();
        // Right and bottom are exclusive: (5, 5) is the last blended pixel and (6, 6) the first
        // untouched one.
        const Rect r{2, 2, 6, 6};
        EXPECT_EQ(gfx::BlendRect(s, &r, c.colour, c.alpha, trace), 1);
        EXPECT_EQ(Split(s, 2, 2), c.expected) << int(c.format) << " " << std::hex << c.colour;
        EXPECT_EQ(Split(s, 5, 5), c.expected);
        EXPECT_EQ(s.PixelAt(1, 1), gfx::ColorToPixel(s, c.start)) << "outside the rectangle";
        EXPECT_EQ(s.PixelAt(6, 6), gfx::ColorToPixel(s, c.start));
    }
}

// A 5-5-5 pixel has one spare bit and an 8888 pixel a spare byte. Blending rebuilds the pixel from
// its channels, so whatever stood in those bits is lost.
TEST(BlendRect, BitsOutsideTheMasksBecomeZero) {
    Surface s555(2, 2, PixelFormat::Rgb555);
    s555.SetPixel(0, 0, 0xFFFF);
    Surface s8888(2, 2, PixelFormat::Xrgb8888);
    s8888.SetPixel(0, 0, 0xFF000000u);
    shared::Trace trace = QuietTrace();
    gfx::BlendRect(s555, nullptr, 0, 0, trace);
    gfx::BlendRect(s8888, nullptr, 0, 0, trace);
    EXPECT_EQ(s555.PixelAt(0, 0) & 0x8000u, 0u);
    EXPECT_EQ(s8888.PixelAt(0, 0), 0u);
}

// Two ways to fail the lock: a rectangle one column wider than the surface, and a lost surface.
// Both must return 0.
TEST(BlendRect, LockFailureIsTracedAndReturnsZero) {
    Surface s(8, 8, PixelFormat::Rgb565);
    shared::Trace trace = QuietTrace();
    const Rect outside{0, 0, 9, 8};
    EXPECT_EQ(gfx::BlendRect(s, &outside, 0, 0, trace), 0);
    EXPECT_TRUE(shared::TraceContains(trace, "ロックに失敗しました。"));
    s.MarkLost();
    EXPECT_EQ(gfx::BlendRect(s, nullptr, 0, 0, trace), 0);
}

// The top byte of the colour carries the thickness, so 0x20000FF is red, two pixels thick. The
// bars lie inside the rectangle: for 2 to 12 they cover 2, 3 and 10, 11, which leaves (4, 4)
// empty.
TEST(DrawFrameRect, ThicknessAndOverlappingCorners) {
    Surface s(20, 20, PixelFormat::Xrgb8888);
    const Rect r{2, 2, 12, 12};
    EXPECT_EQ(gfx::DrawFrameRect(s, r, 0xFF), 0);  // thickness 0 counts as 1, red
    EXPECT_EQ(s.PixelAt(2, 2), 0xFF0000u);
    EXPECT_EQ(s.PixelAt(11, 11), 0xFF0000u);
    EXPECT_EQ(s.PixelAt(3, 3), 0u);
    EXPECT_EQ(s.PixelAt(12, 12), 0u);

    Surface t(20, 20, PixelFormat::Xrgb8888);
    EXPECT_EQ(gfx::DrawFrameRect(t, r, 0x20000FF), 0);
    EXPECT_EQ(t.PixelAt(3, 3), 0xFF0000u);
    EXPECT_EQ(t.PixelAt(10, 10), 0xFF0000u);
    EXPECT_EQ(t.PixelAt(4, 4), 0u);

    // A bar outside the surface fails and stops the frame there.
    Surface u(20, 20, PixelFormat::Xrgb8888);
    // Pixel (2, 2) belongs to both the top and the left bar, so zero there shows that neither was
    // drawn.
    EXPECT_NE(gfx::DrawFrameRect(u, Rect{2, 2, 30, 12}, 0xFF), 0);
    EXPECT_EQ(u.PixelAt(2, 2), 0u);
}

// Placed at column 9, eight columns would end at 17 on a surface of 16, and the whole copy is
// refused. Placed at 8 they end exactly at 16 and are accepted.
TEST(Copies, OutOfBoundsAreDroppedNotClipped) {
    Surface dst(16, 16, PixelFormat::Rgb565);
    Surface src(16, 16, PixelFormat::Rgb565);
    src.ColorFill(nullptr, 0x1234);
    const Rect all{0, 0, 8, 8};
    EXPECT_EQ(dst.BltFast(9, 0, src, &all, false), platform::Result::InvalidRect);
    EXPECT_EQ(dst.PixelAt(9, 0), 0u);
    const Rect beyond{10, 10, 18, 18};
    EXPECT_EQ(dst.BltFast(0, 0, src, &beyond, false), platform::Result::InvalidRect);
    EXPECT_EQ(dst.ColorFill(&beyond, 1), platform::Result::InvalidRect);
    EXPECT_EQ(dst.PixelAt(15, 15), 0u);
    EXPECT_EQ(dst.BltFast(8, 8, src, &all, false), platform::Result::Ok);
    EXPECT_EQ(dst.PixelAt(15, 15), 0x1234u);
}

// A 128 x 32 atlas strip whose pixels carry their own column, so where a
// strip lands and from which columns it came can be read back.
struct WaveFixture {
    WaveFixture() : atlas(256, 64, PixelFormat::Xrgb8888), target(256, 128, PixelFormat::Xrgb8888) {
        // The base 0x100000 keeps column 0 from being zero, which is both the transparent key and
        // the value TopOf takes as undrawn.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 256; ++x) atlas.SetPixel(x, y, 0x100000u + static_cast<uint32_t>(x));
        atlas.SetColorKey(0u);
    }
    // The top row at which strip k (from 1) was drawn in target column x.
    int TopOf(int x) const {
        for (int y = 0; y < target.Height(); ++y)
            if (target.PixelAt(x, y) != 0) return y;
        // No pixel was drawn in this column.
        return -1;
    }
    Surface atlas, target;
};

// Each strip is 32 columns wide and is sampled at its sixth column. A lift is subtracted from the
// base row 50, so phase 40 puts the four tops at 50, 42, 34 and 42.
TEST(WaveSprite, LiftTable) {
    const struct {
        uint16_t phase;
        int lifts[4];
    } cases[] = {{16, {8, 0, 0, 0}}, {40, {0, 8, 16, 8}}, {0, {0, 0, 0, 0}}};
    for (const auto& c : cases) {
        WaveFixture f;
        gfx::WaveSprite(10, 50, f.target, Rect{0, 0, 128, 32}, f.atlas, 32, c.phase, 64);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(f.TopOf(10 + 32 * k + 5), 50 - c.lifts[k]) << c.phase << " strip " << k;
    }
}

TEST(WaveSprite, AmplitudeZeroIsAPlainCopyAndLastStripKeepsFullWidth) {
    WaveFixture f;
    gfx::WaveSprite(0, 10, f.target, Rect{0, 0, 48, 32}, f.atlas, 32, 0, 0);
    EXPECT_EQ(f.TopOf(0), 10);
    EXPECT_EQ(f.target.PixelAt(47, 10), 0x100000u + 47);
    // The second strip takes 16 columns from beyond the sprite's right edge.
    EXPECT_EQ(f.target.PixelAt(63, 10), 0x100000u + 63);
    EXPECT_EQ(f.target.PixelAt(64, 10), 0u);
    WaveFixture g;
    gfx::WaveSprite(0, 0, g.target, Rect{5, 0, 5, 32}, g.atlas, 32, 0, 0);
    EXPECT_EQ(g.TopOf(0), -1) << "an empty source draws nothing";
}

// The first strip would span columns 240 to 272 on a target 256 wide, so even its visible half is
// not drawn.
TEST(WaveSprite, StripReachingOutsideTheTargetIsDropped) {
    WaveFixture f;
    gfx::WaveSprite(240, 10, f.target, Rect{0, 0, 64, 32}, f.atlas, 32, 0, 0);
    EXPECT_EQ(f.TopOf(241), -1);
    EXPECT_EQ(f.TopOf(200), -1);
}

// The figures follow a triangle wave: phase 64 grows each side by 8, phase 128 by the full 16, and
// phase 255 by 0.125. Edges are truncated, so 99.875 becomes 99 while 132.125 stays 132.
TEST(DrawPulsingSprite, EdgesAtPhases) {
    const struct {
        uint8_t phase;
        Rect drawn;  // inclusive-exclusive extent of drawn pixels
    } cases[] = {
        {0, {100, 100, 132, 132}},
        {128, {84, 84, 148, 148}},
        {255, {99, 99, 132, 132}},  // s = 0.125 widens the left and top only
        {64, {92, 92, 140, 140}},
    };
    for (const auto& c : cases) {
        Surface atlas(64, 64, PixelFormat::Xrgb8888);
        atlas.ColorFill(nullptr, 7);
        atlas.SetColorKey(0u);
        Surface target(256, 256, PixelFormat::Xrgb8888);
        EXPECT_EQ(gfx::DrawPulsingSprite(100, 100, target, Rect{0, 0, 32, 32}, atlas, 16, c.phase), 0);
        EXPECT_EQ(target.PixelAt(c.drawn.left, c.drawn.top), 7u) << int(c.phase);
        EXPECT_EQ(target.PixelAt(c.drawn.right - 1, c.drawn.bottom - 1), 7u) << int(c.phase);
        EXPECT_EQ(target.PixelAt(c.drawn.left - 1, c.drawn.top), 0u) << int(c.phase);
        EXPECT_EQ(target.PixelAt(c.drawn.right, c.drawn.bottom - 1), 0u) << int(c.phase);
    }
}

// The key equals the converted background colour, not the 0 passed in. On 5-6-5 that conversion
// loses the single green step, so plain black is transparent there too.
TEST(SetSourceColorKey, AtlasGreenIsBlackOnSixteenBits) {
    for (PixelFormat f : {PixelFormat::Rgb565, PixelFormat::Xrgb8888}) {
        Surface s(8, 8, f);
        gfx::FillSurfaceRect(s, nullptr, 0x000100);
        gfx::SetSourceColorKey(s, 0);
        ASSERT_TRUE(s.ColorKey().has_value());
        EXPECT_EQ(*s.ColorKey(), gfx::ColorToPixel(s, 0x000100));
        if (f == PixelFormat::Rgb565) {
            EXPECT_EQ(*s.ColorKey(), 0u);
        }
    }
}

// With false the release drops the back buffer but keeps the scene surface, and comparing pointers
// proves it is the same object. With true everything goes, and a second call finds nothing left to
// free.
TEST(Display, ReleaseIsSafeTwiceAndSwitchKeepsContentSurfaces) {
    platform::HeadlessFrontEnd fe;
    gfx::Display d;
    shared::Trace trace = QuietTrace();
    gfx::ReleaseDisplay(d, true);  // before InitDisplay: nothing to do
    ASSERT_TRUE(gfx::InitDisplay(d, fe, gfx::kWindowMode, 7, trace));
    d.SceneSurface = gfx::CreateOffscreenSurface(d, platform::MemoryPlacement::Video);
    Surface* scene = d.SceneSurface.get();
    gfx::ReleaseDisplay(d, false);
    EXPECT_FALSE(d.BackBuffer);
    EXPECT_EQ(d.SceneSurface.get(), scene);
    ASSERT_TRUE(gfx::InitDisplay(d, fe, gfx::kFullScreen, 6, trace));
    EXPECT_EQ(d.BackBuffer->Format(), PixelFormat::Rgb565);
    EXPECT_TRUE(fe.FullScreen());
    gfx::ReleaseDisplay(d, true);
    gfx::ReleaseDisplay(d, true);
    EXPECT_FALSE(d.DisplayDevice);
    EXPECT_FALSE(d.SceneSurface);
}

TEST(Display, RefusedVideoMemoryStillYieldsASurface) {
    platform::HeadlessFrontEnd fe;
    gfx::Display d;
    shared::Trace trace = QuietTrace();
    ASSERT_TRUE(gfx::InitDisplay(d, fe, gfx::kWindowMode, 7, trace));
    // This is the number of creations to refuse. After one refusal a second attempt succeeds;
    // after two the caller gets null.
    d.refuseSurfaces = 1;
    EXPECT_TRUE(gfx::CreateOffscreenSurface(d, platform::MemoryPlacement::Video));
    d.refuseSurfaces = 2;
    EXPECT_FALSE(gfx::CreateOffscreenSurface(d, platform::MemoryPlacement::Video));
}

// A lost surface makes the call return 0 even if it is restored during that same call, so the
// caller knows this frame was not shown.
TEST(Display, PresentReportsLostPrimary) {
    platform::HeadlessFrontEnd fe;
    gfx::Display d;
    shared::Trace trace = QuietTrace();
    ASSERT_TRUE(gfx::InitDisplay(d, fe, gfx::kWindowMode, 7, trace));
    EXPECT_EQ(gfx::PresentFrame(d, gfx::kWindowMode), 1);
    d.PrimarySurface->MarkLost();
    EXPECT_EQ(gfx::PresentFrame(d, gfx::kWindowMode), 0);
    EXPECT_FALSE(d.PrimarySurface->IsLost()) << "window mode restores it at once";
    d.BackBuffer->MarkLost();
    EXPECT_EQ(gfx::PresentFrame(d, gfx::kWindowMode), 0);
}

}  // namespace
