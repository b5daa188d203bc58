// A hint balloon is drawn on most frames; it must stay a small part of the
// 16.7 ms frame.
#include <benchmark/benchmark.h>

#include "gfx/balloon.h"
#include "gfx/draw.h"
#include "gfx/text.h"

namespace {

using platform::PixelFormat;

void BalloonTwoLines(benchmark::State& state, PixelFormat format) {
    gfx::Text text;
    platform::Surface back(640, 480, format);
    gfx::FillSurfaceRect(back, nullptr, 0x404040);
    for (auto _ : state) {
        gfx::DrawMessageBalloon(text, back, 320, 300, gfx::BalloonSize(10, 2), gfx::kBalloonAbove,
                                "ゲームを始めます。　その絵でいいですか？");
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BalloonTwoLines, Rgb565, PixelFormat::Rgb565)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BalloonTwoLines, Rgb555, PixelFormat::Rgb555)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BalloonTwoLines, Xrgb8888, PixelFormat::Xrgb8888)->Unit(benchmark::kMicrosecond);

// A balloon whose text changes every frame: no laid-out text to reuse.
void BalloonTwoLinesNewText(benchmark::State& state) {
    gfx::Text text;
    platform::Surface back(640, 480, PixelFormat::Rgb565);
    const char* texts[] = {"ゲームを始めます。　その絵でいいですか？", "ドラッグでリストを　スクロールできます。",
                           "プレビューの表示の　切り替えをします。"};
    uint32_t n = 0;
    for (auto _ : state) {
        // More distinct texts than the cache holds, so none is reused.
        std::string message = texts[n % 3] + std::to_string(n);
        ++n;
        gfx::DrawMessageBalloon(text, back, 320, 300, gfx::BalloonSize(10, 2), gfx::kBalloonAbove, message);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BalloonTwoLinesNewText)->Unit(benchmark::kMicrosecond);

// The counter's text changes every frame.
void FpsCounter(benchmark::State& state) {
    gfx::Text text;
    gfx::Display display;
    display.BackBuffer = std::make_unique<platform::Surface>(640, 480, PixelFormat::Rgb565);
    float rate = 59.0f;
    for (auto _ : state) {
        rate += 0.001f;
        benchmark::DoNotOptimize(gfx::DrawFpsCounter(text, display, rate));
    }
}
BENCHMARK(FpsCounter)->Unit(benchmark::kMicrosecond);

}  // namespace
