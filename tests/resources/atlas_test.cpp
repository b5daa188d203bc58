// The embedded sprite atlas: its file format, its colour key and a piece at
// every place the scenes copy from.
#include "resources/atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};
constexpr Rgb kKey{0, 1, 0};

uint32_t Le32(std::span<const uint8_t> b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Le16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

// A 24-bit bottom-up bitmap decoded to top-down rows.
class Atlas {
public:
    explicit Atlas(std::span<const uint8_t> file) : file_(file) {}
    bool Valid() const { return file_.size() == 54 + 640 * 480 * 3 && file_[0] == 'B' && file_[1] == 'M'; }
    Rgb At(int x, int y) const {
        const size_t at = 54 + static_cast<size_t>(479 - y) * 1920 + static_cast<size_t>(x) * 3;
        return {file_[at + 2], file_[at + 1], file_[at]};
    }
    bool Drawn(int x, int y) const { return !(At(x, y) == kKey); }
    int DrawnIn(int l, int t, int r, int b) const {
        int n = 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) n += Drawn(x, y);
        return n;
    }

private:
    std::span<const uint8_t> file_;
};

class AtlasTest : public ::testing::Test {
protected:
    Atlas atlas{resources::AtlasBitmap()};
};

TEST_F(AtlasTest, IsA640By480TwentyFourBitBottomUpBitmap) {
    const std::span<const uint8_t> f = resources::AtlasBitmap();
    ASSERT_TRUE(atlas.Valid());
    EXPECT_EQ(Le32(f, 2), f.size());    // file size
    EXPECT_EQ(Le32(f, 10), 54u);        // pixels follow the two headers
    EXPECT_EQ(Le32(f, 14), 40u);        // BITMAPINFOHEADER
    EXPECT_EQ(Le32(f, 18), 640u);
    EXPECT_EQ(Le32(f, 22), 480u);       // positive height: rows bottom-up
    EXPECT_EQ(Le16(f, 26), 1);
    EXPECT_EQ(Le16(f, 28), 24);
    EXPECT_EQ(Le32(f, 30), 0u);         // uncompressed
    EXPECT_EQ(resources::BitmapResource(resources::kAtlasResourceId).data(), f.data());
    EXPECT_TRUE(resources::BitmapResource(101).empty());
}

TEST_F(AtlasTest, TopLeftPixelIsTheKeyColour) {
    ASSERT_TRUE(atlas.Valid());
    EXPECT_EQ(atlas.At(0, 0), kKey);
}

// The options tile is the one piece the game copies without the key.
bool InOptionsTile(int x, int y) { return x >= 608 && y >= 448; }

// Every drawn pixel must stay visible where the atlas is keyed: not the key
// itself in 32 bits, and not a colour that 5-6-5 or 5-5-5 reduces to 0,
// which is what the key becomes in 16 bits.
TEST_F(AtlasTest, NoDrawnPixelTurnsIntoTheKeyInSixteenBits) {
    ASSERT_TRUE(atlas.Valid());
    int vanishing565 = 0, vanishing555 = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const Rgb c = atlas.At(x, y);
            if (c == kKey || InOptionsTile(x, y)) continue;
            vanishing565 += (c.r >> 3) == 0 && (c.g >> 2) == 0 && (c.b >> 3) == 0;
            vanishing555 += (c.r >> 3) == 0 && (c.g >> 3) == 0 && (c.b >> 3) == 0;
        }
    }
    EXPECT_EQ(vanishing565, 0);
    EXPECT_EQ(vanishing555, 0);
}

// Nothing is drawn outside the pieces of the atlas map: a stroke that spills
// out of its cells would show as a stray speck beside whatever a scene
// copies next to it.
TEST_F(AtlasTest, EveryDrawnPixelLiesInsideAPiece) {
    ASSERT_TRUE(atlas.Valid());
    struct Area {
        int l, t, r, b;
    };
    const Area pieces[] = {
        {0, 0, 640, 32},      {0, 32, 48, 80},      {64, 32, 640, 64},    {64, 64, 96, 96},
        {160, 64, 224, 96},   {256, 64, 640, 96},   {0, 96, 192, 192},    {192, 96, 512, 160},
        {512, 96, 640, 160},  {0, 192, 16, 224},    {32, 192, 160, 224},  {192, 192, 224, 256},
        {224, 160, 608, 416}, {608, 160, 640, 256}, {0, 224, 224, 288},   {0, 288, 224, 352},
        {0, 352, 128, 480},   {128, 352, 224, 480}, {224, 416, 640, 480},
    };
    int stray = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (!atlas.Drawn(x, y)) continue;
            const bool inside = std::any_of(std::begin(pieces), std::end(pieces), [&](const Area& a) {
                return x >= a.l && x < a.r && y >= a.t && y < a.b;
            });
            if (!inside && stray++ == 0) firstX = x, firstY = y;
        }
    }
    EXPECT_EQ(stray, 0) << "first at " << firstX << ", " << firstY;
}

