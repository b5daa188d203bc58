// The puzzle's state: the pure model (board, solver, clock) and the state
// of the set-up, play and clear scenes, which add their own structs here and
// one member each to Play.
#pragma once

#include <cstdint>
#include <string>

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
    // Frames left of the balloon that says why start did nothing, where the
    // pointer pressed it, and whether the list was empty (else the picture
    // was missing).
    uint8_t refusalFrames = 0;
    shared::Point refusalAt;
    bool refusedEmpty = false;
};

// The slide animation of the board view: the strip of cells that moved and
// how far its panels still have to travel.
struct BoardViewState {
    int32_t SlideOffset = 0;
    shared::Rect StripRect;
    // The WorkSurface already shows the result of the slide being animated.
    uint32_t StripComposed = 0;
};

// The play scene. GameState holds the phase in its high nibble and the
// direction of a slide still animating in its low nibble; every way out of
// the scene leaves it at shuffling, ready for the next game.
struct GameMainState {
    uint8_t GameState = 0x80;
    // Column (x) and row (y) of the empty cell before the latest slide.
    shared::Point PreviousBlank;
    uint8_t AutoSolveUsed = 0;
    std::string PictureName;
    BoardViewState view;
};

// GAMECLEAR: the picture's file name as the clear found it.
struct GameClearState {
    std::string PictureName;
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
    GameMainState main;
    GameClearState clear;
};

}  // namespace puzzle
