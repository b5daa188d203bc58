// The EXIF orientation reader on arbitrary APP1 contents: every input gives
// a value from 1 to 8, without reading outside the block.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gfx/exif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so a read past it is caught.
    const std::vector<uint8_t> block(data, data + size);
    const uint8_t orientation = gfx::ExifOrientation(block);
    if (orientation < 1 || orientation > 8) std::abort();
    return 0;
}
