// The built-in sprite atlas: every word, button, frame and figure the game
// draws, on one 640 x 480 picture keyed by the colour (0, 1, 0).
#pragma once

#include <cstdint>
#include <span>

namespace resources {

// The atlas's number among the program's bitmap resources.
inline constexpr int kAtlasResourceId = 112;

// The atlas as the bytes of a 24-bit bitmap file (640 x 480, uncompressed,
// rows bottom-up), drawn by tools/atlas at build time.
std::span<const uint8_t> AtlasBitmap();

// The bitmap resource with the given number; empty when there is none.
std::span<const uint8_t> BitmapResource(int id);

}  // namespace resources
