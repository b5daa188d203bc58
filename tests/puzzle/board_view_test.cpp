// The board as drawn: the stretched region, its decoration, border and
// preview, the panels and the slide animation, read off the surfaces.
#include "puzzle/board_view.h"

#include <gtest/gtest.h>

#include "puzzle/play_fixture.h"

namespace {

using play_fixture::Decode;
using play_fixture::PlayGame;
using platform::Surface;
using shared::Point;
using shared::Rect;

constexpr uint32_t kRedPixel = 0xFF0000;  // colour 0x0000FF on the window's format

// Every non-transparent pixel of the atlas piece is on the surface at (x, y).
void ExpectPiece(const Surface& s, const Surface& atlas, int32_t x, int32_t y, Rect piece) {
    int32_t seen = 0;
    for (int32_t v = piece.top; v < piece.bottom; ++v) {
        for (int32_t u = piece.left; u < piece.right; ++u) {
            const uint32_t a = atlas.PixelAt(u, v);
            if (a == *atlas.ColorKey()) continue;
            ++seen;
            ASSERT_EQ(s.PixelAt(x + u - piece.left, y + v - piece.top), a)
                << "piece (" << piece.left << "," << piece.top << ") pixel " << u << "," << v;
        }
    }
    EXPECT_GT(seen, 0) << "the atlas has something there";
}

// A stretched edge piece: each pixel along the edge is one of the pixels of
// the piece's matching row (a vertical edge) or column (a horizontal one).
void ExpectEdge(const Surface& s, const Surface& atlas, Rect at, Rect piece, bool vertical) {
    for (int32_t k = 0; k < (vertical ? at.Height() : at.Width()); k += 7) {
        for (int32_t across = 0; across < (vertical ? at.Width() : at.Height()); ++across) {
            const int32_t x = vertical ? at.left + across : at.left + k;
            const int32_t y = vertical ? at.top + k : at.top + across;
            bool found = false, opaque = false;
            for (int32_t along = 0; along < (vertical ? piece.Height() : piece.Width()); ++along) {
                const uint32_t a = vertical ? atlas.PixelAt(piece.left + across, piece.top + along)
                                            : atlas.PixelAt(piece.left + along, piece.top + across);
                if (a == *atlas.ColorKey()) continue;
                opaque = true;
                found = found || s.PixelAt(x, y) == a;
            }
            if (opaque) {
            ASSERT_TRUE(found) << x << "," << y;
        }
        }
    }
}

void ExpectBorder(const Surface& work, const Surface& atlas, Rect p) {
    ExpectPiece(work, atlas, p.left - 16, p.top - 16, {0, 32, 16, 48});
    ExpectPiece(work, atlas, p.right, p.top - 16, {32, 32, 48, 48});
    ExpectPiece(work, atlas, p.left - 16, p.bottom, {0, 64, 16, 80});
    ExpectPiece(work, atlas, p.right, p.bottom, {32, 64, 48, 80});
    ExpectEdge(work, atlas, {p.left, p.top - 16, p.right, p.top}, {16, 32, 32, 48}, false);
    ExpectEdge(work, atlas, {p.left, p.bottom, p.right, p.bottom + 16}, {16, 64, 32, 80}, false);
    ExpectEdge(work, atlas, {p.left - 16, p.top, p.left, p.bottom}, {0, 48, 16, 64}, true);
    ExpectEdge(work, atlas, {p.right, p.top, p.right + 16, p.bottom}, {32, 48, 48, 64}, true);
}

TEST(BoardView, ThreeByThreeWithoutDecorationStretchesTheRegionOverTheBoard) {
    PlayGame p;
    p.StartGame(3, 3, 3, {0, 0, 640, 480});
    const Surface& picture = *p.g.game.display.SceneSurface;
    const Surface& work = *p.g.game.display.WorkSurface;
    // The whole picture squeezed into (16, 16, 464, 464).
    EXPECT_EQ(Decode(picture, 16, 16), (Point{0, 0}));
    const auto far = Decode(picture, 463, 463);
    ASSERT_TRUE(far);
    EXPECT_GE(far->x, 636);
    EXPECT_GE(far->y, 476);
    EXPECT_EQ(picture.PixelAt(15, 100), 0u) << "black outside the board";
    EXPECT_EQ(picture.PixelAt(464, 100), 0u);
    // No decoration: the picture runs undisturbed under where style 0 would draw.
    EXPECT_EQ(Decode(picture, 40, 40), (Point{(40 - 16) * 640 / 448, (40 - 16) * 480 / 448}));
    // The border hugs the panels, which end at 463 (3 x 149 = 447).
    ExpectBorder(work, *p.g.game.display.AtlasSurface, {16, 16, 463, 463});
}

TEST(BoardView, ThePreviewIsTheWholeRegionCentredInTheTopRightSquare) {
    struct Case {
        int32_t rows, columns;
        Rect preview;
    } cases[] = {
        {4, 4, {480, 0, 640, 160}},
        // 4 rows of 8: the region (16, 128, 464, 352) is twice as wide as high.
        {4, 8, {480, 40, 640, 120}},
        {8, 4, {520, 0, 600, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows * 100 + c.columns);
        PlayGame p;
        p.StartGame(c.rows, c.columns);
        const Surface& work = *p.g.game.display.WorkSurface;
        const Rect& r = c.preview;
        const int32_t midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
        EXPECT_EQ(work.PixelAt(r.left, midY), kRedPixel);
        EXPECT_EQ(work.PixelAt(r.right - 1, midY), kRedPixel);
        EXPECT_EQ(work.PixelAt(midX, r.top), kRedPixel);
        EXPECT_EQ(work.PixelAt(midX, r.bottom - 1), kRedPixel);
        if (r.top > 0) {
            EXPECT_NE(work.PixelAt(midX, r.top - 1), kRedPixel);
        }
        if (r.left > 480) {
            EXPECT_NE(work.PixelAt(r.left - 1, midY), kRedPixel);
        }
        // Inside, the solved picture: the board's top-left corner at the
        // preview's, its centre at the preview's centre.
        const Rect& board = p.Board().BoardRect;
        const auto corner = Decode(work, r.left + 1, r.top + 1);
        ASSERT_TRUE(corner);
        EXPECT_NEAR(corner->x, board.left, 6);
        EXPECT_NEAR(corner->y, board.top, 6);
        const auto centre = Decode(work, midX, midY);
        ASSERT_TRUE(centre);
        EXPECT_NEAR(centre->x, (board.left + board.right) / 2, 6);
        EXPECT_NEAR(centre->y, (board.top + board.bottom) / 2, 6);
    }
}

TEST(BoardView, TheDecorationIsCutIntoThePanelsAndMovesWithThem) {
    PlayGame p;
    p.StartGame(3, 3, 0);
    const Surface& atlas = *p.g.game.display.AtlasSurface;
    // Style 0's top-left corner at (32, 32), inside the top-left panel.
    ExpectPiece(*p.g.game.display.SceneSurface, atlas, 32, 32, {0, 96, 32, 128});
    ExpectPiece(*p.g.game.display.SceneSurface, atlas, 464 - 48, 464 - 48, {32, 160, 64, 192});
    // Once that panel has slid away, the corner goes with it: the empty
    // cell to the left edge, then up to the corner.
    ASSERT_TRUE(p.RunUntil([&] { return p.State() == 0x00; }));
    for (int move = 0; move < 2; ++move) {
        const puzzle::Board& b = p.Board();
        const Point target = move == 0 ? puzzle::cellPoint(b, b.blankRow, 0) : puzzle::cellPoint(b, 0, 0);
        if (move == 0 ? b.blankColumn != 0 : b.blankRow != 0) p.Click(target);
        ASSERT_TRUE(p.RunUntil([&] { return p.State() == 0x00; }));
    }
    ASSERT_NE(puzzle::cellAt(p.Board(), 0, 0), 0);
    p.Frame();
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < 3; ++j) {
            if (puzzle::cellAt(p.Board(), i, j) != 0) continue;
            const Rect cell = puzzle::CellRect(p.Board(), i, j);
            ExpectPiece(p.Shown(), atlas, cell.left + 16, cell.top + 16, {0, 96, 32, 128});
        }
    }
}

