// START, the title: a random registered picture, the banner with the
// hopping title between two walking figures, and the character's greeting
// at the pointer.
#pragma once

#include <cstdint>
#include <string_view>

#include "scene/scene_table.h"
#include "shared/geometry.h"

namespace app {
struct Game;
}

namespace menus {

struct Greeting {
    std::string_view text;
    uint8_t columns = 0, lines = 0;
};

// What she says after the computer has run for t milliseconds.
Greeting TitleGreeting(uint32_t t);
// The atlas cell of the walking figure's pose at clock milliseconds t.
shared::Rect WalkingFigurePose(uint32_t clockMs, uint32_t t);

// One walking figure at (x, y) of the BackBuffer; the score list and the
// demonstration banner draw it too.
void DrawWalkingFigure(app::Game& game, int32_t x, int32_t y, uint32_t t);
// The translucent banner with the title lettering and the two figures.
void DrawTitleBanner(app::Game& game);
void DrawTitleScreen(app::Game& game);

extern const scene::SceneRow kTitleScene;

}  // namespace menus
