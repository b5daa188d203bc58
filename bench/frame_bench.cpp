// The wash over a whole screen against a plain copy of the same bytes, and
// one whole headless frame of dispatch, pointer sprite and present.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/frame_loop.h"
#include "app/window.h"
#include "game/game.h"
#include "gfx/draw.h"
#include "platform/headless/headless_frontend.h"

namespace {

void CopySurfaceBytes(benchmark::State& state, platform::PixelFormat format) {
    platform::Surface s(640, 480, format);
    std::vector<uint8_t> copy(static_cast<size_t>(s.Pitch()) * 480);
    for (auto _ : state) {
        std::memcpy(copy.data(), s.Row(0), copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(copy.size()));
}

void BlendWholeSurface(benchmark::State& state, platform::PixelFormat format) {
    platform::Surface s(640, 480, format);
    gfx::FillSurfaceRect(s, nullptr, 0x808080);
    shared::Trace trace;
    trace.echo = false;
    for (auto _ : state) {
        gfx::BlendRect(s, nullptr, 0x64FF64, 128, trace);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * s.Pitch() * 480);
}

BENCHMARK_CAPTURE(CopySurfaceBytes, rgb565, platform::PixelFormat::Rgb565);
BENCHMARK_CAPTURE(BlendWholeSurface, rgb565, platform::PixelFormat::Rgb565);
BENCHMARK_CAPTURE(CopySurfaceBytes, xrgb8888, platform::PixelFormat::Xrgb8888);
BENCHMARK_CAPTURE(BlendWholeSurface, xrgb8888, platform::PixelFormat::Xrgb8888);

// A frame on a scene that only shows its background: what the frame loop
// itself costs before any scene draws.
void HeadlessFrame(benchmark::State& state) {
    // No sound device: the frame is what is measured.
    setenv("SDL_AUDIODRIVER", "none", 0);
    platform::HeadlessFrontEnd fe;
    game::Game game(fe);
    game.trace.echo = false;
    if (!app::StartUp(game)) {
        state.SkipWithError("start-up failed");
        return;
    }
    platform::WindowEvent e;
    while (fe.PollEvent(e)) app::HandleWindowEvent(game, e);
    app::RunFrame(game, 1);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        fe.Advance(17);  // a late frame never sleeps, even virtually
        app::RunFrame(game, 1);
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    // The share of the 16.7 ms budget one frame takes.
    state.counters["budget_percent"] = spent.count() / static_cast<double>(state.iterations()) / (1000.0 / 60.0) * 100.0;
}
BENCHMARK(HeadlessFrame);

}  // namespace
