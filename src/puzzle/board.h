// The sliding-panel board: the cell array with its panel codes, the board's
// place on the screen, the slide a point makes, the random shuffle and the
// solved test. Plain integer logic with no output of its own: whoever
// slides plays the click on the direction SlideAtPoint reports.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "shared/geometry.h"
#include "shared/random.h"

namespace puzzle {

// Cells are addressed row * kCellStride + column; only rows x columns of
// them are used and the rest stay 0, which the solver's corner look-ups
// rely on when they peek past the board's edge.
inline constexpr int32_t kCellStride = 100;
inline constexpr int32_t kMinCount = 3;
inline constexpr int32_t kMaxCount = 16;

// A panel's code is its home cell: home row * 16 + home column. The empty
// cell carries the code of the bottom-right home.
using PanelCode = uint8_t;

// The way the empty cell moved; the play scene keeps it in the low nibble
// of its state byte while the slide animates.
enum class SlideDirection : uint8_t { None = 0, Up = 1, Left = 2, Down = 4, Right = 8 };

struct Board {
    std::array<PanelCode, kCellStride * kCellStride> cells{};
    int32_t rows = kMinCount;
    int32_t columns = kMinCount;
    int8_t blankRow = 0;
    int8_t blankColumn = 0;
    uint8_t maxCount = 0;
    int32_t cellSize = 0;
    shared::Rect BoardRect;
    shared::Rect BlankRect;
    // Random moves still to make; 0 stands for 256.
    uint8_t ShuffleCounter = 0;
};

inline PanelCode& cellAt(Board& board, int32_t row, int32_t column) {
    return board.cells[static_cast<std::size_t>(row * kCellStride + column)];
}
inline PanelCode cellAt(const Board& board, int32_t row, int32_t column) {
    return board.cells[static_cast<std::size_t>(row * kCellStride + column)];
}

// Starts a game on board.rows x board.columns: the solved picture with the
// empty cell at the bottom right, the geometry and the shuffle length.
void ResetBoard(Board& board);

// Right and bottom exclusive.
shared::Rect CellRect(const Board& board, int32_t row, int32_t column);

// One pixel inside the cell's top-left corner: where the shuffle and the
// solver click, clear of every grid line.
shared::Point cellPoint(const Board& board, int32_t row, int32_t column);

// Rotates the run of cells from the empty cell to the cell under the point
// by one, as a player's click does. None when nothing moved.
SlideDirection SlideAtPoint(Board& board, shared::Point point);

// Picks the next random move of the shuffle and gives the point to click
// for it. Returns 0x80 while moves remain and 0 for the last one, after
// re-arming the counter so that a reshuffle is as long as the first.
uint8_t ShuffleStep(Board& board, shared::Random& random, shared::Point& point);

// Every panel and the empty cell are home.
bool IsSolved(const Board& board);

}  // namespace puzzle
