// The automatic solver: not a search but a fixed set of rules that looks at
// the board afresh on every call and names one cell to click, exactly as a
// player would, so the play scene animates its moves like any other slide.
#pragma once

#include <cstdint>

#include "puzzle/board.h"

namespace puzzle {

// The solver's phase byte: in the approach phase the empty cell walks to
// the target cell; in the push phase it steps onto the panel, pulling the
// panel one cell towards its home.
inline constexpr uint8_t kSolverApproach = 1;
inline constexpr uint8_t kSolverPush = 0;

// The phase is the solver's only memory; a new game sets it to approach,
// and a reshuffle or a restart of the solver keeps it.
struct Solver {
    uint8_t SolverPhase = kSolverApproach;
};

struct Cell {
    int32_t row = 0, column = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Returns 0x40 with the point to pass to SlideAtPoint, or 0x20 (no point)
// when the board is solved. The point may lie in the empty cell itself; that
// click moves nothing and only the phase has changed.
uint8_t SolverStep(Solver& solver, const Board& board, shared::Point& point);

// The parts of one step.

// The first cell of the solving order that does not hold its own panel;
// false when the board is solved. The order peels the board from the top
// and the left, always shortening the longer side of what is left.
bool FirstMisplaced(const Board& board, Cell& target);
// The first used cell, rows from the top and each row from the left, that
// holds the code.
Cell FindPanel(const Board& board, PanelCode code);
// The approach phase's cell for target T with its panel at P; the phase
// ends when this is T.
Cell ApproachMove(const Board& board, Cell target, Cell panel);
// The push phase's cell for the target's panel at P; ends says whether the
// push phase is over.
Cell PushMove(const Board& board, Cell panel, bool& ends);

}  // namespace puzzle
