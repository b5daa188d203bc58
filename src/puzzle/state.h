// The puzzle's state: the pure model (board, solver, clock) and the state
// of the set-up, play and clear scenes, which add their own structs here and
// one member each to Play.
#pragma once

#include <cstdint>

#include "puzzle/board.h"
#include "puzzle/clock.h"
#include "puzzle/solver.h"

namespace puzzle {

struct Play {
    Board board;
    Solver solver;
    GameClock gameClock;
    // Set up by the set-up scene for the next game: the part of the fitted
    // picture the board shows, and its decoration (0 silver line, 1 gold
    // tubes, 2 green capsules, 3 none), which survives between visits.
    shared::Rect SourceRegion;
    uint8_t FrameStyle = 0;
};

}  // namespace puzzle
