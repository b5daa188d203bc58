#include "puzzle/solver.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace puzzle {
namespace {

// A board laid out row by row; the empty cell is wherever the code of the
// bottom-right home is.
Board boardFrom(int32_t rows, int32_t columns, const std::vector<int>& codes) {
    Board board;
    board.rows = rows;
    board.columns = columns;
    ResetBoard(board);
    const int blankCode = (rows - 1) * 16 + columns - 1;
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < columns; ++j) {
            const int code = codes[static_cast<size_t>(i * columns + j)];
            cellAt(board, i, j) = static_cast<PanelCode>(code);
            if (code == blankCode) {
                board.blankRow = static_cast<int8_t>(i);
                board.blankColumn = static_cast<int8_t>(j);
            }
        }
    }
    board.BlankRect = CellRect(board, board.blankRow, board.blankColumn);
    return board;
}

struct SolverRules : ::testing::Test {
    Solver solver;

    // One solver step followed by its click, as the play scene makes them.
    SlideDirection step(Board& board) {
        shared::Point p;
        EXPECT_EQ(SolverStep(solver, board, p), 0x40);
        return SlideAtPoint(board, p);
    }

    bool solve(Board& board, int cap) {
        for (int n = 0; n < cap; ++n) {
            shared::Point p;
            if (SolverStep(solver, board, p) == 0x20) return true;
            SlideAtPoint(board, p);
        }
        return false;
    }
};

std::vector<Cell> solvingOrder(int32_t rows, int32_t columns) {
    // Nothing home; each target found is put home in turn.
    Board board;
    board.rows = rows;
    board.columns = columns;
    ResetBoard(board);
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < columns; ++j) cellAt(board, i, j) = 0xEE;
    }
    std::vector<Cell> order;
    Cell target;
    while (FirstMisplaced(board, target) && order.size() < 300) {
        order.push_back(target);
        cellAt(board, target.row, target.column) = static_cast<PanelCode>(target.row * 16 + target.column);
    }
    return order;
}

TEST(SolverOrder, PeelsTheLongerSideFirst) {
    EXPECT_EQ(solvingOrder(3, 3),
              (std::vector<Cell>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {1, 1}, {1, 2}, {2, 1}}));
    EXPECT_EQ(solvingOrder(4, 6), (std::vector<Cell>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1},
                                                     {3, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 2}, {2, 2},
                                                     {3, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 3}, {3, 3}, {2, 4},
                                                     {2, 5}, {3, 4}}));
}

TEST(SolverFindPanel, LooksOnlyAtTheCellsInUse) {
    // Code 0 at the bottom right; the unused cells right of row 0 hold 0 too.
    const Board board = boardFrom(3, 3, {0x22, 0x01, 0x02, 0x10, 0x11, 0x12, 0x20, 0x21, 0x00});
    EXPECT_EQ(FindPanel(board, 0x00), (Cell{2, 2}));
    EXPECT_EQ(FindPanel(board, 0x22), (Cell{0, 0}));
}

TEST_F(SolverRules, ApproachEndsOnTheTargetWithoutAMove) {
    // Target (0, 0) is the empty cell.
    Board board = boardFrom(3, 3, {0x22, 0x01, 0x00, 0x10, 0x11, 0x12, 0x20, 0x21, 0x02});
    const Board before = board;
    shared::Point p;
    ASSERT_EQ(SolverStep(solver, board, p), 0x40);
    EXPECT_EQ(p, cellPoint(board, 0, 0));
    EXPECT_EQ(solver.SolverPhase, kSolverPush);
    EXPECT_EQ(SlideAtPoint(board, p), SlideDirection::None);
    EXPECT_EQ(board.cells, before.cells);

    // The push then pulls panel 0 one step home: two panels slide left.
    ASSERT_EQ(SolverStep(solver, board, p), 0x40);
    EXPECT_EQ(p, cellPoint(board, 0, 2));
    EXPECT_EQ(SlideAtPoint(board, p), SlideDirection::Right);
    EXPECT_EQ(cellAt(board, 0, 0), 0x01);
    EXPECT_EQ(cellAt(board, 0, 1), 0x00);
    EXPECT_EQ(cellAt(board, 0, 2), 0x22);
}

TEST_F(SolverRules, TheLastTwoCellsOfTheOrderTakeOneSlide) {
    Board board = boardFrom(3, 3, {0x00, 0x01, 0x02, 0x10, 0x11, 0x12, 0x20, 0x22, 0x21});
    solver.SolverPhase = kSolverApproach;
    EXPECT_EQ(step(board), SlideDirection::None);  // the target (2, 1) is the empty cell
    EXPECT_EQ(solver.SolverPhase, kSolverPush);
    EXPECT_EQ(step(board), SlideDirection::Right);
    EXPECT_TRUE(IsSolved(board));
    shared::Point p{-7, -7};
    EXPECT_EQ(SolverStep(solver, board, p), 0x20);
    EXPECT_EQ(p, (shared::Point{-7, -7}));
}

