// Windows bitmap files, decoded by the desktop's bitmap loader (every
// depth and run-length encoding it accepts) into plain rows of pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {

struct DecodedBitmap {
    int32_t width = 0, height = 0;
    int32_t rowStride = 0;            // bytes from one row to the one below
    int32_t channels = 0;             // 3: red, green, blue; 4: and alpha, which is not shown
    const uint8_t* pixels = nullptr;  // the top row
    std::shared_ptr<void> owner;      // keeps pixels alive
};

// False for anything that is not a whole, decodable bitmap, and for a
// picture that declares more than maxPixels pixels (refused from its header,
// before any pixel memory is taken).
bool DecodeBitmapFile(const std::string& path, uint64_t maxPixels, DecodedBitmap& out);
bool DecodeBitmapBytes(std::span<const uint8_t> bytes, uint64_t maxPixels, DecodedBitmap& out);

// The size a bitmap file's headers declare, from its first bytes; false when
// they are not a bitmap's or declare no pixels.
bool BitmapDeclaredSize(std::span<const uint8_t> head, uint32_t& width, uint32_t& height);

}  // namespace platform
