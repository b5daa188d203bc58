/*
 * Walks the first tag directory of an EXIF block for the orientation, and answers 1 for anything
 * absent, malformed or out of range, so callers have no error to handle. Offsets come from the
 * data itself, so Reader::Has must cover a range before U16 or U32 reads it; they count from the
 * byte order mark, not from the name.
 */
#include "gfx/exif.h"

#include <cstring>

namespace gfx {

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

struct Reader {
    const uint8_t* at;
    uint64_t size;
    bool bigEndian;

    // Testing offset first keeps size - offset from wrapping below zero, and no sum of the two can
    // overflow.
    bool Has(uint64_t offset, uint64_t bytes) const { return offset <= size && bytes <= size - offset; }
    uint32_t U16(uint64_t offset) const {
        const uint8_t* p = at + offset;
        return bigEndian ? uint32_t{p[0]} << 8 | p[1] : uint32_t{p[1]} << 8 | p[0];
    }
    uint32_t U32(uint64_t offset) const {
        return bigEndian ? U16(offset) << 16 | U16(offset + 2) : U16(offset + 2) << 16 | U16(offset);
    }
};

}  // namespace

uint8_t ExifOrientation(std::span<const uint8_t> data) {
    constexpr uint8_t kName[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (data.size() < sizeof kName || std::memcmp(data.data(), kName, sizeof kName) != 0) return 1;
    // The rest is a TIFF structure: byte order, 42, then where the first
    // directory of tags begins.
    Reader tiff{data.data() + sizeof kName, data.size() - sizeof kName, false};
    if (!tiff.Has(0, 8)) return 1;
    if (tiff.at[0] == 'M' && tiff.at[1] == 'M') {
        tiff.bigEndian = true;
    } else if (tiff.at[0] != 'I' || tiff.at[1] != 'I') {
        return 1;
    }
    if (tiff.U16(2) != 42) return 1;
    const uint64_t directory = tiff.U32(4);
    if (!tiff.Has(directory, 2)) return 1;
    const uint32_t entries = tiff.U16(directory);
    for (uint32_t i = 0; i < entries; ++i) {
        // An entry is 12 bytes after the 2-byte count: tag at 0, type at 2, count at 4, value at
        // 8.
        const uint64_t entry = directory + 2 + 12 * uint64_t{i};
        if (!tiff.Has(entry, 12)) return 1;
        if (tiff.U16(entry) != kOrientationTag) continue;
        // One short, held in the first two bytes of the value field.
        if (tiff.U16(entry + 2) != kShortType || tiff.U32(entry + 4) < 1) return 1;
        const uint32_t value = tiff.U16(entry + 8);
        return value >= 1 && value <= 8 ? static_cast<uint8_t>(value) : 1;
    }
    return 1;
}

}  // namespace gfx
