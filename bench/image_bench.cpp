// Picture loading: what it costs over the bare library decode, what it
// holds, and how long the worst files a player can drop take.
//
// - a 4000 x 3000 photograph-sized JPEG onto a 640 x 480 surface, against
//   the bare library decode of the same file with the same parameters,
//   side by side in one run (target: at most 1.15 times);
// - the peak memory of loading a 50-megapixel single-scan JPEG above the
//   idle process (target: at most 64 MB);
// - the hostile set of the image tests and the largest pictures the
//   ceiling lets through: the seconds and peak memory of the worst
//   (target: 3 s, within the 512 MB budget).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "gfx/display.h"
#include "gfx/image.h"
#include "gfx/jpeg.h"
#include "support/hostile_pictures.h"
#include "jpeg_support.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("pomuru_image_bench_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

// A synthetic picture with smooth gradients, fine detail and some noise, so
// that it costs about what a photograph of this size costs to decode.
struct TestJpeg {
    std::string path;

    explicit TestJpeg(bool noisy) : path(TempPath(noisy ? "photo.jpg" : "smooth.jpg")) {
        bench_support::WritePhotoJpeg(path, kWidth, kHeight, noisy);
    }
    ~TestJpeg() { std::filesystem::remove(path); }
};

const TestJpeg& Picture() {
    static const TestJpeg picture(true);
    return picture;
}

const TestJpeg& SmoothPicture() {
    static const TestJpeg picture(false);
    return picture;
}

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

using bench_support::BareDecode;

gfx::Display MakeDisplay(platform::PixelFormat format) {
    gfx::Display display;
    display.DisplayDevice = std::make_unique<gfx::Device>();
    display.DisplayDevice->format = format;
    return display;
}

void BM_BareDecode(benchmark::State& state) {
    const std::string& path = Picture().path;
    for (auto _ : state) {
        if (!BareDecode(path)) {
            state.SkipWithError("no test picture");
            return;
        }
    }
}
BENCHMARK(BM_BareDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: 0 for the full-screen 5-6-5 format, 1 for a 32-bit desktop.
void BM_LoadImageToSurface(benchmark::State& state) {
    gfx::Display display = MakeDisplay(state.range(0) == 0 ? platform::PixelFormat::Rgb565
                                                           : platform::PixelFormat::Xrgb8888);
    const std::string& path = Picture().path;
    shared::Trace trace;
    for (auto _ : state) {
        gfx::SurfacePtr surface = gfx::LoadImageToSurface(display, path, platform::MemoryPlacement::Video, trace);
        if (!surface) {
            state.SkipWithError("picture did not load");
            return;
        }
        benchmark::DoNotOptimize(surface.get());
    }
}
BENCHMARK(BM_LoadImageToSurface)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The load and the bare decode in turns, each timed on the thread's own
// processor clock, so that a busy machine weighs on both alike: the ratio
// of their totals is the target figure. Argument: 0 the noisy photo, 1 the
// smooth one, where the fitting weighs most beside the decode.
void BM_LoadAgainstBareDecode(benchmark::State& state) {
    gfx::Display display = MakeDisplay(platform::PixelFormat::Xrgb8888);
    const std::string& path = state.range(0) == 0 ? Picture().path : SmoothPicture().path;
    shared::Trace trace;
    double bare = 0, load = 0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        BareDecode(path);
        const double t1 = ThreadSeconds();
        gfx::SurfacePtr surface = gfx::LoadImageToSurface(display, path, platform::MemoryPlacement::Video, trace);
        const double t2 = ThreadSeconds();
        if (!surface) {
            state.SkipWithError("picture did not load");
            return;
        }
        bare += t1 - t0;
        load += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = 1e3 * bare / n;
    state.counters["load_ms"] = 1e3 * load / n;
    state.counters["load_over_bare"] = load / bare;
}
BENCHMARK(BM_LoadAgainstBareDecode)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------ memory and time

long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    }
    return -1;
}

// Seconds and peak resident memory above what the process held before:
// the peak is reset first (clear_refs 5), so it is the load's own.
struct Measured {
    double seconds = 0;
    double cpuSeconds = 0;  // the loading thread's own, which a busy machine does not stretch
    double peakMb = 0;
    bool loaded = false;
};

Measured MeasureLoad(const std::string& path) {
    gfx::Display display = MakeDisplay(platform::PixelFormat::Xrgb8888);
    shared::Trace trace;
    trace.echo = false;
    std::ofstream("/proc/self/clear_refs") << "5";
    const long idle = StatusKb("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadSeconds();
    gfx::SurfacePtr surface = gfx::LoadImageToSurface(display, path, platform::MemoryPlacement::Video, trace);
    Measured m;
    m.cpuSeconds = ThreadSeconds() - cpuStart;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.peakMb = static_cast<double>(StatusKb("VmHWM:") - idle) / 1024.0;
    m.loaded = surface != nullptr;
    return m;
}

// A photo meant to be seen turned a quarter (argument 6) streams as one
// seen as stored (1) does.
void BM_PeakMemory50MegapixelJpeg(benchmark::State& state) {
    const std::string path = TempPath("50mp.jpg");
    hostile::Write(path, hostile::WithOrientation(hostile::FlatJpeg(8192, 6144, 3), static_cast<uint8_t>(state.range(0))));
    Measured m;
    for (auto _ : state) m = MeasureLoad(path);
    std::filesystem::remove(path);
    if (!m.loaded) state.SkipWithError("the picture did not load");
    state.counters["peak_above_idle_MB"] = m.peakMb;
    state.counters["seconds"] = m.seconds;
}
BENCHMARK(BM_PeakMemory50MegapixelJpeg)->Arg(1)->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond);