// Digits stand side by side in the clock and the clear time: each keeps a
// clear column at both edges of its cell, so neighbours never fuse.
TEST_F(AtlasTest, DigitsKeepClearOfTheirCellEdges) {
    ASSERT_TRUE(atlas.Valid());
    for (int d = 0; d < 10; ++d) {
        const int l = 192 + 32 * d;
        SCOPED_TRACE(d);
        EXPECT_EQ(atlas.DrawnIn(l, 96, l + 1, 160), 0);
        EXPECT_EQ(atlas.DrawnIn(l + 31, 96, l + 32, 160), 0);
    }
}

// Let's! leads the menu word; set smaller than the kana after it, it keeps
// clear of the edges of its two cells instead of running into them.
TEST_F(AtlasTest, LetsKeepsRoomInsideItsCells) {
    ASSERT_TRUE(atlas.Valid());
    EXPECT_EQ(atlas.DrawnIn(288, 0, 291, 32), 0) << "left";
    EXPECT_EQ(atlas.DrawnIn(349, 0, 352, 32), 0) << "right";
    EXPECT_EQ(atlas.DrawnIn(288, 0, 352, 3), 0) << "top";
    EXPECT_EQ(atlas.DrawnIn(288, 29, 352, 32), 0) << "bottom";
}

// Words that the wave lifts cell by cell keep each glyph inside its own
// 32-pixel strip: no row is drawn on both sides of a strip boundary, or a
// glyph would be torn apart as its strips hop.
TEST_F(AtlasTest, NoGlyphCrossesAStripBoundary) {
    ASSERT_TRUE(atlas.Valid());
    struct Word {
        const char* name;
        int x, y, cells;
    };
    const Word words[] = {{"Let's!", 288, 0, 2}, {"サウンド", 512, 416, 2}, {"切替エフェクト", 320, 448, 4}};
    for (const Word& w : words) {
        SCOPED_TRACE(w.name);
        for (int c = 1; c < w.cells; ++c) {
            const int edge = w.x + 32 * c;
            int torn = 0;
            for (int y = w.y; y < w.y + 32; ++y) torn += atlas.Drawn(edge - 1, y) && atlas.Drawn(edge, y);
            EXPECT_EQ(torn, 0) << "at x " << edge;
        }
    }
}

// Kana squeezed several to a cell stand as tall as their neighbours (less
// what the shorter kana, エ and the small ェ, give away by their shape).
TEST_F(AtlasTest, CondensedKanaStandFullHeight) {
    ASSERT_TRUE(atlas.Valid());
    auto inkHeight = [&](int l, int t) {
        int top = 32, bottom = -1;
        for (int y = 0; y < 32; ++y)
            if (atlas.DrawnIn(l, t + y, l + 32, t + y + 1) > 0) top = std::min(top, y), bottom = y;
        return bottom - top + 1;
    };
    const int neighbour = inkHeight(224, 416);  // リ of リタイヤ
    for (auto [l, t] : {std::pair{512, 416}, std::pair{544, 416}, std::pair{384, 448}, std::pair{416, 448}}) {
        SCOPED_TRACE(std::to_string(l) + ", " + std::to_string(t));
        EXPECT_GE(inkHeight(l, t), neighbour - 4);
    }
}

// Relative luminance of an sRGB colour, 0 to 1, as contrast ratios use it.
double Luminance(Rgb c) {
    auto linear = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double Luma(Rgb c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

// The value below which the given share of the values lies.
double Percentile(std::vector<double> v, double share) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(share * static_cast<double>(v.size() - 1))];
}

