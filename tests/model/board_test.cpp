#include "puzzle/board.h"

#include <gtest/gtest.h>

#include <vector>


namespace puzzle {
namespace {

Board freshBoard(int32_t rows, int32_t columns) {
    Board board;
    board.rows = rows;
    board.columns = columns;
    ResetBoard(board);
    return board;
}

struct BoardSlide : ::testing::Test {
    SlideDirection click(Board& board, shared::Point p) { return SlideAtPoint(board, p); }
    SlideDirection clickCell(Board& board, int32_t row, int32_t column) {
        return click(board, cellPoint(board, row, column));
    }
};

std::vector<int> columnCodes(const Board& board, int32_t column) {
    std::vector<int> codes;
    for (int32_t i = 0; i < board.rows; ++i) codes.push_back(cellAt(board, i, column));
    return codes;
}

std::vector<int> rowCodes(const Board& board, int32_t row) {
    std::vector<int> codes;
    for (int32_t j = 0; j < board.columns; ++j) codes.push_back(cellAt(board, row, j));
    return codes;
}

TEST(BoardGeometry, CellSizeIsTheTruncatedSinglePrecisionQuotient) {
    const int expected[] = {149, 112, 89, 74, 64, 56, 49, 44, 40, 37, 34, 32, 29, 28};
    const int used[] = {447, 448, 445, 444, 448, 448, 441, 440, 440, 444, 442, 448, 435, 448};
    for (int32_t n = 3; n <= 16; ++n) {
        const Board board = freshBoard(n, n);
        EXPECT_EQ(board.maxCount, n);
        EXPECT_EQ(board.cellSize, expected[n - 3]) << n;
        EXPECT_EQ(board.maxCount * board.cellSize, used[n - 3]) << n;
        EXPECT_EQ(board.BoardRect, (shared::Rect{16, 16, 464, 464}));
    }
}

TEST(BoardGeometry, BoardIsCentredInTheLeftSquare) {
    struct Case {
        int32_t rows, columns, cellSize;
        shared::Rect boardRect;
    };
    const Case cases[] = {
        {3, 3, 149, {16, 16, 464, 464}},
        {4, 3, 112, {72, 16, 408, 464}},
        {3, 16, 28, {16, 198, 464, 282}},
        {16, 3, 28, {198, 16, 282, 464}},
        {5, 16, 28, {16, 170, 464, 310}},
    };
    for (const Case& c : cases) {
        const Board board = freshBoard(c.rows, c.columns);
        EXPECT_EQ(board.cellSize, c.cellSize) << c.rows << "x" << c.columns;
        EXPECT_EQ(board.BoardRect, c.boardRect) << c.rows << "x" << c.columns;
    }
    // 3 by 3: the panels cover 16 to 462, one short of the board's edge.
    const Board board = freshBoard(3, 3);
    EXPECT_EQ(CellRect(board, 0, 0), (shared::Rect{16, 16, 165, 165}));
    EXPECT_EQ(CellRect(board, 2, 2), (shared::Rect{314, 314, 463, 463}));
}

TEST(BoardReset, ShowsTheSolvedPictureWithTheEmptyCellAtTheBottomRight) {
    Board board = freshBoard(4, 6);
    cellAt(board, 50, 50) = 7;  // left over from an earlier game
    ResetBoard(board);
    for (int32_t i = 0; i < 4; ++i) {
        for (int32_t j = 0; j < 6; ++j) EXPECT_EQ(cellAt(board, i, j), i * 16 + j);
    }
    EXPECT_EQ(cellAt(board, 0, 6), 0);
    EXPECT_EQ(cellAt(board, 4, 0), 0);
    EXPECT_EQ(cellAt(board, 50, 50), 0);
    EXPECT_EQ(board.blankRow, 3);
    EXPECT_EQ(board.blankColumn, 5);
    EXPECT_EQ(board.BlankRect, CellRect(board, 3, 5));
    EXPECT_TRUE(IsSolved(board));
}

TEST_F(BoardSlide, AnySingleSlideUnsolvesTheBoard) {
    for (int32_t k = 0; k < 3; ++k) {
        Board vertical = freshBoard(4, 4);
        ASSERT_EQ(clickCell(vertical, k, 3), SlideDirection::Up);
        EXPECT_FALSE(IsSolved(vertical));
        Board horizontal = freshBoard(4, 4);
        ASSERT_EQ(clickCell(horizontal, 3, k), SlideDirection::Left);
        EXPECT_FALSE(IsSolved(horizontal));
    }
}

TEST_F(BoardSlide, ShuffleMakesTheCountedMovesAlternatingRowsAndColumns) {
    struct Case {
        int32_t rows, columns, moves;
    };
    const Case cases[] = {{3, 3, 27},  {4, 4, 64},   {5, 5, 125},  {6, 6, 216},  {7, 7, 87},   {8, 8, 256},
                          {9, 9, 217}, {10, 10, 232}, {16, 16, 256}, {4, 3, 48}, {3, 16, 256}};
    for (const Case& c : cases) {
        Board board = freshBoard(c.rows, c.columns);
        shared::Random random;
        shared::SeedRandom(random, 1234);
        for (int round = 0; round < 2; ++round) {  // a reshuffle is as long as the first
            int moves = 0;
            // An odd count starts by moving along the row.
            bool horizontal = (board.ShuffleCounter & 1) != 0;
            for (;;) {
                shared::Point p;
                const uint8_t more = ShuffleStep(board, random, p);
                const SlideDirection s = click(board, p);
                ++moves;
                const bool movedHorizontally = s == SlideDirection::Left || s == SlideDirection::Right;
                const bool movedVertically = s == SlideDirection::Up || s == SlideDirection::Down;
                ASSERT_TRUE(horizontal ? movedHorizontally : movedVertically)
                    << c.rows << "x" << c.columns << " move " << moves;
                horizontal = !horizontal;
                if (more == 0) break;
                ASSERT_EQ(more, 0x80);
                ASSERT_LE(moves, 256);
            }
            EXPECT_EQ(moves, c.moves) << c.rows << "x" << c.columns;
        }
    }
}

TEST_F(BoardSlide, PointsInTheEmptyCellsColumnSlideWholeRuns) {
    Board board = freshBoard(5, 5);
    ASSERT_EQ(clickCell(board, 3, 4), SlideDirection::Up);  // empty cell to row 3
    const int k = 0x44;

    Board up = board;
    EXPECT_EQ(clickCell(up, 0, 4), SlideDirection::Up);
    EXPECT_EQ(up.blankRow, 0);
    EXPECT_EQ(columnCodes(up, 4), (std::vector<int>{k, 0x04, 0x14, 0x24, 0x34}));
    EXPECT_EQ(up.BlankRect, CellRect(up, 0, 4));

    Board down = board;
    EXPECT_EQ(clickCell(down, 4, 4), SlideDirection::Down);
    EXPECT_EQ(down.blankRow, 4);
    EXPECT_EQ(columnCodes(down, 4), (std::vector<int>{0x04, 0x14, 0x24, 0x34, k}));
}

TEST_F(BoardSlide, PointsInTheEmptyCellsRowSlideWholeRuns) {
    Board board = freshBoard(5, 5);
    ASSERT_EQ(clickCell(board, 2, 4), SlideDirection::Up);
    ASSERT_EQ(clickCell(board, 2, 1), SlideDirection::Left);
    EXPECT_EQ(rowCodes(board, 2), (std::vector<int>{0x20, 0x44, 0x21, 0x22, 0x23}));

    Board left = board;
    EXPECT_EQ(clickCell(left, 2, 0), SlideDirection::Left);
    EXPECT_EQ(rowCodes(left, 2), (std::vector<int>{0x44, 0x20, 0x21, 0x22, 0x23}));

    Board right = board;
    EXPECT_EQ(clickCell(right, 2, 4), SlideDirection::Right);
    EXPECT_EQ(right.blankColumn, 4);
    EXPECT_EQ(rowCodes(right, 2), (std::vector<int>{0x20, 0x21, 0x22, 0x23, 0x44}));
}

// Every comparison is strict, so a point on a grid line counts with the cell
// on the empty cell's side of it: below or right of the line when the empty
// cell moves up or left, above or left of it when it moves down or right.
TEST_F(BoardSlide, GridLinesCountByStrictComparison) {
    struct Case {
        int32_t blankRow, blankColumn;
        int line;  // the grid line of this row or column
        bool vertical;
        SlideDirection direction;
        int32_t blankAfter;
    };
    const Case cases[] = {
        {3, 4, 1, true, SlideDirection::Up, 1},        // top edge of row 1: two panels
        {0, 4, 3, true, SlideDirection::Down, 2},      // top edge of row 3: the row above
        {4, 3, 1, false, SlideDirection::Left, 1},     // left edge of column 1: two panels
        {4, 0, 3, false, SlideDirection::Right, 2},    // left edge of column 3: the column before
        {0, 4, 1, true, SlideDirection::None, 0},      // the empty cell's bottom edge
        {4, 0, 1, false, SlideDirection::None, 0},     // the empty cell's right edge
        {3, 4, 3, true, SlideDirection::None, 3},      // the empty cell's top edge
        {4, 3, 3, false, SlideDirection::None, 3},     // the empty cell's left edge
        {3, 4, 0, true, SlideDirection::None, 3},      // the board's top edge
        {4, 3, 0, false, SlideDirection::None, 3},     // the board's left edge
    };
    for (const Case& c : cases) {
        Board board = freshBoard(5, 5);
        if (c.blankColumn != 4) {
            ASSERT_NE(clickCell(board, 4, c.blankColumn), SlideDirection::None);
        }
        if (c.blankRow != 4) {
            ASSERT_NE(clickCell(board, c.blankRow, c.blankColumn), SlideDirection::None);
        }
        ASSERT_EQ(board.blankRow, c.blankRow);
        ASSERT_EQ(board.blankColumn, c.blankColumn);
        const Board before = board;
        const shared::Rect b = board.BlankRect;
        const int32_t edge = (c.vertical ? board.BoardRect.top : board.BoardRect.left) + c.line * board.cellSize;
        const shared::Point p = c.vertical ? shared::Point{b.left + 5, edge} : shared::Point{edge, b.top + 5};
        EXPECT_EQ(click(board, p), c.direction) << c.blankRow << "," << c.blankColumn << " line " << c.line;
        EXPECT_EQ(c.vertical ? board.blankRow : board.blankColumn, c.blankAfter)
            << c.blankRow << "," << c.blankColumn << " line " << c.line;
        if (c.direction == SlideDirection::None) {
            EXPECT_EQ(board.cells, before.cells);
        }
    }
}

TEST_F(BoardSlide, PointsOffTheEmptyCellsLinesMoveNothing) {
    Board board = freshBoard(5, 5);
    ASSERT_EQ(clickCell(board, 2, 4), SlideDirection::Up);
    ASSERT_EQ(clickCell(board, 2, 2), SlideDirection::Left);
    const Board before = board;
    const shared::Rect b = board.BlankRect;
    const shared::Point points[] = {
        {b.left + 10, b.top + 10},           // inside the empty cell
        {b.left - 1, b.top - 1},             // diagonal neighbour
        cellPoint(board, 0, 0),              // neither its row nor its column
        {b.left + 10, board.BoardRect.bottom},  // the board's bottom edge
        {board.BoardRect.right, b.top + 10},    // the board's right edge
        {b.left + 10, 470},                  // below the board
        {b.left, b.top},                     // the empty cell's corner
    };
    for (const shared::Point& p : points) {
        EXPECT_EQ(click(board, p), SlideDirection::None) << p.x << "," << p.y;
        EXPECT_EQ(board.cells, before.cells);
        EXPECT_EQ(board.BlankRect, before.BlankRect);
    }
}

TEST_F(BoardSlide, TheStripRightOfTheLastColumnStillCounts) {
    // 13 by 13 uses 442 of the board's 448 pixels.
    Board board = freshBoard(13, 13);
    const int32_t y = board.BlankRect.top + 5;
    const int32_t pastPanels = board.BoardRect.left + 13 * board.cellSize + 2;
    ASSERT_LT(pastPanels, board.BoardRect.right);
    EXPECT_EQ(click(board, {pastPanels, y}), SlideDirection::None);  // already in the last column

    ASSERT_EQ(clickCell(board, 12, 11), SlideDirection::Left);
    EXPECT_EQ(click(board, {board.BoardRect.right, y}), SlideDirection::None);
    EXPECT_EQ(click(board, {pastPanels, y}), SlideDirection::Right);
    EXPECT_TRUE(IsSolved(board));
}

}  // namespace
}  // namespace puzzle
