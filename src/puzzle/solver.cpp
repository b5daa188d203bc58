#include "puzzle/solver.h"

namespace puzzle {

namespace {

// The corner rules peek up to two cells past the board, where the array
// holds 0. The code is widened to int on purpose: the rules compare it with
// K + 16 and K - 1, which for a target in row 15 or column 0 name no panel
// at all, and wrapped to 8 bits they would match an unused cell or (0, 0).
int codeAt(const Board& board, int32_t row, int32_t column) {
    if (row < 0 || row >= kCellStride || column < 0 || column >= kCellStride) return 0;
    return cellAt(board, row, column);
}

}  // namespace

bool FirstMisplaced(const Board& board, Cell& target) {
    const int32_t rows = board.rows;
    const int32_t columns = board.columns;
    int32_t doneRows = 0, doneColumns = 0;
    int32_t i = 0, j = 0;
    if (cellAt(board, 0, 0) != 0) {
        target = {0, 0};
        return true;
    }
    for (;;) {
        if (columns - doneColumns > rows - doneRows) {
            if (++i == rows) {
                ++doneColumns;
                i = doneRows;
                j = doneColumns;
            }
        } else {
            if (++j == columns) {
                ++doneRows;
                i = doneRows;
                j = doneColumns;
            }
        }
        // Every earlier cell is home, so the empty cell is home too.
        if (i == rows - 1 && j == columns - 1) return false;
        if (cellAt(board, i, j) != i * 16 + j) {
            target = {i, j};
            return true;
        }
    }
}

Cell FindPanel(const Board& board, PanelCode code) {
    // Only the cells in use: the unused rest holds 0, the code of (0, 0).
    for (int32_t i = 0; i < board.rows; ++i) {
        for (int32_t j = 0; j < board.columns; ++j) {
            if (cellAt(board, i, j) == code) return {i, j};
        }
    }
    // Slides only permute the codes, so this is never reached; clicking the
    // empty cell moves nothing.
    return {board.blankRow, board.blankColumn};
}

Cell ApproachMove(const Board& board, Cell target, Cell panel) {
    const int32_t tr = target.row, tc = target.column;
    const int32_t pr = panel.row, pc = panel.column;
    const int32_t br = board.blankRow, bc = board.blankColumn;
    const int32_t rows = board.rows, columns = board.columns;

    if (br > tr) {
        if (bc > tc) {
            if (pc == tc || pr == br) return {tr, bc};
            return {br, tc};
        }
        if (bc == tc) {
            // The panel sits between the empty cell and the target: go round it.
            if (tr < pr && pr < br && pc == bc) {
                if (bc + 1 < columns) return {br, bc + 1};
                if (pr != tr + 1) return {br, bc - 1};
            }
            return {tr, tc};
        }
        if (pr <= tr || pr > br) return {br, tc};
        if (pc == tc && pr != br && tc + 1 < columns) return {br, tc + 1};
        if (pc != tc && pr != br) return {br, tc};
        if (pr != tr + 1) return {tr + 1, bc};
        if (pr == br) return {br + 1, bc};
        return {br, tc};
    }

    if (br == tr) {
        if (bc > tc && pr == br && pc < bc) {
            if (tr + 1 < rows) return {br + 1, bc};
            if (pc != tc + 1) return {br - 1, bc};
        }
        return {tr, tc};
    }

    // Above the target's row the empty cell is never left of its column:
    // those cells are finished, and the empty cell in a finished cell would
    // itself be the first misplaced one.
    if (bc <= tc) return {tr, bc};
    if (pr <= br || pr > tr || pc > bc) return {tr, bc};
    if (pc == bc && pr != tr && bc + 1 < columns) return {br, bc + 1};
    if (pc != bc && pr != tr) return {tr, bc};
    if (pc != tc + 1) return {br, tc + 1};
    if (pc == bc) return {br, bc + 1};
    if (bc + 1 >= columns) return {tr, bc};
    if (tr + 1 < rows) return {tr + 1, bc};
    return {tr, bc};
}

Cell PushMove(const Board& board, Cell panel, bool& ends) {
    const int32_t pr = panel.row, pc = panel.column;
    const int32_t br = board.blankRow, bc = board.blankColumn;
    const int k = cellAt(board, pr, pc);

    Cell cell;
    if (bc == pc || br == pr) {
        cell = panel;
    } else if (br > pr) {
        cell = {br, pc};
    } else {
        cell = {pr, bc};
    }

    // In the last two columns and rows a panel cannot be placed without
    // first turning it about its neighbour in the order (k + 1 to its right,
    // k + 16 below it).
    if (bc + 2 >= board.columns) {
        if (bc == pc && pr == br + 2 && codeAt(board, br, bc - 1) == k - 1 && bc == board.columns - 1) {
            cell = {br, bc - 1};
        } else if (pc == bc + 1 && pr == br && codeAt(board, br + 2, bc + 1) == k + 1) {
            cell = {br + 1, bc};
        } else if (pc == bc + 1 && pr == br - 1 && codeAt(board, br + 1, bc + 1) == k + 1) {
            cell = {br, bc + 1};
        } else if (bc == pc && pr == br - 1 && codeAt(board, br + 1, bc) == k + 1 && bc == board.columns - 1) {
            ends = true;
            return {br + 1, bc};
        }
    }
    if (br + 2 >= board.rows) {
        if (pc == bc + 2 && pr == br && codeAt(board, br - 1, bc) == k - 16 && br == board.rows - 1) {
            cell = {br - 1, bc};
        } else if (pc == bc && pr == br + 1 && codeAt(board, br + 1, bc + 2) == k + 16) {
            cell = {br, bc + 1};
        } else if (pc == bc - 1 && pr == br + 1 && codeAt(board, br + 1, bc + 1) == k + 16) {
            cell = {br + 1, bc};
        } else if (pc == bc - 1 && pr == br && codeAt(board, br, bc + 1) == k + 16 && br == board.rows - 1) {
            ends = true;
            return {br, bc + 1};
        }
    }
    ends = cell == panel;
    return cell;
}

uint8_t SolverStep(Solver& solver, const Board& board, shared::Point& point) {
    Cell target;
    if (!FirstMisplaced(board, target)) return 0x20;
    const Cell panel = FindPanel(board, static_cast<PanelCode>(target.row * 16 + target.column));

    Cell cell;
    if (solver.SolverPhase == kSolverApproach) {
        cell = ApproachMove(board, target, panel);
        if (cell == target) solver.SolverPhase = kSolverPush;
    } else {
        bool ends = false;
        cell = PushMove(board, panel, ends);
        if (ends) solver.SolverPhase = kSolverApproach;
    }
    point = cellPoint(board, cell.row, cell.column);
    return 0x40;
}

}  // namespace puzzle
