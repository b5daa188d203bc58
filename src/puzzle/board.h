// Placeholder: the puzzle module owns this file.
#pragma once

namespace puzzle {
struct Board {};
}  // namespace puzzle