TEST(BoardView, LargeAndLopsidedBoardsAreDrawnWhole) {
    struct Case {
        int32_t rows, columns;
        Rect panels;
    } cases[] = {{16, 16, {16, 16, 464, 464}}, {16, 3, {198, 16, 282, 464}}, {3, 16, {16, 198, 464, 282}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows * 100 + c.columns);
        PlayGame p;
        p.StartGame(c.rows, c.columns);
        p.Frame();
        EXPECT_EQ(p.ShownArrangement(), p.ModelArrangement());
        ExpectBorder(*p.g.game.display.WorkSurface, *p.g.game.display.AtlasSurface, c.panels);
        // And after part of the shuffle, too.
        ASSERT_TRUE(p.RunUntil([&] { return p.Board().ShuffleCounter < 200 && p.State() == 0x80; }));
        p.Frame();
        if (p.State() == 0x80) {
            EXPECT_EQ(p.ShownArrangement(), p.ModelArrangement());
        }
    }
}

TEST(BoardView, APlayersSlideScrollsFromTheOldArrangementToTheNew) {
    struct Case {
        int32_t size;
        int32_t frames;
    } cases[] = {{3, 149 / 12 + 1}, {16, 28 / 12 + 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        PlayGame p;
        p.StartGame(c.size, c.size);
        ASSERT_TRUE(p.RunUntil([&] { return p.State() == 0x00; }));
        p.Frame();
        const auto before = p.ShownArrangement();
        // The far end of the empty cell's row: the whole run slides.
        const puzzle::Board& b = p.Board();
        const int32_t column = b.blankColumn >= c.size / 2 ? 0 : c.size - 1;
        p.Click(puzzle::cellPoint(b, b.blankRow, column));
        ASSERT_NE(p.State() & 0x0F, 0);
        const auto after = p.ModelArrangement();
        p.Frame();
        EXPECT_EQ(p.ShownArrangement(), before) << "the first frame shows the panels where they were";
        int frames = 1;
        while (p.State() & 0x0F) {
            p.Frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        p.Frame();
        EXPECT_EQ(p.ShownArrangement(), after);
    }
}

}  // namespace