// The options screen is this tile laid 20 by 15 without the key: a calm,
// dark night with the sleeping figure and a few small stars, so that the
// option words, their marks and the white frame-rate text read over every
// part of it.
TEST_F(AtlasTest, OptionsTileIsACalmNightTheWordsReadOver) {
    ASSERT_TRUE(atlas.Valid());
    std::vector<double> luma, luminance;
    int black = 0;
    for (int y = 448; y < 480; ++y) {
        for (int x = 608; x < 640; ++x) {
            const Rgb c = atlas.At(x, y);
            black += c == Rgb{0, 0, 0};
            luma.push_back(Luma(c));
            luminance.push_back(Luminance(c));
        }
    }
    double mean = 0, spread = 0;
    for (double l : luma) mean += l / static_cast<double>(luma.size());
    for (double l : luma) spread += (l - mean) * (l - mean) / static_cast<double>(luma.size());
    EXPECT_LE(std::sqrt(spread), 40.0);
    const auto bright = std::count_if(luma.begin(), luma.end(), [](double l) { return l > 128; });
    EXPECT_LE(static_cast<double>(bright), 0.05 * 32 * 32);
    // Still a night, and still a figure in it.
    EXPECT_GE(black, 32 * 32 / 3);
    EXPECT_GE(32 * 32 - black, 32 * 32 / 5);

    // The words' fill (their bright orange body, not the rim) against the
    // brightest twentieth of the tile.
    const double tile = Percentile(luminance, 0.95);
    struct Word {
        const char* name;
        int l, t, r, b;
    };
    const Word words[] = {{"切替エフェクト", 320, 448, 448, 480}, {"FPS", 352, 416, 448, 448},
                          {"SE", 576, 416, 640, 448},           {"サウンド", 512, 416, 576, 448},
                          {"戻る", 448, 32, 512, 64}};
    for (const Word& w : words) {
        SCOPED_TRACE(w.name);
        std::vector<double> fill;
        for (int y = w.t; y < w.b; ++y)
            for (int x = w.l; x < w.r; ++x)
                if (atlas.At(x, y).r >= 200) fill.push_back(Luminance(atlas.At(x, y)));
        ASSERT_GT(fill.size(), 100u);
        EXPECT_GE((Percentile(fill, 0.05) + 0.05) / (tile + 0.05), 4.5);
    }
}

// Cells of the words, one glyph (or two squeezed kana) each: every one must
// hold a glyph, inked through its middle so the hop shows a letter.
TEST_F(AtlasTest, EveryWordCellHoldsAGlyph) {
    ASSERT_TRUE(atlas.Valid());
    struct Word {
        const char* name;
        int x, y, cells, height;
    };
    const Word words[] = {
        {"title logo", 0, 0, 9, 32},    {"Let's!", 288, 0, 2, 32},     {"パネル", 352, 0, 3, 32},
        {"の", 448, 0, 1, 32},          {"過去", 480, 0, 2, 32},        {"掟", 544, 0, 1, 32},
        {"登録", 576, 0, 2, 32},        {"終る", 384, 32, 2, 32},       {"戻る", 448, 32, 2, 32},
        {"name word", 512, 32, 4, 32},  {"COMPLETE", 256, 64, 8, 32},   {"スタート", 512, 64, 4, 32},
        {"次へ", 32, 192, 2, 32},       {"前へ", 96, 192, 2, 32},       {"らんだむ", 96, 256, 4, 32},
        {"リタイヤ", 224, 416, 4, 32},  {"FPS", 352, 416, 3, 32},       {"on off", 448, 416, 2, 32},
        {"サウンド", 512, 416, 2, 32},  {"SE", 576, 416, 2, 32},        {"全削除", 224, 448, 3, 32},
        {"切替エフェクト", 320, 448, 4, 32}, {"もう無理", 448, 448, 2, 32},
        {"無理", 544, 448, 2, 32},      {"digits", 192, 96, 10, 64},
    };
    for (const Word& w : words) {
        for (int c = 0; c < w.cells; ++c) {
            const int l = w.x + 32 * c;
            SCOPED_TRACE(std::string(w.name) + " cell " + std::to_string(c));
            EXPECT_GE(atlas.DrawnIn(l, w.y, l + 32, w.y + w.height), 32 * w.height / 8);
            EXPECT_GT(atlas.DrawnIn(l + 8, w.y + w.height / 4, l + 24, w.y + w.height * 3 / 4), 0);
        }
    }
}

