/*
 * Keeps a sliding puzzle as a grid of panel codes, together with the pixel geometry that turns a
 * point into a move. ResetBoard has to run first, since the other functions rely on the size,
 * rectangles and counter it sets. ShuffleStep only picks a point; the cells move when that point
 * goes to SlideAtPoint, so a shuffle is made of ordinary slides and can be undone by them. The
 * cells, the empty cell's row and column, and BlankRect describe one state and must change
 * together.
 */
#include "puzzle/board.h"

#include <algorithm>

namespace puzzle {

namespace {

// A 4 by 4 board gives 4 * 4 * 4 = 64 moves; 16 by 16 gives 4096, which wraps to 0.
uint8_t shuffleLength(const Board& board) {
    // Taken modulo 256 on purpose: 0 means 256 moves.
    return static_cast<uint8_t>(board.rows * board.columns * board.maxCount);
}

}  // namespace

void ResetBoard(Board& board) {
    board.rows = std::clamp(board.rows, kMinCount, kMaxCount);
    board.columns = std::clamp(board.columns, kMinCount, kMaxCount);
    // Clears codes that an earlier, larger board left beyond the new edges.
    board.cells.fill(0);
    for (int32_t i = 0; i < board.rows; ++i) {
        // Row in the high four bits, column in the low four: row 2, column 1 is 33. At 16 by 16
        // the last code is 255, the most a byte holds.
        for (int32_t j = 0; j < board.columns; ++j) cellAt(board, i, j) = static_cast<PanelCode>(i * 16 + j);
    }
    board.blankRow = static_cast<int8_t>(board.rows - 1);
    board.blankColumn = static_cast<int8_t>(board.columns - 1);
    board.maxCount = static_cast<uint8_t>(std::max(board.rows, board.columns));

    // Single precision, truncated: the panels may stop a few pixels short of
    // the board's right or bottom edge, and the slide tests count on that.
    board.cellSize = static_cast<int32_t>(448.0f / static_cast<float>(board.maxCount));
    if (board.rows > board.columns) {
        // With 4 rows and 3 columns a cell is 112 pixels, so l is (480 - 336) / 2 = 72 and the
        // board spans 72 to 408.
        const auto l = static_cast<int32_t>(static_cast<float>(480 - board.cellSize * board.columns) * 0.5f);
        board.BoardRect = {l, 16, 480 - l, 464};
    } else if (board.columns > board.rows) {
        const auto t = static_cast<int32_t>(static_cast<float>(480 - board.cellSize * board.rows) * 0.5f);
        board.BoardRect = {16, t, 464, 480 - t};
    } else {
        board.BoardRect = {16, 16, 464, 464};
    }

    // Needs the cell size, board rectangle and empty position set above.
    board.BlankRect = CellRect(board, board.blankRow, board.blankColumn);
    board.ShuffleCounter = shuffleLength(board);
}

shared::Rect CellRect(const Board& board, int32_t row, int32_t column) {
    const int32_t s = board.cellSize;
    const int32_t left = board.BoardRect.left;
    const int32_t top = board.BoardRect.top;
    return {left + column * s, top + row * s, left + (column + 1) * s, top + (row + 1) * s};
}

shared::Point cellPoint(const Board& board, int32_t row, int32_t column) {
    return {board.BoardRect.left + column * board.cellSize + 1, board.BoardRect.top + row * board.cellSize + 1};
}

SlideDirection SlideAtPoint(Board& board, shared::Point point) {
    const shared::Rect b = board.BlankRect;
    const shared::Rect& area = board.BoardRect;
    const int32_t s = board.cellSize;
    const int32_t x = point.x;
    const int32_t y = point.y;
    const int32_t br = board.blankRow;
    const int32_t bc = board.blankColumn;
    const PanelCode blankCode = cellAt(board, br, bc);
    auto result = SlideDirection::None;

    // Every comparison is strict: a point on an edge line of the empty cell
    // or on the board's outer edge moves nothing.
    if (b.left < x && x < b.right) {
        if (y < b.top && y > area.top && br != 0) {
            // n counts the panels to move. With 149-pixel cells and the empty cell's top at 314, y
            // = 200 gives 1 and y = 100 gives 2; a point on the line between, 165, counts for the
            // nearer panel.
            int32_t n = 1;
            while (n < br && y < b.top - n * s) ++n;
            // Copies outward from the empty cell, so each source is read before it is overwritten.
            // The first copy destroys the empty cell's code, which is why blankCode was saved.
            for (int32_t k = 0; k < n; ++k) cellAt(board, br - k, bc) = cellAt(board, br - k - 1, bc);
            board.blankRow = static_cast<int8_t>(br - n);
            result = SlideDirection::Up;
        } else if (y > b.bottom && y < area.bottom && br != board.rows - 1) {
            // The limit matters here: the board rectangle can reach a few pixels past the last
            // row, and a point there must not pull in cells from outside the board.
            const int32_t room = board.rows - 1 - br;
            int32_t n = 1;
            while (n < room && y > b.bottom + n * s) ++n;
            for (int32_t k = 0; k < n; ++k) cellAt(board, br + k, bc) = cellAt(board, br + k + 1, bc);
            board.blankRow = static_cast<int8_t>(br + n);
            result = SlideDirection::Down;
        }
    } else {
        if (!(b.top < y && y < b.bottom)) return SlideDirection::None;
        if (x < b.left && x > area.left && bc != 0) {
            int32_t n = 1;
            while (n < bc && x < b.left - n * s) ++n;
            for (int32_t k = 0; k < n; ++k) cellAt(board, br, bc - k) = cellAt(board, br, bc - k - 1);
            board.blankColumn = static_cast<int8_t>(bc - n);
            result = SlideDirection::Left;
        } else if (x > b.right && x < area.right && bc != board.columns - 1) {
            const int32_t room = board.columns - 1 - bc;
            int32_t n = 1;
            while (n < room && x > b.right + n * s) ++n;
            for (int32_t k = 0; k < n; ++k) cellAt(board, br, bc + k) = cellAt(board, br, bc + k + 1);
            board.blankColumn = static_cast<int8_t>(bc + n);
            result = SlideDirection::Right;
        }
    }

    // Closes the rotation at the far end of the run; when nothing moved, it rewrites the same code
    // in place.
    cellAt(board, board.blankRow, board.blankColumn) = blankCode;
    board.BlankRect = CellRect(board, board.blankRow, board.blankColumn);
    return result;
}

uint8_t ShuffleStep(Board& board, shared::Random& random, shared::Point& point) {
    int32_t x = board.blankColumn;
    int32_t y = board.blankRow;
    // The counter falls by one per move, so rows and columns alternate.
    if (board.ShuffleCounter & 1) {
        // Draws again on the empty cell's own column, which would use up a move without sliding
        // anything.
        do {
            x = static_cast<int32_t>(shared::NextRandom(random) % static_cast<uint32_t>(board.columns));
        } while (x == board.blankColumn);
    } else {
        do {
            y = static_cast<int32_t>(shared::NextRandom(random) % static_cast<uint32_t>(board.rows));
        } while (y == board.blankRow);
    }
    point = cellPoint(board, y, x);

    // A counter of 0 wraps to 255 here, which is how 0 comes to mean 256 moves.
    board.ShuffleCounter = static_cast<uint8_t>(board.ShuffleCounter - 1);
    if (board.ShuffleCounter != 0) return 0x80;
    board.ShuffleCounter = shuffleLength(board);
    return 0;
}

bool IsSolved(const Board& board) {
    for (int32_t i = 0; i < board.rows; ++i) {
        for (int32_t j = 0; j < board.columns; ++j) {
            // The empty cell needs no special case, as its code matches only at the bottom right.
            if (cellAt(board, i, j) != i * 16 + j) return false;
        }
    }
    return true;
}

}  // namespace puzzle
