// Placeholder: the puzzle module owns this file.
#pragma once

namespace puzzle {
struct GameClock {};
}  // namespace puzzle