// The pieces the scenes copy by fixed rectangles (left, top, right, bottom),
// each with the share of its area that must be drawn.
TEST_F(AtlasTest, EveryPieceIsWhereTheScenesCopyIt) {
    ASSERT_TRUE(atlas.Valid());
    struct Piece {
        const char* name;
        int l, t, r, b;
        double share;
    };
    const Piece pieces[] = {
        {"board border corner TL", 0, 32, 16, 48, 0.3},   {"board border corner TR", 32, 32, 48, 48, 0.3},
        {"board border corner BL", 0, 64, 16, 80, 0.3},   {"board border corner BR", 32, 64, 48, 80, 0.3},
        {"board border top", 16, 32, 32, 48, 0.5},        {"board border left", 0, 48, 16, 64, 0.5},
        {"yellow ball", 64, 32, 96, 64, 0.6},            {"dark ball", 96, 32, 128, 64, 0.6},
        {"light ball", 128, 32, 160, 64, 0.6},           {"down button", 160, 32, 192, 64, 0.7},
        {"up button", 192, 32, 224, 64, 0.7},            {"red ball", 64, 64, 96, 96, 0.6},
        {"down pressed", 160, 64, 192, 96, 0.7},         {"up pressed", 192, 64, 224, 96, 0.7},
        {"style 0 corner", 0, 96, 32, 128, 0.05},        {"style 1 corner", 64, 96, 96, 128, 0.2},
        {"style 2 corner", 128, 96, 160, 128, 0.2},      {"scribble 1", 512, 96, 640, 128, 0.2},
        {"scribble 2", 512, 128, 640, 160, 0.2},         {"count box rows", 192, 192, 224, 224, 0.8},
        {"count box columns", 192, 224, 224, 256, 0.8},  {"list-bar thumb", 0, 208, 16, 224, 0.4},
        {"list bar", 0, 224, 192, 240, 0.8},             {"number box", 0, 256, 96, 288, 0.8},
        {"name box top", 0, 288, 224, 304, 0.4},         {"name box bottom", 0, 336, 224, 352, 0.4},
        {"preview frame", 224, 160, 608, 416, 0.15},     {"walking pose 1", 608, 160, 640, 192, 0.3},
        {"walking pose 2", 608, 192, 640, 224, 0.3},     {"walking pose 3", 608, 224, 640, 256, 0.3},
        {"ornament BR", 0, 352, 64, 416, 0.2},           {"ornament BL", 64, 352, 128, 416, 0.2},
        {"ornament TR", 0, 416, 64, 480, 0.2},           {"ornament TL", 64, 416, 128, 480, 0.2},
        {"level lamps across", 128, 352, 224, 384, 0.5}, {"level lamps down", 160, 384, 192, 480, 0.5},
        {"screen top edge", 128, 438, 159, 442, 1.0},    {"screen bottom edge", 128, 443, 159, 448, 1.0},
        {"screen side edges", 128, 448, 135, 480, 1.0},  {"gold bar", 192, 448, 223, 463, 0.7},
        {"striped bar 1", 192, 384, 224, 399, 0.7},      {"striped bar 2", 192, 416, 224, 430, 0.7},
        {"options tile", 608, 448, 640, 480, 1.0},
    };
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.name);
        const int area = (p.r - p.l) * (p.b - p.t);
        EXPECT_GE(atlas.DrawnIn(p.l, p.t, p.r, p.b), static_cast<int>(area * p.share));
    }
}

// The pointer sprite is centred on the pointer: each of its frames must be
// solid at the middle of its cell.
TEST_F(AtlasTest, PointerFramesAreSolidAtTheirMiddle) {
    ASSERT_TRUE(atlas.Valid());
    for (int x : {224, 256, 288, 320, 352}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(atlas.DrawnIn(x + 12, 44, x + 20, 52), 64);
    }
}

// Windows where the game shows something under a frame: the preview area,
// the selected name in the name box, and the slot the connector passes.
TEST_F(AtlasTest, FramesLeaveTheirWindowsClear) {
    ASSERT_TRUE(atlas.Valid());
    EXPECT_EQ(atlas.DrawnIn(249, 175, 566, 396), 0);  // preview (277, 38)-(602, 267) drawn at (256, 27)
    EXPECT_EQ(atlas.DrawnIn(32, 312, 208, 332), 0);   // names at (64, 168) in the box drawn at (32, 144)
    EXPECT_EQ(atlas.DrawnIn(226, 306, 244, 315), 0);  // connector at y 170 to 185, x 245 to 277
}

