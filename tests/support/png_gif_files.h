// PNG and GIF files made in memory: every PNG colour type and bit depth,
// interlaced or not, and GIFs of one or more frames, so that tests and
// benchmarks show a case in a few lines.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace png_gif {

using Bytes = std::vector<uint8_t>;

inline void PutBe32(Bytes& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutLe16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void PutChunk(Bytes& out, const char* type, const Bytes& data) {
    PutBe32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

inline Bytes PngSignature() { return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }

inline Bytes Ihdr(uint32_t width, uint32_t height, int depth, int colourType, bool interlaced = false) {
    Bytes d;
    PutBe32(d, width);
    PutBe32(d, height);
    d.push_back(static_cast<uint8_t>(depth));
    d.push_back(static_cast<uint8_t>(colourType));
    d.push_back(0);
    d.push_back(0);
    d.push_back(interlaced ? 1 : 0);
    return d;
}

inline int ChannelsOf(int colourType) {
    switch (colourType) {
    case 0: return 1;  // grey
    case 2: return 3;  // red, green, blue
    case 3: return 1;  // palette index
    case 4: return 2;  // grey, alpha
    default: return 4; // red, green, blue, alpha
    }
}

struct PngShape {
    uint32_t width = 4, height = 4;
    int depth = 8;
    int colourType = 2;
    Bytes palette;       // red, green, blue triples (type 3)
    Bytes transparency;  // the tRNS chunk's data, when not empty
    bool interlaced = false;
};

// sample(x, y, channel) gives each sample at the shape's depth. The rows
// are stored unfiltered; an interlaced file holds its seven passes.
inline Bytes Png(const PngShape& s, const std::function<uint32_t(uint32_t, uint32_t, int)>& sample) {
    const int channels = ChannelsOf(s.colourType);
    const int bits = channels * s.depth;
    Bytes raw;
    auto addRows = [&](uint32_t x0, uint32_t y0, uint32_t dx, uint32_t dy) {
        if (x0 >= s.width || y0 >= s.height) return;
        for (uint32_t y = y0; y < s.height; y += dy) {
            raw.push_back(0);
            uint32_t acc = 0;
            int held = 0;
            for (uint32_t x = x0; x < s.width; x += dx)
                for (int c = 0; c < channels; ++c) {
                    const uint32_t v = sample(x, y, c);
                    if (s.depth == 16) {
                        raw.push_back(static_cast<uint8_t>(v >> 8));
                        raw.push_back(static_cast<uint8_t>(v));
                    } else if (s.depth == 8) {
                        raw.push_back(static_cast<uint8_t>(v));
                    } else {
                        acc = acc << s.depth | (v & ((1u << s.depth) - 1));
                        held += s.depth;
                        if (held == 8) raw.push_back(static_cast<uint8_t>(acc)), acc = 0, held = 0;
                    }
                }
            if (held > 0) raw.push_back(static_cast<uint8_t>(acc << (8 - held)));
        }
        (void)bits;
    };
    if (s.interlaced) {
        const uint32_t passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& p : passes) addRows(p[0], p[1], p[2], p[3]);
    } else {
        addRows(0, 0, 1, 1);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(packedSize);

    Bytes out = PngSignature();
    PutChunk(out, "IHDR", Ihdr(s.width, s.height, s.depth, s.colourType, s.interlaced));
    if (!s.palette.empty()) PutChunk(out, "PLTE", s.palette);
    if (!s.transparency.empty()) PutChunk(out, "tRNS", s.transparency);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

// Frames of a GIF: indices into the file's one colour table, placed at
// (left, top), with the index drawn transparent when transparent >= 0.
struct GifFrame {
    uint32_t left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> indices;
    int transparent = -1;
};

// Image data in 8-bit codes: the usual dictionary coding, codes widening
// from 9 to 12 bits and a clear code whenever the table fills.
inline Bytes GifImageData(const std::vector<uint8_t>& indices) {
    constexpr uint32_t kClear = 256, kEnd = 257;
    Bytes codes;
    uint32_t acc = 0, width = 9, next = kEnd + 1;
    int held = 0;
    auto put = [&](uint32_t code) {
        acc |= code << held;
        held += static_cast<int>(width);
        while (held >= 8) {
            codes.push_back(static_cast<uint8_t>(acc));
            acc >>= 8;
            held -= 8;
        }
    };
    std::map<uint32_t, uint32_t> table;  // prefix code << 8 | index
    put(kClear);
    if (!indices.empty()) {
        uint32_t prefix = indices[0];
        for (size_t i = 1; i < indices.size(); ++i) {
            const uint32_t key = prefix << 8 | indices[i];
            if (auto it = table.find(key); it != table.end()) {
                prefix = it->second;
                continue;
            }
            put(prefix);
            table[key] = next++;
            if (next > (1u << width) && width < 12) ++width;
            if (next == 4096) {
                put(kClear);
                table.clear();
                next = kEnd + 1;
                width = 9;
            }
            prefix = indices[i];
        }
        put(prefix);
    }
    put(kEnd);
    if (held > 0) codes.push_back(static_cast<uint8_t>(acc));
    Bytes out = {8};
    for (size_t i = 0; i < codes.size(); i += 255) {
        const size_t n = std::min<size_t>(255, codes.size() - i);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), codes.begin() + static_cast<ptrdiff_t>(i), codes.begin() + static_cast<ptrdiff_t>(i + n));
    }
    out.push_back(0);
    return out;
}

// colours: red, green, blue triples, 256 of them (padded with black).
inline Bytes Gif(uint32_t width, uint32_t height, Bytes colours, const std::vector<GifFrame>& frames) {
    colours.resize(256 * 3, 0);
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    PutLe16(out, width);
    PutLe16(out, height);
    out.insert(out.end(), {0xF7, 0, 0});
    out.insert(out.end(), colours.begin(), colours.end());
    for (const GifFrame& f : frames) {
        // Graphic control: no disposal, a delay of 0.1 s, the transparency.
        out.insert(out.end(), {0x21, 0xF9, 4, static_cast<uint8_t>(f.transparent >= 0 ? 1 : 0), 10, 0,
                               static_cast<uint8_t>(f.transparent >= 0 ? f.transparent : 0), 0});
        out.push_back(0x2C);
        PutLe16(out, f.left);
        PutLe16(out, f.top);
        PutLe16(out, f.width);
        PutLe16(out, f.height);
        out.push_back(0);
        const Bytes data = GifImageData(f.indices);
        out.insert(out.end(), data.begin(), data.end());
    }
    out.push_back(0x3B);
    return out;
}

inline GifFrame FlatFrame(uint32_t width, uint32_t height, uint8_t index) {
    return {0, 0, width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, index), -1};
}

}  // namespace png_gif
