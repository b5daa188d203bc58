/*
 * Checks stretched copies between surfaces pixel by pixel against a plain integer formula, with
 * and without a colour key, and that a rectangle reaching past the surface is refused. The source
 * is filled with values computed from position, so a wrong sample shows up as a wrong value.
 */
#include <gtest/gtest.h>

#include "platform/surface.h"

namespace {

using platform::PixelFormat;
using platform::Rect;
using platform::Result;
using platform::Surface;

// In 32 bits each pixel gets its own value, at most 2150394. A 16-bit format has fewer values than
// the 307200 pixels here, so values repeat there.
Surface Numbered(PixelFormat format) {
    Surface s(640, 480, format);
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x) s.SetPixel(x, y, static_cast<uint32_t>((y * 640 + x) * 7 + 1));
    return s;
}

TEST(SurfaceBlt, StretchSamplesTheNearestPixelAndSkipsTheKey) {
    const struct {
        Rect to, from;
    } cases[] = {
        {{0, 0, 640, 480}, {280, 210, 360, 270}},   // magnified
        {{156, 117, 484, 363}, {0, 0, 640, 480}},   // shrunk
        {{19, 0, 21, 30}, {0, 0, 40, 30}},          // squeezed into a strip
        {{0, 30, 40, 60}, {15, 30, 25, 60}},        // a strip widened
    };
    for (PixelFormat format : {PixelFormat::Rgb565, PixelFormat::Xrgb8888}) {
        for (bool keyed : {false, true}) {
            Surface src = Numbered(format);
            // The key is a value from inside the first two source rectangles, so keyed copies have
            // pixels to skip.
            const uint32_t key = src.PixelAt(300, 220);
            src.SetColorKey(key);
            for (const auto& c : cases) {
                Surface dst(640, 480, format);
                // 5 marks what the copy left alone: pixels outside the target and those skipped
                // for the key.
                dst.ColorFill(nullptr, 5);
                ASSERT_EQ(dst.Blt(&c.to, src, &c.from, keyed), Result::Ok);
                for (int32_t y = c.to.top; y < c.to.bottom; ++y) {
                    for (int32_t x = c.to.left; x < c.to.right; ++x) {
                        // Division rounds down. Squeezing 40 columns into the two from x = 19
                        // samples columns 0 and 20.
                        const int32_t sx = c.from.left + (x - c.to.left) * c.from.Width() / c.to.Width();
                        const int32_t sy = c.from.top + (y - c.to.top) * c.from.Height() / c.to.Height();
                        const uint32_t v = src.PixelAt(sx, sy);
                        ASSERT_EQ(dst.PixelAt(x, y), keyed && v == key ? 5u : v) << x << "," << y;
                    }
                }
                if (c.to.right < 640) {
                    EXPECT_EQ(dst.PixelAt(c.to.right, c.to.top), 5u) << "nothing outside";
                }
            }
        }
    }
}

TEST(SurfaceBlt, RectangleNotWhollyInsideDrawsNothing) {
    const Surface src = Numbered(PixelFormat::Xrgb8888);
    Surface dst(640, 480, PixelFormat::Xrgb8888);
    // The first rectangle overlaps the surface by 40 columns. It is not clipped to them: (610, 10)
    // lies in that overlap and stays 0.
    const Rect past{600, 0, 700, 50}, whole{0, 0, 640, 480};
    EXPECT_EQ(dst.Blt(&past, src, &whole, false), Result::InvalidRect);
    EXPECT_EQ(dst.Blt(&whole, src, &past, false), Result::InvalidRect);
    EXPECT_EQ(dst.PixelAt(610, 10), 0u);
}

}  // namespace
