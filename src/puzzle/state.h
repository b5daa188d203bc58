// The puzzle's state: the pure model (board, solver, clock) and the state
// of the set-up, play and clear scenes, which add their own structs here and
// one member each to Play.
#pragma once

#include "puzzle/board.h"
#include "puzzle/clock.h"
#include "puzzle/solver.h"

namespace puzzle {

struct Play {
    Board board;
    Solver solver;
    GameClock gameClock;
};

}  // namespace puzzle
