// What the set-up scene hands to the play scene when start is pressed.
#pragma once

#include <string>

#include "shared/geometry.h"

namespace game {
struct Game;
}

namespace puzzle {

// Keeps the part of the fitted picture to cut, the panel counts and the
// picture's path for the next game. Counts outside 3 to 16 are refused
// (0, nothing changed), so the play scene never sees a board it cannot
// lay out; 1 otherwise. The path is cut to the length the path files
// keep, at a character boundary.
int HandOverPuzzle(game::Game& game, const shared::Rect& region, int rows, int columns,
                   const std::string& path);

}  // namespace puzzle
