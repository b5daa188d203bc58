// The game's icon (icon group 102 of the program), drawn by tools/atlas at
// build time: the window shows it, and the desktop gets it at every size
// from the install.
#pragma once

#include <cstdint>
#include <span>

namespace resources {

inline constexpr int kIconResourceId = 102;

// The icon as a 256 by 256 PNG file.
std::span<const uint8_t> IconPng();

}  // namespace resources
