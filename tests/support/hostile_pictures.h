// Picture files that declare far more than they hold, made when a test or a
// benchmark runs (the large ones are never committed): JPEG headers of huge
// pictures over a few bytes of scans, entropy-coded data written directly
// for flat pictures of any size, run-length bitmaps of a few bytes, and
// uncompressed bitmaps as sparse files.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "support/png_gif_files.h"

namespace hostile {

using Bytes = std::vector<uint8_t>;

inline void Put(Bytes& out, std::initializer_list<uint8_t> bytes) { out.insert(out.end(), bytes); }
inline void PutBe16(Bytes& out, uint32_t v) { Put(out, {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)}); }
inline void PutLe(Bytes& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A baseline JPEG of one flat mid-grey, grey (one component), colour
// (three, chroma halved both ways unless fullChroma) or inks (four), of any
// size up to 65500 a side: with one-symbol Huffman tables every block is
// two zero bits, so the file is a header and (blocks / 4) zero bytes, quick
// to make at any size.
inline Bytes FlatJpeg(uint32_t width, uint32_t height, int components, bool fullChroma = false) {
    const bool halved = components == 3 && !fullChroma;
    Bytes out;
    Put(out, {0xFF, 0xD8});
    Put(out, {0xFF, 0xDB, 0x00, 0x43, 0x00});
    out.insert(out.end(), 64, 1);
    Put(out, {0xFF, 0xC0});
    PutBe16(out, 8 + 3 * static_cast<uint32_t>(components));
    out.push_back(8);
    PutBe16(out, height);
    PutBe16(out, width);
    out.push_back(static_cast<uint8_t>(components));
    for (int c = 0; c < components; ++c)
        Put(out, {static_cast<uint8_t>(c + 1), static_cast<uint8_t>(halved && c == 0 ? 0x22 : 0x11), 0});
    // DC table 0 and AC table 0, each one code of one bit: difference 0
    // and end of block.
    Put(out, {0xFF, 0xC4, 0x00, 0x26});
    for (uint8_t table : {0x00, 0x10}) {
        out.push_back(table);
        out.push_back(1);
        out.insert(out.end(), 15, 0);
        out.push_back(0);
    }
    Put(out, {0xFF, 0xDA});
    PutBe16(out, 6 + 2 * static_cast<uint32_t>(components));
    out.push_back(static_cast<uint8_t>(components));
    for (int c = 0; c < components; ++c) Put(out, {static_cast<uint8_t>(c + 1), 0x00});
    Put(out, {0x00, 0x3F, 0x00});
    const uint64_t blocks = halved ? uint64_t{(width + 15) / 16} * ((height + 15) / 16) * 6
                                   : uint64_t{(width + 7) / 8} * ((height + 7) / 8) * static_cast<uint32_t>(components);
    out.insert(out.end(), static_cast<size_t>((2 * blocks + 7) / 8), 0);
    Put(out, {0xFF, 0xD9});
    return out;
}

// Progressive scans: the library's usual handful, or one pass per
// coefficient and bit plane, several hundred.
enum class Scans { Usual, Hundreds };

// A progressive 8 x 8 picture of flat colour whose frame header then
// declares width x height: the scans cover only the first block, so every
// later one runs out of data at once.
inline Bytes ProgressiveDeclaring(uint32_t width, uint32_t height, int components, Scans scans) {
    std::vector<jpeg_scan_info> script;
    if (scans == Scans::Hundreds) {
        auto add = [&](int component, int ss, int se, int ah, int al) {
            jpeg_scan_info scan{};
            scan.comps_in_scan = 1;
            scan.component_index[0] = component;
            scan.Ss = ss, scan.Se = se, scan.Ah = ah, scan.Al = al;
            script.push_back(scan);
        };
        for (int c = 0; c < components; ++c) add(c, 0, 0, 0, 0);
        for (int c = 0; c < components; ++c)
            for (int k = 1; k < 64; ++k) {
                add(c, k, k, 0, 6);
                for (int al = 6; al > 0; --al) add(c, k, k, al, al - 1);
            }
    }
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 8;
    cinfo.image_height = 8;
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    if (scans == Scans::Usual) {
        jpeg_simple_progression(&cinfo);
    } else {
        cinfo.scan_info = script.data();
        cinfo.num_scans = static_cast<int>(script.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    const std::vector<uint8_t> row(8 * static_cast<size_t>(components), 90);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = const_cast<uint8_t*>(row.data());
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes bytes(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    for (size_t i = 0; i + 8 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC2 || bytes[i + 1] == 0xC0)) {
            bytes[i + 5] = static_cast<uint8_t>(height >> 8), bytes[i + 6] = static_cast<uint8_t>(height);
            bytes[i + 7] = static_cast<uint8_t>(width >> 8), bytes[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    }
    return bytes;
}

// Bitmap headers: file header, 40-byte information header, palette.
inline Bytes BitmapHeaders(uint32_t width, uint32_t height, uint16_t bits, uint32_t compression,
                           uint64_t pixelBytes) {
    const uint32_t colours = bits <= 8 ? 1u << bits : 0;
    const uint32_t offset = 14 + 40 + 4 * colours;
    Bytes out = {'B', 'M'};
    PutLe(out, static_cast<uint32_t>(offset + pixelBytes), 4);
    PutLe(out, 0, 4);
    PutLe(out, offset, 4);
    PutLe(out, 40, 4);
    PutLe(out, width, 4);
    PutLe(out, height, 4);
    PutLe(out, 1, 2);
    PutLe(out, bits, 2);
    PutLe(out, compression, 4);
    PutLe(out, static_cast<uint32_t>(pixelBytes), 4);
    PutLe(out, 2835, 4);
    PutLe(out, 2835, 4);
    PutLe(out, colours, 4);
    PutLe(out, 0, 4);
    for (uint32_t i = 0; i < colours; ++i) PutLe(out, i * 0x010101u, 4);
    return out;
}

// An 8-bit run-length bitmap declaring width x height whose data is one
// run and the end of the picture: the rest is left clear.
inline Bytes RunLengthDeclaring(uint32_t width, uint32_t height) {
    Bytes out = BitmapHeaders(width, height, 8, 1, 4);
    Put(out, {0x02, 0x80, 0x00, 0x01});
    return out;
}

inline void Write(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// An uncompressed black bitmap as a sparse file: the headers, then a hole
// as long as the pixels, so even hundreds of megabytes cost no disk.
inline bool WriteSparseBitmap(const std::string& path, uint32_t width, uint32_t height, uint16_t bits) {
    const uint64_t pixelBytes = (uint64_t{width} * bits + 31) / 32 * 4 * height;
    Write(path, BitmapHeaders(width, height, bits, 0, pixelBytes));
    const Bytes head = BitmapHeaders(width, height, bits, 0, pixelBytes);
    return ::truncate(path.c_str(), static_cast<off_t>(head.size() + pixelBytes)) == 0;
}

// The JPEG with an EXIF block naming the orientation, right after its
// start of image.
inline Bytes WithOrientation(Bytes jpeg, uint8_t orientation) {
    const Bytes exif = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
                        0x12, 0x01, 3, 0, 1, 0, 0, 0, orientation, 0, 0, 0, 0, 0, 0, 0};
    Bytes segment = {0xFF, 0xE1};
    PutBe16(segment, static_cast<uint32_t>(exif.size() + 2));
    segment.insert(segment.end(), exif.begin(), exif.end());
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

// A zlib stream of n zero bytes, written directly: one literal, then
// matches of 258 bytes at distance 1 in the fixed codes (13 bits each),
// then literals. Stops after about maxBytes when that is less.
inline Bytes ZlibZeros(uint64_t n, size_t maxBytes = SIZE_MAX) {
    Bytes out = {0x78, 0x01};
    uint64_t acc = 0;
    int held = 0;
    // Huffman codes go most significant bit first into a stream filled
    // from the least significant.
    auto code = [&](uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            acc |= uint64_t{(value >> i) & 1u} << held;
            if (++held == 64) {
                for (int b = 0; b < 8; ++b) out.push_back(static_cast<uint8_t>(acc >> (8 * b)));
                acc = 0;
                held = 0;
            }
        }
    };
    auto plain = [&](uint32_t value, int bits) {  // header bits and extra bits: least significant first
        for (int i = 0; i < bits; ++i) code((value >> i) & 1u, 1);
    };
    plain(1, 1);  // the final block
    plain(1, 2);  // fixed codes
    uint64_t left = n;
    if (left > 0) code(0x30, 8), --left;  // literal 0
    while (left >= 258 && out.size() < maxBytes) {
        code(0xC5, 8);  // length 258
        code(0, 5);     // distance 1
        left -= 258;
    }
    if (out.size() >= maxBytes) {
        while (held % 8 != 0) code(0, 1);
        for (int b = 0; b < held / 8; ++b) out.push_back(static_cast<uint8_t>(acc >> (8 * b)));
        return out;
    }
    for (; left > 0; --left) code(0x30, 8);
    code(0, 7);  // end of block
    while (held % 8 != 0) code(0, 1);
    for (int b = 0; b < held / 8; ++b) out.push_back(static_cast<uint8_t>(acc >> (8 * b)));
    // The check of n zeros: the running sums stay 1 and n.
    const uint32_t adler = static_cast<uint32_t>(n % 65521) << 16 | 1u;
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(adler >> (8 * i)));
    return out;
}

// A black (or wholly transparent) PNG of any size whose pixels are one
// zlib stream of zeros: a few megabytes hold a gigabyte of samples. With
// maxBytes the stream is cut there.
inline Bytes ZeroPng(uint32_t width, uint32_t height, int depth, int colourType, size_t maxBytes = SIZE_MAX) {
    const uint64_t rowBytes = 1 + (uint64_t{width} * png_gif::ChannelsOf(colourType) * depth + 7) / 8;
    Bytes out = png_gif::PngSignature();
    png_gif::PutChunk(out, "IHDR", png_gif::Ihdr(width, height, depth, colourType));
    png_gif::PutChunk(out, "IDAT", ZlibZeros(rowBytes * height, maxBytes));
    png_gif::PutChunk(out, "IEND", {});
    return out;
}

// A 2 x 2 grey PNG behind `chunks` compressed text chunks, each of which
// inflates to eight megabytes of zeros.
inline Bytes TextBombPng(int chunks) {
    Bytes out = png_gif::PngSignature();
    png_gif::PutChunk(out, "IHDR", png_gif::Ihdr(2, 2, 8, 0));
    Bytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    const Bytes zeros = ZlibZeros(8'000'000);
    text.insert(text.end(), zeros.begin(), zeros.end());
    for (int i = 0; i < chunks; ++i) png_gif::PutChunk(out, "zTXt", text);
    png_gif::PutChunk(out, "IDAT", ZlibZeros(2 * 3));
    png_gif::PutChunk(out, "IEND", {});
    return out;
}

// An animation of flat frames filling its screen, turn about blue and
// red; each frame's data is coded once and repeated.
inline Bytes ManyFrameGif(uint32_t width, uint32_t height, int frames) {
    const Bytes colours = {0, 0, 0, 0, 0, 255, 255, 0, 0};
    Bytes out = png_gif::Gif(width, height, colours, {});
    out.pop_back();  // the trailer
    Bytes framed[2];
    for (int k = 0; k < std::min(frames, 2); ++k) {
        Bytes one = png_gif::Gif(width, height, colours, {png_gif::FlatFrame(width, height, static_cast<uint8_t>(k + 1))});
        framed[k].assign(one.begin() + 13 + 768, one.end() - 1);
    }
    for (int i = 0; i < frames; ++i) out.insert(out.end(), framed[i % 2].begin(), framed[i % 2].end());
    out.push_back(0x3B);
    return out;
}

}  // namespace hostile
