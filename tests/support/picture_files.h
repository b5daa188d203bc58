// Small picture files for scene tests: an uncompressed 24-bit bitmap or a
// JPEG whose colour is given per pixel.
#pragma once

#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// Both writers ask a callback for the colour at (x, y), with y counted from the top, and turn the
// answers into a file at the given path. The bitmap is built whole in memory and written in one
// go, while the JPEG reaches libjpeg one row at a time. A Colour left at its defaults is black.
struct Colour {
    uint8_t r = 0, g = 0, b = 0;
};

inline void WriteBmp(const std::string& path, int width, int height, const std::function<Colour(int, int)>& at) {
    // Bitmap rows fill whole groups of four bytes: a width of 3 needs 9 bytes, and (9 + 3) & ~3
    // gives 12.
    const int stride = (width * 3 + 3) & ~3;
    const uint32_t imageSize = static_cast<uint32_t>(stride * height);
    // The zero fill supplies the row padding and the header fields that no put below sets, such as
    // compression 0, meaning none.
    std::vector<uint8_t> bytes(54 + imageSize, 0);
    // Stores the low byte first, as bitmap headers need: 54 in four bytes becomes 54, 0, 0, 0.
    auto put = [&](size_t offset, uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, static_cast<uint32_t>(bytes.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(width), 4);
    put(22, static_cast<uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, imageSize, 4);
    for (int y = 0; y < height; ++y) {
        // A positive height in the header means the bottom row comes first, so with height 2 the
        // top row starts at 54 + stride.
        uint8_t* row = bytes.data() + 54 + static_cast<size_t>(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            const Colour c = at(x, y);
            row[3 * x] = c.b;
            row[3 * x + 1] = c.g;
            row[3 * x + 2] = c.r;
        }
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

inline void WriteFlatBmp(const std::string& path, int width, int height, Colour c) {
    WriteBmp(path, width, height, [c](int, int) { return c; });
}

// The library's default settings at the quality given; the pixels are
// asked for row by row, left to right.
inline bool WriteJpeg(const std::string& path, int width, int height, const std::function<Colour(int, int)>& at,
                      int quality = 90) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set before; the quality comes after, or
    // this call would reset it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) {
            const Colour c = at(x, y);
            row[3 * x] = c.r;
            row[3 * x + 1] = c.g;
            row[3 * x + 2] = c.b;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The last buffered bytes may reach the disk only here, so a failed flush also gives false.
    return std::fclose(file) == 0;
}

}  // namespace testing_support
