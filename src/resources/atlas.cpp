/*
 * Answers 112 with the atlas, other numbers with an empty span.
 */
#include "resources/atlas.h"

namespace resources {

std::span<const uint8_t> BitmapResource(int id) {
    if (id == kAtlasResourceId) return AtlasBitmap();
    return {};
}

}  // namespace resources
