/*
 * Checks the frame rate readout, from its string to its pixels in the back buffer, and the font
 * made for the game. Each test builds its own Text and, where needed, Display, so none depends on
 * another. The counter hands back the rate it was given whether or not it could draw.
 */
#include <gtest/gtest.h>

#include "gfx/text.h"

namespace {

using platform::PixelFormat;
using platform::Surface;

TEST(FpsText, ThreeDecimals) {
    EXPECT_EQ(gfx::FpsText(60.0f), "FPS : 60.000");
    EXPECT_EQ(gfx::FpsText(7.5f), "FPS : 7.500");
    // The float nearest 59.88 is off by about a millionth, which three decimals hide.
    EXPECT_EQ(gfx::FpsText(59.88f), "FPS : 59.880");
    EXPECT_EQ(gfx::FpsText(1000.25f), "FPS : 1000.250");
}

TEST(DrawFpsCounter, WhiteTextFromFiveFiveAndTheRateBack) {
    gfx::Text text;
    gfx::Display display;
    display.BackBuffer = std::make_unique<Surface>(640, 480, PixelFormat::Rgb565);
    EXPECT_EQ(gfx::DrawFpsCounter(text, display, 59.88f), 59.88f);
    const Surface& s = *display.BackBuffer;
    int white = 0;
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x) {
            // Scanning the whole screen makes any stray pixel outside the text's box fail.
            if (s.PixelAt(x, y) == 0) continue;
            // "FPS : 59.880": twelve half-width characters of the default font.
            ASSERT_TRUE(x >= 5 && x < 5 + 96 && y >= 5 && y < 5 + 16) << x << "," << y;
            white += s.PixelAt(x, y) == 0xFFFF;
        }
    // A blank buffer would pass the loop, so this proves text was drawn.
    EXPECT_GT(white, 30);
}

TEST(DrawFpsCounter, WithoutABackBufferOnlyGivesTheRateBack) {
    gfx::Text text;
    gfx::Display display;
    EXPECT_EQ(gfx::DrawFpsCounter(text, display, 12.5f), 12.5f);
    display.BackBuffer = std::make_unique<Surface>(640, 480, PixelFormat::Rgb565);
    // The buffer now exists but is lost, a separate case from having none.
    display.BackBuffer->MarkLost();
    EXPECT_EQ(gfx::DrawFpsCounter(text, display, 30.0f), 30.0f);
}

TEST(CreateGameFont, TwentyPixelCellsWithJapaneseGlyphs) {
    gfx::Text text;
    text.GameFont = gfx::CreateGameFont(text, 20, 0, 700, gfx::kGameFontFace);
    ASSERT_TRUE(text.GameFont);
    EXPECT_EQ(text.GameFont->CellHeight(), 20);
    Surface s(200, 30, PixelFormat::Xrgb8888);
    platform::TextContext dc(text.engine, s);
    dc.SelectFont(text.GameFont.get());
    // A gothic fallback gives kana an advance near the em, not a narrow
    // missing-glyph box.
    const int32_t kana = dc.TextExtent("ぽ").width;
    EXPECT_GE(kana, 14);
    EXPECT_LE(kana, 20);
    EXPECT_LT(dc.TextExtent("i").width, kana);
}

}  // namespace
