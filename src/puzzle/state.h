// The puzzle's state: the pure model (board, solver, clock) and the state
// of the set-up, play and clear scenes, which add their own structs here and
// one member each to Play.
#pragma once

#include <cstdint>

#include "puzzle/board.h"
#include "puzzle/clock.h"
#include "puzzle/solver.h"
#include "shared/geometry.h"

namespace puzzle {

// GAMESELECT, the set-up scene. The list panel reset sets the crop frame
// and the counts at every entry.
struct GameSelectState {
    // Low nibble columns - 3, high nibble rows - 3.
    uint8_t PieceCounts = 0;
    // Screen coordinates over the preview; its long side is always 176.
    shared::Rect CropFrame{351, 64, 527, 240};
    // Bit 0 frame mode, bit 1 up button held, bit 2 down button held.
    uint32_t SelectModeBits = 0;
    shared::Point DragAnchor;
    // Connector animation: bit 7 the direction, bits 0 to 6 the phase.
    uint8_t connectorPhase = 0;
    // Frames the pointer has stood still, and where it stood.
    uint8_t HintDwell = 0;
    shared::Point dwellPointer;
};

struct Play {
    Board board;
    Solver solver;
    GameClock gameClock;
    // Set up by the set-up scene for the next game: the part of the fitted
    // picture the board shows, and its decoration (0 silver line, 1 gold
    // tubes, 2 green capsules, 3 none), which survives between visits.
    shared::Rect SourceRegion;
    uint8_t FrameStyle = 0;
    GameSelectState gameSelect;
};

}  // namespace puzzle