TEST_F(SolverRules, AFreshShuffleTargetsTheTopLeftCell) {
    Board board = boardFrom(4, 4, {0x33, 0x01, 0x02, 0x03, 0x10, 0x11, 0x12, 0x13,
                                   0x20, 0x21, 0x22, 0x23, 0x30, 0x31, 0x32, 0x00});
    Cell target;
    ASSERT_TRUE(FirstMisplaced(board, target));
    EXPECT_EQ(target, (Cell{0, 0}));
    // The empty cell already sits on it.
    EXPECT_EQ(ApproachMove(board, target, FindPanel(board, 0)), (Cell{0, 0}));
}

// The neighbour look-ups of the last rows compare with K + 16 as a plain
// number: for a target in row 15 it names no panel, so the unused cells
// past the board (which hold 0) must not match it.
TEST_F(SolverRules, TheBottomRowOfASixteenRowBoardIsFinished) {
    std::vector<int> codes;
    for (int i = 0; i < 14; ++i) {
        for (int j = 0; j < 3; ++j) codes.push_back(i * 16 + j);
    }
    codes.insert(codes.end(), {0xE0, 0xE1, 0xF2, 0xF1, 0xE2, 0xF0});
    Board board = boardFrom(16, 3, codes);
    solver.SolverPhase = kSolverPush;
    shared::Point p;
    ASSERT_EQ(SolverStep(solver, board, p), 0x40);
    EXPECT_EQ(p, cellPoint(board, 15, 2));  // onto the panel, not past the board
    EXPECT_EQ(solver.SolverPhase, kSolverApproach);
    EXPECT_TRUE(solve(board, 1000));
}

// The corner rules on the smallest board, from every arrangement the slides
// can reach and in both phases.
TEST_F(SolverRules, EveryThreeByThreeArrangementIsSolved) {
    using Arrangement = std::array<PanelCode, 9>;
    auto rank = [](const Arrangement& a) {
        size_t r = 0;
        for (size_t k = 0; k < 9; ++k) {
            size_t smaller = 0;
            for (size_t m = k + 1; m < 9; ++m) smaller += a[m] < a[k];
            r = r * (9 - k) + smaller;
        }
        return r;
    };
    Board board;
    ResetBoard(board);
    auto load = [&board](const Arrangement& a) {
        for (int32_t k = 0; k < 9; ++k) {
            cellAt(board, k / 3, k % 3) = a[static_cast<size_t>(k)];
            if (a[static_cast<size_t>(k)] == 0x22) {
                board.blankRow = static_cast<int8_t>(k / 3);
                board.blankColumn = static_cast<int8_t>(k % 3);
            }
        }
        board.BlankRect = CellRect(board, board.blankRow, board.blankColumn);
    };
    auto store = [&board] {
        Arrangement a;
        for (int32_t k = 0; k < 9; ++k) a[static_cast<size_t>(k)] = cellAt(board, k / 3, k % 3);
        return a;
    };

    // The solver is a function of the board and its phase, so a run may stop
    // at any state from which an earlier run was seen to finish.
    std::vector<uint8_t> finishes(362880 * 2, 0);
    auto solvesFrom = [&](const Arrangement& start, uint8_t phase) {
        load(start);
        solver.SolverPhase = phase;
        std::vector<size_t> path;
        for (int n = 0; n < 400; ++n) {
            const size_t state = rank(store()) * 2 + solver.SolverPhase;
            if (finishes[state]) break;
            path.push_back(state);
            shared::Point p;
            if (SolverStep(solver, board, p) == 0x20) {
                if (!IsSolved(board)) return false;
                break;
            }
            SlideAtPoint(board, p);
            if (n == 399) return false;
        }
        for (size_t state : path) finishes[state] = 1;
        return true;
    };

    // Every arrangement reachable from the solved board, one panel at a time.
    std::vector<uint8_t> seen(362880, 0);
    std::vector<Arrangement> queue{store()};
    seen[rank(queue[0])] = 1;
    int failures = 0;
    for (size_t head = 0; head < queue.size(); ++head) {
        const Arrangement current = queue[head];
        for (uint8_t phase : {kSolverApproach, kSolverPush}) {
            if (!solvesFrom(current, phase) && ++failures <= 3) {
                ADD_FAILURE() << "arrangement " << head << " phase " << int(phase);
            }
        }
        load(current);
        const int32_t br = board.blankRow, bc = board.blankColumn;
        const Cell neighbours[] = {{br - 1, bc}, {br + 1, bc}, {br, bc - 1}, {br, bc + 1}};
        for (const Cell& n : neighbours) {
            if (n.row < 0 || n.row > 2 || n.column < 0 || n.column > 2) continue;
            load(current);
            SlideAtPoint(board, cellPoint(board, n.row, n.column));
            const Arrangement next = store();
            const size_t r = rank(next);
            if (seen[r]) continue;
            seen[r] = 1;
            queue.push_back(next);
        }
    }
    EXPECT_EQ(queue.size(), 181440u);
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace puzzle
