// JPEG decoding into a device-independent bitmap: a bottom-up pixel block
// and a bitmap information header block, both owned by the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/large_block.h"

namespace gfx {

// A decoded picture larger than either bound is refused before its pixel
// block is allocated, so one file cannot exhaust memory.
inline constexpr uint64_t kMaxPicturePixels = 100'000'000;
inline constexpr uint64_t kMaxPictureBytes = uint64_t{1} << 30;

inline constexpr size_t kDibInfoHeaderSize = 40;
inline constexpr size_t kDibGreyPaletteSize = 256 * 4;

struct DibBlocks {
    // height x stride bytes, the last picture row first; colour pixels are
    // blue, green, red (and a zero byte for four-component pictures), grey
    // pixels one palette index each.
    platform::LargeBlock pixels;
    size_t pixelBytes = 0;
    // The 40-byte information header, then the grey palette for
    // one-component pictures.
    std::unique_ptr<uint8_t[]> header;
    size_t headerBytes = 0;
};

// The fields of a header block the drawing code needs.
struct DibInfo {
    int32_t width = 0, height = 0;
    uint16_t bitCount = 0;
    uint32_t stride = 0;
    const uint8_t* palette = nullptr;  // 256 entries of blue, green, red, 0
};

DibInfo ReadDibInfo(const DibBlocks& dib);

// Sees every row the moment it is in the pixel block, while it is still in
// the cache, so that scaling need not read the whole block back.
class DibRowSink {
public:
    virtual ~DibRowSink() = default;
    // Once the header block is built, before the first row.
    virtual void BeginRows(const DibInfo& info) = 0;
    // The picture's rows, top first, in the block's pixel layout.
    virtual void Row(const uint8_t* row) = 0;
};

bool DecodeJpegToDib(const std::string& path, DibBlocks& out, DibRowSink* sink = nullptr);

}  // namespace gfx
