// SELECT, the main menu: four hopping words to the set-up, registration,
// scores and options, and a fifth that quits after a question.
#pragma once

#include "scene/scene_table.h"

namespace menus {

extern const scene::SceneRow kSelectScene;

}  // namespace menus
