// The benchmarks' own JPEG files and the bare libjpeg decode the game's
// loader is measured against.
#pragma once

#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/picture_files.h"

namespace bench_support {

// A picture with smooth gradients, fine detail and some noise, so that it
// costs about what a photograph of its size costs to decode; with less
// noise, what a smoother photograph (sky, a wall, a soft background) costs,
// which decodes about a quarter faster. False when the file cannot be
// written.
inline bool WritePhotoJpeg(const std::string& path, int width, int height, bool noisy = true) {
    uint32_t noise = 12345;
    auto clamp = [](double v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    // The pixels are asked for row by row, left to right: the noise runs on.
    return testing_support::WriteJpeg(path, width, height, [&](int x, int y) {
        noise = noise * 1664525u + 1013904223u;
        const int n = noisy ? static_cast<int>(noise >> 27) - 16 : static_cast<int>(noise >> 28) - 8;
        const double wave = 40.0 * std::sin(x * 0.05) * std::cos(y * 0.03);
        return testing_support::Colour{clamp(x * 200.0 / width + wave + n), clamp(y * 200.0 / height - wave + n),
                                       clamp(128 + wave * 1.5 + n)};
    });
}

// The library with every decompression parameter at its default, one row
// at a time, into one reused row.
inline bool BareDecode(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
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
    return true;
}

}  // namespace bench_support
