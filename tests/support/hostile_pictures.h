// Picture files that declare far more than they hold, made when a test or a
// benchmark runs (the large ones are never committed): JPEG headers of huge
// pictures over a few bytes of scans, entropy-coded data written directly
// for flat pictures of any size, run-length bitmaps of a few bytes, and
// uncompressed bitmaps as sparse files.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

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

}  // namespace hostile
