// The title's banner and its walking figures: drawn by the title and, while
// it runs, by the idle demonstration over whatever scene it plays.
#pragma once

#include <cstdint>

#include "shared/geometry.h"

namespace game {
struct Game;
}

namespace scene {

// The atlas cell of the walking figure's pose at clock milliseconds t.
shared::Rect WalkingFigurePose(uint32_t clockMs, uint32_t t);

// One walking figure at (x, y) of the BackBuffer; the score list and the
// demonstration banner draw it too.
void DrawWalkingFigure(game::Game& game, int32_t x, int32_t y, uint32_t t);
// The translucent banner with the title lettering and the two figures.
void DrawTitleBanner(game::Game& game);

}  // namespace scene
