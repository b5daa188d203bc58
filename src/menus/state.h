// The menu scenes' state: title, main menu, options and score list. Each
// scene adds its own struct here and one member to Menus.
#pragma once

#include <cstdint>

namespace menus {

struct Menus {};

}  // namespace menus
