// START, the title: a random registered picture, the banner with the
// hopping title between two walking figures, and the character's greeting
// at the pointer.
#pragma once

#include <cstdint>
#include <string_view>

#include "scene/scene_table.h"
#include "shared/geometry.h"

namespace game {
struct Game;
}

namespace menus {

struct Greeting {
    std::string_view text;
    uint8_t columns = 0, lines = 0;
};

// What she says after the computer has run for t milliseconds.
Greeting TitleGreeting(uint32_t t);

// The picture with the banner over it.
void DrawTitleScreen(game::Game& game);

extern const scene::SceneRow kTitleScene;

}  // namespace menus
