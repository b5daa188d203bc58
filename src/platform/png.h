#pragma once

#include <string>

#include "platform/surface.h"

namespace platform {

// Writes the surface as an RGB PNG; false when the file cannot be written.
bool WritePng(const Surface& surface, const std::string& path);

// The surface's pixel at (x, y) as 8-bit red, green, blue (the high bits of
// each channel widened the way a screen shows them).
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
Rgb RgbAt(const Surface& surface, int32_t x, int32_t y);

}  // namespace platform
