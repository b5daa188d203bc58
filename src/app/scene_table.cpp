// The scene table: one row per SceneId. Adding a scene is one line here.
#include "scene/scene_table.h"

#include <array>
#include <cstddef>

#include "files/file_list.h"
#include "menus/option.h"
#include "menus/score.h"
#include "menus/select.h"
#include "menus/title.h"
#include "puzzle/game_clear.h"
#include "puzzle/game_main.h"
#include "puzzle/game_select.h"

namespace scene {

namespace {

SceneRow Keeping(SceneRow row) {
    row.keepsBackground = true;
    return row;
}

SceneRow Falling(SceneRow row) {
    row.fallingBlocks = true;
    return row;
}

// Scenes 0 and 9 take the common steps only: no entry of their own, no
// tick (0 ends the program; 9 is never a scene to run), a black scene
// surface on rebuild.
const std::array<SceneRow, shared::kSceneCount>& Rows() {
    static const std::array<SceneRow, shared::kSceneCount> rows = {
        SceneRow{},                            // 0 quit
        menus::kTitleScene,                    // 1 START
        menus::kSelectScene,                   // 2 SELECT
        Keeping(menus::kOptionScene),          // 3 OPTION
        Keeping(menus::kScoreScene),           // 4 SCORE
        files::kFileListScene,                 // 5 FILELIST
        puzzle::kGameSelectScene,              // 6 GAMESELECT
        puzzle::kGameMainScene,                // 7 GAMEMAIN
        Falling(puzzle::kGameClearScene),      // 8 GAMECLEAR
        SceneRow{},                            // 9 transition frame
    };
    return rows;
}

}  // namespace

const SceneRow& SceneRowFor(SceneId id) {
    const auto index = static_cast<std::size_t>(id);
    return index < Rows().size() ? Rows()[index] : Rows()[0];
}

}  // namespace scene
