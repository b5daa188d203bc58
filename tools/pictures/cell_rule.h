// What makes a picture a good puzzle at every board size: cut the picture
// fitted to 640 x 480 into 16 x 16 cells; every cell must hold some detail
// (a luminance standard deviation of at least 10) and must not look like
// any of its eight neighbours (their mean colours at least 6 apart in some
// channel). Plain C++, shared by the generator and the test that loads the
// shipped pictures through the game.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace cell_rule {

inline constexpr int kCell = 16;
inline constexpr double kMinDeviation = 10;
inline constexpr double kMinDifference = 6;

struct Cell {
    double mean[3] = {0, 0, 0};  // red, green, blue
    double deviation = 0;        // of the luminance
};

struct Measure {
    int columns = 0, rows = 0;
    std::vector<Cell> cells;  // row by row
    const Cell& at(int cx, int cy) const { return cells[static_cast<size_t>(cy) * columns + cx]; }
};

// The largest difference of one channel between the mean colours.
inline double Difference(const Cell& a, const Cell& b) {
    double d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a.mean[c] - b.mean[c]));
    return d;
}

// rgb(x, y, out) fills out[0..2] with the pixel's red, green and blue.
inline Measure MeasureCells(int width, int height, const std::function<void(int, int, uint8_t*)>& rgb) {
    Measure m;
    m.columns = width / kCell;
    m.rows = height / kCell;
    m.cells.resize(static_cast<size_t>(m.columns) * m.rows);
    for (int cy = 0; cy < m.rows; ++cy) {
        for (int cx = 0; cx < m.columns; ++cx) {
            double sum[3] = {0, 0, 0}, luma = 0, luma2 = 0;
            for (int y = cy * kCell; y < (cy + 1) * kCell; ++y) {
                for (int x = cx * kCell; x < (cx + 1) * kCell; ++x) {
                    uint8_t p[3];
                    rgb(x, y, p);
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                    const double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
                    luma += l;
                    luma2 += l * l;
                }
            }
            constexpr double n = kCell * kCell;
            Cell& cell = m.cells[static_cast<size_t>(cy) * m.columns + cx];
            for (int c = 0; c < 3; ++c) cell.mean[c] = sum[c] / n;
            cell.deviation = std::sqrt(std::max(0.0, luma2 / n - (luma / n) * (luma / n)));
        }
    }
    return m;
}

struct Failure {
    int cx, cy;
    int nx = -1, ny = -1;  // the neighbour it looks like; -1 when the cell itself is too plain
    double value;
};

// Every cell under minDeviation, and every pair of neighbours (once each)
// closer than minDifference.
inline std::vector<Failure> Failures(const Measure& m, double minDeviation = kMinDeviation,
                                     double minDifference = kMinDifference) {
    std::vector<Failure> out;
    for (int cy = 0; cy < m.rows; ++cy) {
        for (int cx = 0; cx < m.columns; ++cx) {
            const Cell& cell = m.at(cx, cy);
            if (cell.deviation < minDeviation) out.push_back({cx, cy, -1, -1, cell.deviation});
            // Right, and the three below: each of the eight neighbours is met once.
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 1}, std::pair{0, 1}, std::pair{1, 1}}) {
                const int nx = cx + dx, ny = cy + dy;
                if (nx < 0 || nx >= m.columns || ny >= m.rows) continue;
                const double d = Difference(cell, m.at(nx, ny));
                if (d < minDifference) out.push_back({cx, cy, nx, ny, d});
            }
        }
    }
    return out;
}

}  // namespace cell_rule
