// The orientation a camera records in a JPEG's EXIF block: which way up
// the stored rows are meant to be seen.
#pragma once

#include <cstdint>
#include <span>

namespace gfx {

// 1 to 8 as the EXIF tag counts them (1: as stored; 2: mirrored; 3: turned
// a half; 4: upside down; 5 to 8: the rows are columns of the picture
// seen). data is an APP1 segment's contents, from its "Exif" name on; 1
// when they hold no readable orientation.
uint8_t ExifOrientation(std::span<const uint8_t> data);

}  // namespace gfx
