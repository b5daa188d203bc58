// FILELIST, the picture registration scene: pictures dropped on the window
// are registered, the list panel browses them, the selected entry can be
// deleted, the whole list cleared after a question, and a back button
// returns to the main menu.
#pragma once

#include "scene/scene_table.h"

namespace files {

extern const scene::SceneRow kFileListScene;

}  // namespace files
