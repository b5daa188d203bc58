/*
 * Draws and measures text on in-memory surfaces and checks the result by its pixels, its extents
 * and the heights returned. A TextEngine supplies the fonts, and a TextContext built on it and a
 * surface carries the colours, background mode, alignment and selected font that the next calls
 * use. Most checks rest on the default font's grid of 8 or 16 pixels by 16. DisplayWidth counts
 * the same columns without a surface and is checked against that font as well as alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "gfx/draw.h"
#include "platform/png.h"
#include "platform/text.h"

namespace {

using platform::BkMode;
using platform::PixelFormat;
using platform::Rect;
using platform::Surface;
using platform::TextAlign;
using platform::TextContext;
using platform::TextEngine;

constexpr uint32_t kWhite = 0xFFFFFF;

void Fill(Surface& s, uint32_t colour) { gfx::FillSurfaceRect(s, nullptr, colour); }

// Smallest rectangle holding every pixel that differs from `background`.
Rect InkBounds(const Surface& s, uint32_t background) {
    // Starts inside out so that the first differing pixel sets all four sides. Right and bottom
    // are exclusive. When nothing differs, right and bottom stay 0, which a caller can test for.
    Rect r{s.Width(), s.Height(), 0, 0};
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x)
            if (s.PixelAt(x, y) != background) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r;
}

int CountPixels(const Surface& s, uint32_t value) {
    int n = 0;
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x) n += s.PixelAt(x, y) == value;
    return n;
}

class TextOnEveryFormat : public testing::TestWithParam<PixelFormat> {};

TEST_P(TextOnEveryFormat, TextOutLandsInTheLineBoxInTheTextColour) {
    TextEngine engine;
    Surface s(80, 40, GetParam());
    Fill(s, 0);
    // The text colour as this format stores it, since the same white is a different pixel value in
    // 16 and in 32 bits.
    const uint32_t white = gfx::ColorToPixel(s, kWhite);
    {
        TextContext dc(engine, s);
        ASSERT_TRUE(dc);
        dc.SetTextColor(kWhite);
        dc.SetBkMode(BkMode::Transparent);
        ASSERT_TRUE(dc.TextOut(10, 12, "じゃぁA"));
    }
    // Three full-width characters and one half-width: 56 by 16 from (10, 12).
    const Rect ink = InkBounds(s, 0);
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 12);
    EXPECT_LE(ink.right, 66);
    EXPECT_LE(ink.bottom, 28);
    // Two full-width characters cover at most 32 pixels, so a width above 40 shows that later ones
    // were drawn too.
    EXPECT_GT(ink.Width(), 40);
    int bright = 0;
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x) {
            // Reading through RgbAt lets one brightness threshold serve all three pixel layouts.
            const platform::Rgb c = platform::RgbAt(s, x, y);
            bright += c.r >= 0xC0 && c.g >= 0xC0 && c.b >= 0xC0;
        }
    EXPECT_GT(bright, 40);
    EXPECT_GT(CountPixels(s, white), 0) << "fully covered pixels take the exact text colour";
    // Pixels are compared as whole values, so anything left in the unused top byte would make
    // equal colours differ.
    if (GetParam() == PixelFormat::Xrgb8888) {
        for (int32_t y = 0; y < s.Height(); ++y)
            for (int32_t x = 0; x < s.Width(); ++x) ASSERT_EQ(s.PixelAt(x, y) >> 24, 0u) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, TextOnEveryFormat,
                         testing::Values(PixelFormat::Rgb565, PixelFormat::Rgb555, PixelFormat::Xrgb8888));

TEST(TextContext, Rgb555PixelsBesideTheTextKeepTheirExactValues) {
    TextEngine engine;
    Surface s(64, 32, PixelFormat::Rgb555);
    // A varied 15-bit pattern, so that a channel widened to 8 bits and cut back with a different
    // rounding would show as a changed pixel.
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 64; ++x) s.SetPixel(x, y, static_cast<uint32_t>((x * 977 + y * 131) & 0x7FFF));
    const Surface before = s;
    {
        TextContext dc(engine, s);
        dc.SetBkMode(BkMode::Transparent);
        dc.DrawText({0, 0, 64, 32}, ".", platform::kDtWordBreak);
    }
    // The whole rectangle went through the scratch image; only the dot's
    // corner of it may change.
    for (int32_t y = 0; y < 32; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            // The dot is a half-width character, so its cell is the 8 by 16 corner.
            if (x < 8 && y < 16) continue;
            ASSERT_EQ(s.PixelAt(x, y), before.PixelAt(x, y)) << x << "," << y;
        }
    }
    // Without this count the test would also pass if nothing had been drawn.
    int changed = 0;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 8; ++x) changed += s.PixelAt(x, y) != before.PixelAt(x, y);
    EXPECT_GT(changed, 0);
}

TEST(TextContext, OpaqueRightAlignedTextFillsItsBoxEndingAtX) {
    TextEngine engine;
    Surface s(160, 40, PixelFormat::Xrgb8888);
    // Colours carry red in the low byte, unlike the pixels of this format, so the filled value is
    // read back below instead of being assumed.
    const uint32_t red = 0x0000FF;
    Fill(s, red);
    const uint32_t redPixel = s.PixelAt(0, 0);
    {
        TextContext dc(engine, s);
        dc.SetTextColor(kWhite);
        dc.SetBkColor(0x000000);
        dc.SetBkMode(BkMode::Opaque);
        dc.SetTextAlign(TextAlign::Right);
        // Two half-width characters make 16 pixels. Right alignment puts the box's exclusive right
        // edge at x, so it runs from 100 - 16 = 84 up to 100.
        ASSERT_EQ(dc.TextExtent(" 5"), (platform::TextSize{16, 16}));
        dc.TextOut(100, 10, " 5");
    }
    EXPECT_EQ(InkBounds(s, redPixel), (Rect{84, 10, 100, 26}));
    EXPECT_EQ(s.PixelAt(84, 10), 0u) << "the background fills the whole line box";
    // The space's cell covers columns 84 to 91 and rows 10 to 25, so this is its last pixel.
    EXPECT_EQ(s.PixelAt(91, 25), 0u) << "the leading space is background only";
}

TEST(TextContext, DefaultFontIsAHalfAndFullWidthGothicSixteenPixelsHigh) {
    TextEngine engine;
    // Smaller than the texts measured below: an extent does not depend on the room there is to
    // draw.
    Surface s(8, 8, PixelFormat::Rgb565);
    TextContext dc(engine, s);
    EXPECT_EQ(dc.TextExtent("あ"), (platform::TextSize{16, 16}));
    EXPECT_EQ(dc.TextExtent("A"), (platform::TextSize{8, 16}));
    // Twelve half-width characters of 8 pixels each.
    EXPECT_EQ(dc.TextExtent("FPS : 60.000").width, 96);
    EXPECT_EQ(dc.TextExtent("").width, 0);
    // Balloon columns are counted in display width, so it must be what the
    // default font draws.
    for (const char* text : {"1920×1080.jpg", "±5°½", "♪・ＦＰＳ　", "ｱｲｳ", "café", "ドロップ"})
        EXPECT_EQ(dc.TextExtent(text).width, 8 * platform::DisplayWidth(text)) << text;
}

// A height of 20 gives a cell 20 pixels high, ascent and descent together. A height of -24 sets
// the em instead, so a full-width character is 24 pixels wide.
TEST(TextContext, FontHeightIsTheCellHeightOrWhenNegativeTheEm) {
    TextEngine engine;
    const platform::FontPtr cell = engine.CreateFont({"Comic Neue", 20, 700});
    const platform::FontPtr em = engine.CreateFont({"IPAGothic", -24, 400});
    EXPECT_EQ(cell->CellHeight(), 20);
    EXPECT_GT(cell->Ascent(), 12);
    EXPECT_LT(cell->Ascent(), 20);
    Surface s(8, 8, PixelFormat::Rgb565);
    TextContext dc(engine, s);
    // The context takes a bare pointer. Both fonts are declared before it and therefore outlive
    // it.
    dc.SelectFont(em.get());
    EXPECT_EQ(dc.TextExtent("あ").width, 24);
    dc.SelectFont(cell.get());
    EXPECT_EQ(dc.TextExtent("00").width, 2 * dc.TextExtent("0").width);
    EXPECT_EQ(dc.TextExtent("0").height, 20);
}

// Every balloon text of the game in its declared columns must break into no
// more lines than the balloon has: the texts are padded with full-width
// spaces to end their lines at exact places.
TEST(TextContext, WordBreakKeepsEveryBalloonTextWithinItsLines) {
    const struct {
        const char* text;
        int columns, lines;
    } cases[] = {
        {"ドロップで画像を登録できます。", 15, 1},
        {"上にスクロールします。", 7, 2},
        {"ドラッグでリストを　スクロールできます。", 10, 2},
        {"ドラッグで全体から画像を選びます。", 12, 2},
        {"登録ファイルを　　全て削除します。", 9, 2},
        {"プレビューの表示の　切り替えをします。", 10, 2},
        {"泥と尼は似てるけど違うのよ？", 14, 1},
        {"お風呂にします？　　　　　　それともお食事？", 11, 2},
        {"ウ・・・ケケ・・・？・・・ケコー・・・・", 10, 2},
        {"画面切替時のエフェクトの使用を切り替えます。", 11, 2},
        {"ＦＰＳの表示非表示を切り替えます。", 10, 2},
        {"タイムによって　　　　　　10段階評定をしています。", 12, 2},
        {"前のレベルの　　スコアを見ます。", 8, 2},
        {"　諦　め　たそらこ　で　試　合　終　了　だ　よ", 2, 13},
        {"この先は、　　　　　　僕がといちゃうよ？", 10, 2},
        {"もう一度、　　　　混ぜてやりなおすよ", 9, 2},
        {"まぜ♪　　　　まぜ♪", 5, 2},
        {"　　まぜ♪まぜ♪　　", 5, 2},
        {"いくぜ♪　　　　いくぜ♪", 7, 2},
        {"よっしゃ♪　　　　よっしゃ♪", 7, 2},
        {"ほいさ♪　　　　ほいさ♪", 6, 2},
        {"ゲームを始めます。　その絵でいいですか？", 10, 2},
        {"選択フレームの表示の切り替えをします。", 10, 2},
    };
    TextEngine engine;
    Surface s(640, 480, PixelFormat::Rgb565);
    TextContext dc(engine, s);
    dc.SetBkMode(BkMode::Transparent);
    for (const auto& c : cases) {
        // Each column and line gets 17 pixels for a 16-pixel character, with 4 more across. Seven
        // columns make 123 pixels, room for seven full-width characters (112) but not for eight
        // (128).
        const Rect box{0, 0, 17 * c.columns + 4, 17 * c.lines};
        const int32_t height = dc.DrawText(box, c.text, platform::kDtWordBreak);
        // A height of 0 would pass the line check below without any text having been laid out.
        EXPECT_GT(height, 0) << c.text;
        // The height counts all lines of the text, even those below the box, so a text that breaks
        // once too often shows here.
        EXPECT_LE(height / 16, c.lines) << c.text;
    }
}

TEST(TextContext, WordBreakLetsAPaddedLineEndAfterAnyFullWidthCharacter) {
    // "よっしゃ♪" then two of the four spaces fill the first line of seven
    // columns; the other two indent the second.
    TextEngine engine;
    Surface s(123, 34, PixelFormat::Xrgb8888);
    {
        TextContext dc(engine, s);
        dc.SetTextColor(kWhite);
        dc.SetBkMode(BkMode::Transparent);
        EXPECT_EQ(dc.DrawText({0, 0, 123, 34}, "よっしゃ♪　　　　よっしゃ♪", platform::kDtWordBreak), 32);
    }
    // Leftmost column with ink in the rows from top up to but not including bottom, or -1 if they
    // are blank.
    auto inkLeftInRows = [&](int32_t top, int32_t bottom) {
        for (int32_t x = 0; x < s.Width(); ++x)
            for (int32_t y = top; y < bottom; ++y)
                if (s.PixelAt(x, y) != 0) return x;
        return -1;
    };
    EXPECT_LT(inkLeftInRows(0, 16), 8);
    // The two spaces carried over take 2 x 16 = 32 pixels before the first character.
    EXPECT_GE(inkLeftInRows(16, 32), 32);
}

TEST(TextContext, DrawTextDrawsNothingOutsideItsRectangle) {
    TextEngine engine;
    Surface s(200, 100, PixelFormat::Rgb565);
    Fill(s, 0);
    // 60 by 30 pixels: three full-width characters to a line, one whole line and 14 rows of the
    // next.
    const Rect box{30, 20, 90, 50};
    int32_t height;
    {
        TextContext dc(engine, s);
        dc.SetTextColor(kWhite);
        dc.SetBkColor(0x00FF00);
        // With an opaque background the filled line boxes count as ink too, so the bounds can
        // reach the clipping edge exactly, whatever the glyph shapes.
        dc.SetBkMode(BkMode::Opaque);
        height = dc.DrawText(box, "ぽむるパネルぽむるパネルぽむるパネル WWWWWWWWWWWWWWWW", platform::kDtWordBreak);
    }
    // The returned height is that of the whole text, not of the part that fitted.
    EXPECT_GT(height, box.Height());
    const Rect ink = InkBounds(s, 0);
    EXPECT_GE(ink.left, box.left);
    EXPECT_GE(ink.top, box.top);
    EXPECT_LE(ink.right, box.right);
    EXPECT_EQ(ink.bottom, box.bottom) << "the second line is cut at the bottom edge";
}

TEST(TextContext, WithoutWordBreakOnlyLineBreaksStartLines) {
    TextEngine engine;
    Surface s(40, 80, PixelFormat::Rgb565);
    TextContext dc(engine, s);
    dc.SetBkMode(BkMode::Transparent);
    // Six full-width characters are 96 pixels wide in a box of 40, yet stay on one line of 16. Two
    // line breaks make three lines, 48, and an empty text has no line at all.
    EXPECT_EQ(dc.DrawText({0, 0, 40, 80}, "ぽむるパネル", 0), 16);
    EXPECT_EQ(dc.DrawText({0, 0, 40, 80}, "ぽむ\nるパ\nネル", 0), 48);
    EXPECT_EQ(dc.DrawText({0, 0, 40, 80}, "", platform::kDtWordBreak), 0);
}

TEST(TextContext, IsNotHadOnALostSurface) {
    TextEngine engine;
    Surface s(40, 20, PixelFormat::Rgb565);
    // Lost before the context is made, so the context itself tests false. Calls on it are still
    // allowed and report that nothing was drawn.
    s.MarkLost();
    TextContext dc(engine, s);
    EXPECT_FALSE(dc);
    EXPECT_FALSE(dc.TextOut(0, 0, "A"));
    EXPECT_EQ(dc.DrawText({0, 0, 40, 20}, "A", platform::kDtWordBreak), 0);
}

TEST(TextContext, BytesThatAreNotUtf8AreDrawnAsReplacementsAndZeroEndsAText) {
    TextEngine engine;
    Surface s(120, 20, PixelFormat::Rgb565);
    TextContext dc(engine, s);
    dc.SetTextColor(kWhite);
    dc.SetBkMode(BkMode::Transparent);
    EXPECT_TRUE(dc.TextOut(0, 0, std::string_view("\xFF\xFE\x82\xA0.jpg")));
    EXPECT_NE(InkBounds(s, 0).right, 0);
    // The length is passed explicitly because a view made from the bare literal would already end
    // at the zero.
    EXPECT_EQ(dc.TextExtent(std::string_view("ab\0cd", 5)), dc.TextExtent("ab"));
}

TEST(DisplayWidth, FullWidthTwoOthersOne) {
    // Widths add up by character: "1920×1080.jpg" is twelve single columns and one double, 14. The
    // stray-byte literal is split after \xFF because the a that follows is a hex digit and would
    // be read as part of the escape.
    const struct {
        std::string_view text;
        int32_t width;
    } cases[] = {
        {"", 0},
        {"abc.jpg", 7},
        {"ドロップで画像を登録できます。", 30},
        {"ｱｲｳ", 3},             // half-width katakana
        {"♪・ＦＰＳ　", 12},     // symbols of ambiguous width count as full width
        {"café", 4},
        {"1920×1080.jpg", 14},     // Latin-1 signs of the Japanese sets are full width, ½ is not
        {"±5°½", 6},
        {"\xFF" "a\x82\xA0", 4},  // stray bytes one each
        {"が", 2},
        {"か\xE3\x82\x99", 2},     // a combining voiced mark adds nothing
    };
    for (const auto& c : cases) EXPECT_EQ(platform::DisplayWidth(c.text), c.width) << c.text;
}

}  // namespace
