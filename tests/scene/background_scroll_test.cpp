/*
 * Checks the wrapped background scroll by numbering the pixels of a source picture and reading
 * back which number landed where. The tests share one model: scrollProgress counts eighths of a
 * pixel, the horizontal shift is that count divided by 8, and the vertical shift is three quarters
 * of it, cut to a whole number. A call draws at the present progress and then adds the step, so
 * the same state has to be passed from frame to frame.
 */
#include <gtest/gtest.h>

#include "scene/transition.h"

namespace {

using platform::PixelFormat;
using platform::Surface;

// Every pixel holds its own position, so a shifted copy shows where each
// pixel came from.
Surface NumberedPicture() {
    // The largest number, 479 * 640 + 639 = 307199, fits in the 24 colour bits, so no two pixels
    // share a value.
    Surface s(640, 480, PixelFormat::Xrgb8888);
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x) s.SetPixel(x, y, static_cast<uint32_t>(y * 640 + x));
    return s;
}

uint32_t At(int32_t x, int32_t y) { return static_cast<uint32_t>(y * 640 + x); }

constexpr struct {
    int32_t x, y;
} kProbes[] = {{0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 240}, {5, 470}, {630, 3}};

// The destination shows the picture moved up and left by (dx, dy), wrapping.
void ExpectShift(const Surface& d, int32_t dx, int32_t dy, const char* what) {
    for (const auto& p : kProbes) {
        // % keeps the sign of its left side, hence the second step: x = 0 with dx = -10 gives -10,
        // then 630.
        const int32_t sx = ((p.x + dx) % 640 + 640) % 640, sy = ((p.y + dy) % 480 + 480) % 480;
        ASSERT_EQ(d.PixelAt(p.x, p.y), At(sx, sy)) << what << " shift " << dx << "," << dy << " at " << p.x << ","
                                                   << p.y;
    }
}

TEST(ScrollBackgroundWrapped, DriftsOnePixelAtATimeAndReturnsToThePictureAfter1707Frames) {
    const Surface picture = NumberedPicture();
    Surface d(640, 480, PixelFormat::Xrgb8888);
    scene::Transitions state;
    for (int frame = 1; frame <= 1707; ++frame) {
        // The progress before this call: frames 1 to 3 give 0, frame 4 gives 9 >> 3 = 1, frame
        // 1707 gives 5118 >> 3 = 639.
        const int32_t a = (3 * (frame - 1)) >> 3;
        ASSERT_EQ(scene::ScrollBackgroundWrapped(state, d, &picture, 3), 0) << frame;
        ExpectShift(d, a, static_cast<int32_t>(a * 0.75f), "frame");
    }
    // Frame 1707 stood at (639, 479); the next one wraps to the picture itself.
    EXPECT_EQ(scene::ScrollBackgroundWrapped(state, d, &picture, 3), 1);
    EXPECT_EQ(state.scrollProgress, 0);
    ExpectShift(d, 0, 0, "full cycle");
    for (int32_t y = 0; y < 480; y += 7)
        for (int32_t x = 0; x < 640; x += 3) ASSERT_EQ(d.PixelAt(x, y), At(x, y));
}

TEST(ScrollBackgroundWrapped, NoShiftStillDrawsThePicture) {
    // Left alone, the frame before would show through with its sprites.
    const Surface picture = NumberedPicture();
    Surface d(640, 480, PixelFormat::Xrgb8888);
    scene::Transitions state;
    EXPECT_EQ(scene::ScrollBackgroundWrapped(state, d, &picture, 3), 0);
    ExpectShift(d, 0, 0, "first frame");
    EXPECT_EQ(state.scrollProgress, 3);
}

TEST(ScrollBackgroundWrapped, NegativeProgressScrollsDownAndRight) {
    const Surface picture = NumberedPicture();
    Surface d(640, 480, PixelFormat::Xrgb8888);
    scene::Transitions state;
    state.scrollProgress = -80;  // a = -10, b = 7
    EXPECT_EQ(scene::ScrollBackgroundWrapped(state, d, &picture, -3), 0);
    ExpectShift(d, -10, -7, "down and right");
    // A shift of -641 lies beyond the full width, so the cycle ends and the progress returns to 0.
    state.scrollProgress = -641 * 8;
    EXPECT_EQ(scene::ScrollBackgroundWrapped(state, d, &picture, -3), 1);
    EXPECT_EQ(state.scrollProgress, 0);
}

TEST(ScrollBackgroundWrapped, NoPictureDrawsNothingButStillCounts) {
    Surface d(640, 480, PixelFormat::Rgb565);
    d.SetPixel(10, 10, 0x1234);
    scene::Transitions state;
    // 640 * 8, exactly one picture width, so this call ends the cycle.
    state.scrollProgress = 5120;
    EXPECT_EQ(scene::ScrollBackgroundWrapped(state, d, nullptr, 3), 1);
    EXPECT_EQ(d.PixelAt(10, 10), 0x1234u);
}

}  // namespace
