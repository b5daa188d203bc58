// The most expensive frame of every transition effect, on the window's
// 32-bit surfaces (twice the bytes of full screen). Each iteration runs one
// whole change; a frame's cost is its cheapest over the iterations, so a
// preempted frame does not count, and the worst of those is reported as a
// share of the 16.7 ms frame budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "scene/transition.h"

namespace {

using platform::PixelFormat;
using platform::Surface;

Surface Picture(uint32_t seed) {
    Surface s(640, 480, PixelFormat::Xrgb8888);
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x) s.SetPixel(x, y, (static_cast<uint32_t>(x * 7 + y * 13) ^ seed) & 0xFFFFFF);
    return s;
}

template <typename FrameFn>
void WorstFrame(benchmark::State& state, FrameFn frame) {
    std::vector<double> cheapest;
    for (auto _ : state) {
        for (size_t i = 0;; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const int done = frame();
            const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
            if (i == cheapest.size()) cheapest.push_back(spent.count());
            cheapest[i] = std::min(cheapest[i], spent.count());
            if (done != 0 || i > 2000) break;
        }
        benchmark::ClobberMemory();
    }
    const double worst = cheapest.empty() ? 0.0 : *std::max_element(cheapest.begin(), cheapest.end());
    state.counters["frames"] = static_cast<double>(cheapest.size());
    state.counters["worst_frame_us"] = worst;
    state.counters["worst_frame_budget_percent"] = worst / (1e6 / 60.0) * 100.0;
}

void Effect(benchmark::State& state) {
    const auto number = static_cast<uint8_t>(state.range(0));
    const auto param = static_cast<int32_t>(state.range(1));
    const Surface from = Picture(0x123456), to = Picture(0xABCDEF);
    Surface screen(640, 480, PixelFormat::Xrgb8888);
    scene::Transitions transitions;
    shared::Random random;
    transitions.TransitionParam = param;
    WorstFrame(state, [&] {
        const int done = scene::RunTransition(transitions, random, 1000, screen, &from, &to, number);
        // Every change of the benchmark uses the same parameter.
        transitions.TransitionParam = param;
        return done;
    });
}

void ClearSceneBlocks(benchmark::State& state) {
    const Surface from = Picture(0x123456), to = Picture(0xABCDEF);
    Surface screen(640, 480, PixelFormat::Xrgb8888);
    scene::Transitions transitions;
    // As the change into the clear scene draws it: the background, the
    // blocks, and the background again at the end.
    WorstFrame(state, [&] {
        screen.BltFast(0, 0, to, nullptr, false);
        const int done = scene::FallingBlocksTransition(transitions, screen, &from, 48, 48, 1, 2);
        if (done != 0) screen.BltFast(0, 0, to, nullptr, false);
        return done;
    });
}

void ArgsForEveryEffect(benchmark::internal::Benchmark* b) {
    // The smallest parameter gives the most bands and the smallest falling
    // blocks; the largest the most blinds; 11 the 64-pixel tiles.
    for (int number = 1; number <= 17; ++number)
        for (int param : {1, 11, 20}) b->Args({number, param});
}

BENCHMARK(Effect)->Apply(ArgsForEveryEffect)->Unit(benchmark::kMillisecond);
BENCHMARK(ClearSceneBlocks)->Unit(benchmark::kMillisecond);

}  // namespace
