// The solver against every board size, from the starts the game produces.
#include <gtest/gtest.h>

#include "puzzle/board.h"
#include "puzzle/solver.h"

namespace puzzle {
namespace {

struct SolverSweep : ::testing::Test {
    shared::Random random;
    Board board;
    Solver solver;

    void newGame(int32_t rows, int32_t columns, uint32_t seed) {
        shared::SeedRandom(random, seed);
        board.rows = rows;
        board.columns = columns;
        ResetBoard(board);
        solver.SolverPhase = kSolverApproach;
    }

    // As the play scene shuffles: one step and its slide until the step
    // reports the last move.
    void shuffle() {
        for (;;) {
            shared::Point p;
            const uint8_t more = ShuffleStep(board, random, p);
            ASSERT_NE(SlideAtPoint(board, p), SlideDirection::None);
            if (more == 0) return;
        }
    }

    // Clicks anywhere in the empty cell's row or column, grid lines and
    // refused points included.
    void playerSlides(int count) {
        const int32_t s = board.cellSize;
        for (int n = 0; n < count; ++n) {
            const auto pick = [this](int32_t range) {
                return static_cast<int32_t>(shared::NextRandom(random) % static_cast<uint32_t>(range));
            };
            shared::Point p;
            if (pick(2) == 0) {
                p = {board.BlankRect.left + pick(s), board.BoardRect.top + pick(board.rows * s)};
            } else {
                p = {board.BoardRect.left + pick(board.columns * s), board.BlankRect.top + pick(s)};
            }
            SlideAtPoint(board, p);
        }
    }

    // Slides made, or -1 if the step cap was reached.
    int solve() {
        int slides = 0;
        for (int n = 0; n < 100000; ++n) {
            shared::Point p;
            if (SolverStep(solver, board, p) == 0x20) return IsSolved(board) ? slides : -1;
            if (SlideAtPoint(board, p) != SlideDirection::None) ++slides;
        }
        return -1;
    }
};

TEST_F(SolverSweep, EveryBoardSizeIsSolvedFromTheGamesOwnShuffle) {
    for (int32_t rows = 3; rows <= 16; ++rows) {
        for (int32_t columns = 3; columns <= 16; ++columns) {
            for (uint32_t seed : {1u, 77u, 4242u, 60001u, 123456789u}) {
                newGame(rows, columns, seed);
                shuffle();
                EXPECT_GE(solve(), 0) << rows << "x" << columns << " seed " << seed;
            }
        }
    }
}

TEST_F(SolverSweep, EveryBoardSizeIsSolvedAfterThePlayersSlides) {
    for (int32_t rows = 3; rows <= 16; ++rows) {
        for (int32_t columns = 3; columns <= 16; ++columns) {
            for (uint32_t seed : {5u, 901u, 31337u}) {
                newGame(rows, columns, seed);
                shuffle();
                playerSlides(300);
                EXPECT_GE(solve(), 0) << rows << "x" << columns << " seed " << seed;
            }
        }
    }
}

// A reshuffle while the solver is in its push phase leaves the phase so.
TEST_F(SolverSweep, EveryBoardSizeIsSolvedWhenTheSolverStartsInThePushPhase) {
    for (int32_t rows = 3; rows <= 16; ++rows) {
        for (int32_t columns = 3; columns <= 16; ++columns) {
            for (uint32_t seed : {9u, 3131u, 86400u}) {
                newGame(rows, columns, seed);
                shuffle();
                solver.SolverPhase = kSolverPush;
                EXPECT_GE(solve(), 0) << rows << "x" << columns << " seed " << seed;
            }
        }
    }
}

// A reshuffle in the middle of a solve: the board is mixed on from where the
// solver left it, and the solver starts again with whatever phase it had.
TEST_F(SolverSweep, ASolveInterruptedByAReshuffleIsFinished) {
    for (int32_t n = 3; n <= 16; ++n) {
        for (int stop = 1; stop <= 40; stop += 13) {
            newGame(n, 19 - n, static_cast<uint32_t>(n * 100 + stop));
            shuffle();
            for (int k = 0; k < stop * n; ++k) {
                shared::Point p;
                if (SolverStep(solver, board, p) == 0x20) break;
                SlideAtPoint(board, p);
            }
            shuffle();
            EXPECT_GE(solve(), 0) << n << "x" << 19 - n << " stop " << stop;
        }
    }
}

}  // namespace
}  // namespace puzzle
