// The solver's cost on the largest board: one step must leave the frame
// nearly untouched, and a whole solve from a full shuffle must fit in one
// frame of computing.
#include <benchmark/benchmark.h>

#include <vector>

#include "puzzle/board.h"
#include "puzzle/solver.h"

namespace {

struct Play {
    shared::Random random;
    puzzle::Board board;
    puzzle::Solver solver;

    explicit Play(uint32_t seed) {
        shared::SeedRandom(random, seed);
        board.rows = 16;
        board.columns = 16;
        puzzle::ResetBoard(board);
    }

    void shuffle() {
        for (;;) {
            shared::Point p;
            const uint8_t more = puzzle::ShuffleStep(board, random, p);
            puzzle::SlideAtPoint(board, p);
            if (more == 0) return;
        }
    }

    // Returns the slides made.
    int64_t solve() {
        int64_t slides = 0;
        for (;;) {
            shared::Point p;
            if (puzzle::SolverStep(solver, board, p) == 0x20) return slides;
            slides += puzzle::SlideAtPoint(board, p) != puzzle::SlideDirection::None;
        }
    }
};

// The boards one solve passes through, with the phase each step met.
struct Snapshot {
    puzzle::Board board;
    puzzle::Solver solver;
};

std::vector<Snapshot> solveSnapshots() {
    Play play(2024);
    play.shuffle();
    std::vector<Snapshot> all;
    for (;;) {
        all.push_back({play.board, play.solver});
        shared::Point p;
        if (puzzle::SolverStep(play.solver, play.board, p) == 0x20) break;
        puzzle::SlideAtPoint(play.board, p);
    }
    // Every 16th keeps early, middle and late boards in their proportions
    // without holding thousands of 10 kB copies.
    std::vector<Snapshot> some;
    for (size_t k = 0; k < all.size(); k += 16) some.push_back(all[k]);
    return some;
}

void BM_SolverStep16x16(benchmark::State& state) {
    const std::vector<Snapshot> snapshots = solveSnapshots();
    size_t k = 0;
    for (auto _ : state) {
        const Snapshot& s = snapshots[k];
        puzzle::Solver solver = s.solver;
        shared::Point p;
        benchmark::DoNotOptimize(puzzle::SolverStep(solver, s.board, p));
        benchmark::DoNotOptimize(p);
        if (++k == snapshots.size()) k = 0;
    }
}
BENCHMARK(BM_SolverStep16x16)->Repetitions(5)->ReportAggregatesOnly(true);

// A full-length slide back and forth along the bottom row: the most a click
// can move.
void BM_SlideAtPoint16x16(benchmark::State& state) {
    Play play(1);
    const shared::Point ends[2] = {puzzle::cellPoint(play.board, 15, 0), puzzle::cellPoint(play.board, 15, 15)};
    int side = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(puzzle::SlideAtPoint(play.board, ends[side]));
        side ^= 1;
    }
}
BENCHMARK(BM_SlideAtPoint16x16)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WholeSolve16x16(benchmark::State& state) {
    uint32_t seed = 1;
    int64_t slides = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Play play(seed++);
        play.shuffle();
        state.ResumeTiming();
        slides += play.solve();
    }
    state.counters["slides"] = benchmark::Counter(static_cast<double>(slides), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeSolve16x16)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