// Pieces that the game stretches must not change along the stretch, or the
// stretched bar would show a smear of whatever sits at the sampled column.
TEST_F(AtlasTest, StretchedSlicesAreUniformAlongTheirLength) {
    ASSERT_TRUE(atlas.Valid());
    struct Slice {
        const char* name;
        int l, t, r, b;
        bool alongX;
    };
    const Slice slices[] = {
        {"board border top", 16, 32, 32, 48, true},     {"board border bottom", 16, 64, 32, 80, true},
        {"board border left", 0, 48, 16, 64, false},    {"board border right", 32, 48, 48, 64, false},
        {"screen top", 128, 438, 159, 442, true},       {"screen bottom", 128, 443, 159, 448, true},
        {"screen sides", 128, 448, 135, 480, false},
    };
    for (const Slice& s : slices) {
        SCOPED_TRACE(s.name);
        int changes = 0;
        for (int y = s.t; y < s.b; ++y)
            for (int x = s.l; x < s.r; ++x)
                changes += s.alongX ? !(atlas.At(x, y) == atlas.At(s.l, y)) : !(atlas.At(x, y) == atlas.At(x, s.t));
        EXPECT_EQ(changes, 0);
    }
    // The two-pixel slices of the puzzle-frame bars.
    for (int style = 0; style < 3; ++style) {
        const int x0 = 64 * style;
        SCOPED_TRACE(style);
        for (int y = 96; y < 128; ++y) EXPECT_EQ(atlas.At(x0 + 47, y), atlas.At(x0 + 48, y));
        for (int x = x0; x < x0 + 32; ++x) EXPECT_EQ(atlas.At(x, 143), atlas.At(x, 144));
    }
}

// Pieces that the game lays edge to edge must meet: the drawn pixels along
// one piece's edge are the drawn pixels along its neighbour's, so the puzzle
// frames close without gaps and the lit lamps land on the lamps.
TEST_F(AtlasTest, PiecesLaidEdgeToEdgeMeet) {
    ASSERT_TRUE(atlas.Valid());
    auto column = [&](int x, int t, int b) {
        std::vector<bool> drawn;
        for (int y = t; y < b; ++y) drawn.push_back(atlas.Drawn(x, y));
        return drawn;
    };
    auto row = [&](int y, int l, int r) {
        std::vector<bool> drawn;
        for (int x = l; x < r; ++x) drawn.push_back(atlas.Drawn(x, y));
        return drawn;
    };
    for (int style = 0; style < 3; ++style) {
        const int x0 = 64 * style;
        SCOPED_TRACE(style);
        EXPECT_EQ(column(x0 + 31, 96, 112), column(x0 + 32, 96, 112)) << "top-left corner, top bar";
        EXPECT_EQ(column(x0 + 63, 96, 112), column(x0 + 32, 128, 144)) << "top bar, top-right corner";
        EXPECT_EQ(column(x0 + 31, 176, 192), column(x0 + 32, 112, 128)) << "bottom-left corner, bottom bar";
        EXPECT_EQ(column(x0 + 63, 112, 128), column(x0 + 32, 176, 192)) << "bottom bar, bottom-right corner";
        EXPECT_EQ(row(127, x0, x0 + 16), row(128, x0, x0 + 16)) << "top-left corner, left bar";
        EXPECT_EQ(row(159, x0, x0 + 16), row(160, x0, x0 + 16)) << "left bar, bottom-left corner";
        EXPECT_EQ(row(159, x0 + 48, x0 + 64), row(128, x0 + 16, x0 + 32)) << "top-right corner, right bar";
        EXPECT_EQ(row(159, x0 + 16, x0 + 32), row(160, x0 + 48, x0 + 64)) << "right bar, bottom-right corner";
    }
    // The level lamps sit 12 pixels apart from the lit one at the start of
    // each row, where the count units are copied every 12 pixels.
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_GT(atlas.DrawnIn(128 + 12 * k, 352, 138 + 12 * k, 384), 0);
        EXPECT_EQ(atlas.DrawnIn(138 + 12 * k, 352, 140 + 12 * k, 384), 0);
        EXPECT_GT(atlas.DrawnIn(160, 384 + 12 * k, 192, 394 + 12 * k), 0);
        EXPECT_EQ(atlas.DrawnIn(160, 394 + 12 * k, 192, 396 + 12 * k), 0);
    }
}

// The picture in the README is the atlas this build draws.
TEST(AtlasPicture, TheCommittedPictureIsTheOneTheGeneratorDraws) {
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const auto drawn = read(std::filesystem::path(POMURU_BINARY_DIR) / "atlas" / "atlas.png");
    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(drawn == read(std::filesystem::path(POMURU_SOURCE_DIR) / "docs" / "atlas.png"))
        << "copy build/atlas/atlas.png to docs/atlas.png";
}

}  // namespace
