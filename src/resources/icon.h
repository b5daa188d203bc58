// The game's icon (icon group 102 of the program), drawn by tools/atlas at
// build time: the window shows it, and the desktop gets it at every size
// from the install.
#pragma once

#include <cstdint>
#include <span>

namespace resources {

inline constexpr int kIconResourceId = 102;

// The icon as PNG files, one for each size the window is drawn at (16, 24,
// 32, 48 and 256 pixels, smallest first): the small ones are drawn for
// their size, not scaled down.
std::span<const std::span<const uint8_t>> IconPngs();

}  // namespace resources
