// Loading a 4000 x 3000 photograph-sized JPEG onto a 640 x 480 surface,
// against the bare library decode of the same file: decoding is the floor,
// and fitting the picture should add little to it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "gfx/display.h"
#include "gfx/image.h"
#include "gfx/jpeg.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// A synthetic picture with smooth gradients, fine detail and some noise, so
// that it costs about what a photograph of this size costs to decode.
struct TestJpeg {
    std::string path;

    TestJpeg() {
        path = (std::filesystem::temp_directory_path() /
                ("pomuru_image_bench_" + std::to_string(::getpid()) + ".jpg"))
                   .string();
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) return;
        jpeg_compress_struct cinfo{};
        jpeg_error_mgr err{};
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_compress(&cinfo);
        jpeg_stdio_dest(&cinfo, file);
        cinfo.image_width = kWidth;
        cinfo.image_height = kHeight;
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 90, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        std::vector<uint8_t> row(kWidth * 3);
        uint32_t noise = 12345;
        while (cinfo.next_scanline < cinfo.image_height) {
            const int y = static_cast<int>(cinfo.next_scanline);
            for (int x = 0; x < kWidth; ++x) {
                noise = noise * 1664525u + 1013904223u;
                const int n = static_cast<int>(noise >> 27) - 16;
                const double wave = 40.0 * std::sin(x * 0.05) * std::cos(y * 0.03);
                auto clamp = [](double v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
                row[3 * x + 0] = clamp(x * 200.0 / kWidth + wave + n);
                row[3 * x + 1] = clamp(y * 200.0 / kHeight - wave + n);
                row[3 * x + 2] = clamp(128 + wave * 1.5 + n);
            }
            JSAMPROW r = row.data();
            jpeg_write_scanlines(&cinfo, &r, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        std::fclose(file);
    }
    ~TestJpeg() { std::filesystem::remove(path); }
};

const TestJpeg& Picture() {
    static const TestJpeg picture;
    return picture;
}

// The library with every decompression parameter at its default, one row
// at a time, into one reused row.
void BM_BareDecode(benchmark::State& state) {
    const std::string& path = Picture().path;
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) {
            state.SkipWithError("no test picture");
            return;
        }
        jpeg_decompress_struct cinfo{};
        jpeg_error_mgr err{};
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, file);
        jpeg_read_header(&cinfo, TRUE);
        jpeg_start_decompress(&cinfo);
        std::vector<uint8_t> row(static_cast<size_t>(cinfo.output_width) * cinfo.output_components);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW r = row.data();
            jpeg_read_scanlines(&cinfo, &r, 1);
        }
        benchmark::DoNotOptimize(row.data());
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
    }
}
BENCHMARK(BM_BareDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode into the two bitmap blocks alone, without fitting.
void BM_DecodeJpegToDib(benchmark::State& state) {
    const std::string& path = Picture().path;
    for (auto _ : state) {
        gfx::DibBlocks dib;
        shared::Trace trace;
        if (!gfx::DecodeJpegToDib(path, dib, trace)) {
            state.SkipWithError("picture did not decode");
            return;
        }
        benchmark::DoNotOptimize(dib.pixels.get());
    }
}
BENCHMARK(BM_DecodeJpegToDib)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: 0 for the full-screen 5-6-5 format, 1 for a 32-bit desktop.
void BM_LoadImageToSurface(benchmark::State& state) {
    gfx::Display display;
    display.DisplayDevice = std::make_unique<gfx::Device>();
    display.DisplayDevice->format = state.range(0) == 0 ? platform::PixelFormat::Rgb565
                                                        : platform::PixelFormat::Xrgb8888;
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

}  // namespace
