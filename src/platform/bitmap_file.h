// Windows bitmap files, decoded by the desktop's bitmap loader (every
// depth and run-length encoding it accepts) into plain rows of pixels.
#pragma once

#include <cstdint>
#include <cstdio>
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

// What a decoded bitmap may take: the loader holds the whole picture.
struct BitmapLimits {
    uint64_t maxPixels = 0;
    uint64_t maxBlockBytes = 0;
};

// False for anything that is not a whole, decodable bitmap, and for a
// picture whose declared size is beyond the limits (refused from its
// header, before any pixel memory is taken); why then says which. The file
// is read from where it stands to its end, fileBytes long in all.
bool DecodeBitmapFile(std::FILE* file, uint64_t fileBytes, const BitmapLimits& limits, DecodedBitmap& out,
                      std::string& why);
bool DecodeBitmapBytes(std::span<const uint8_t> bytes, const BitmapLimits& limits, DecodedBitmap& out,
                       std::string& why);

// The size a bitmap file's headers declare, from its first bytes; false when
// they are not a bitmap's or declare no pixels.
bool BitmapDeclaredSize(std::span<const uint8_t> head, uint32_t& width, uint32_t& height);
// The bytes of the block the loader will fill for that size: four a pixel
// for run-length and 32-bit files (which it gives an alpha channel), three
// for the rest, in rows of whole words.
uint64_t BitmapBlockBytes(std::span<const uint8_t> head, uint32_t width, uint32_t height);

}  // namespace platform