struct HostileFile {
    const char* name;
    std::function<bool(const std::string&)> write;
};

std::vector<HostileFile> HostileSet() {
    using hostile::Scans;
    auto bytes = [](hostile::Bytes b) {
        return [b](const std::string& path) {
            hostile::Write(path, b);
            return true;
        };
    };
    auto sparse = [](uint32_t w, uint32_t h, uint16_t bits) {
        return [=](const std::string& path) { return hostile::WriteSparseBitmap(path, w, h, bits); };
    };
    return {
        {"cmyk-progressive-10000.jpg", bytes(hostile::ProgressiveDeclaring(10000, 10000, 4, Scans::Usual))},
        {"cmyk-scans-7000.jpg", bytes(hostile::ProgressiveDeclaring(7000, 7000, 4, Scans::Hundreds))},
        {"grey-scans-10000.jpg", bytes(hostile::ProgressiveDeclaring(10000, 10000, 1, Scans::Hundreds))},
        {"grey-scans-3100.jpg", bytes(hostile::ProgressiveDeclaring(3100, 3100, 1, Scans::Hundreds))},
        {"grey-progressive-10000.jpg", bytes(hostile::ProgressiveDeclaring(10000, 10000, 1, Scans::Usual))},
        {"colour-progressive-9000.jpg", bytes(hostile::ProgressiveDeclaring(9000, 9000, 3, Scans::Usual))},
        {"phone-12000x9000.jpg", bytes(hostile::FlatJpeg(12000, 9000, 3))},
        {"phone-turned-12000x9000.jpg", bytes(hostile::WithOrientation(hostile::FlatJpeg(12000, 9000, 3), 6))},
        {"grey-17320.jpg", bytes(hostile::FlatJpeg(17320, 17320, 1))},
        {"colour-17320.jpg", bytes(hostile::FlatJpeg(17320, 17320, 3))},
        {"colour-444-17320.jpg", bytes(hostile::FlatJpeg(17320, 17320, 3, true))},
        {"cmyk-17320.jpg", bytes(hostile::FlatJpeg(17320, 17320, 4))},
        {"wide-65500x4580.jpg", bytes(hostile::FlatJpeg(65500, 4580, 3, true))},
        {"declares-65500.jpg", bytes(hostile::FlatJpeg(65500, 65500, 3))},
        {"rle-10000.bmp", bytes(hostile::RunLengthDeclaring(10000, 10000))},
        {"rle-1x100000000.bmp", bytes(hostile::RunLengthDeclaring(1, 100'000'000))},
        {"rle-20000.bmp", bytes(hostile::RunLengthDeclaring(20000, 20000))},
        {"rgb24-12000x9000.bmp", sparse(12000, 9000, 24)},
        {"rgb32-11000x11000.bmp", sparse(11000, 11000, 32)},
        {"declares-100000.png", bytes(hostile::ZeroPng(100000, 100000, 8, 2, 1000))},
        // Rows of a gigabyte in a few megabytes; the most the bounds let through.
        {"bomb-rgba16-11500.png", bytes(hostile::ZeroPng(11500, 11500, 16, 6))},
        {"bomb-rgba16-7090.png", bytes(hostile::ZeroPng(7090, 7090, 16, 6))},
        {"bomb-grey-11500.png", bytes(hostile::ZeroPng(11500, 11500, 8, 0))},
        {"bomb-rgba-11500.png", bytes(hostile::ZeroPng(11500, 11500, 8, 6))},
        {"text-chunks-200.png", bytes(hostile::TextBombPng(200))},
        {"frames-10000.gif", bytes(hostile::ManyFrameGif(400, 300, 10000))},
        {"declares-65535.gif", bytes(hostile::ManyFrameGif(65535, 65535, 0))},
    };
}

// Every file of the set in turn (or those whose names contain
// POMURU_HOSTILE); the counters are the worst of them, the label names
// them, and each file's figures follow on standard error. The bound is
// held against the processor seconds of the loading thread: on a machine
// shared with other work the wall-clock seconds stretch.
void BM_HostileFiles(benchmark::State& state) {
    double worstSeconds = 0, worstCpu = 0, worstPeak = 0;
    std::string slowest, largest;
    const char* only = std::getenv("POMURU_HOSTILE");
    for (auto _ : state) {
        for (const HostileFile& file : HostileSet()) {
            if (only && std::string(file.name).find(only) == std::string::npos) continue;
            const std::string path = TempPath(file.name);
            if (!file.write(path)) {
                state.SkipWithError("could not write a test file");
                return;
            }
            const Measured m = MeasureLoad(path);
            std::filesystem::remove(path);
            std::fprintf(stderr, "%-28s %-8s %6.2f s (processor %5.2f s) %7.1f MB\n", file.name,
                         m.loaded ? "loaded" : "refused", m.seconds, m.cpuSeconds, m.peakMb);
            worstSeconds = std::max(worstSeconds, m.seconds);
            if (m.cpuSeconds > worstCpu) worstCpu = m.cpuSeconds, slowest = file.name;
            if (m.peakMb > worstPeak) worstPeak = m.peakMb, largest = file.name;
        }
    }
    state.counters["worst_seconds"] = worstSeconds;
    state.counters["worst_processor_seconds"] = worstCpu;
    state.counters["worst_peak_MB"] = worstPeak;
    state.SetLabel("slowest " + slowest + ", largest " + largest);
}
BENCHMARK(BM_HostileFiles)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
