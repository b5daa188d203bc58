// The template of a scene file. A scene reads top to bottom as one page:
// its state (a struct in its folder's state header, held by Game), its
// entry step, its tick as the ordered steps of a frame, its hints, its
// surface rebuild, and last the row that names them for the scene table.
#include "scene/placeholder.h"

#include "game/game.h"
#include "gfx/draw.h"
#include "scene/restore.h"

namespace scene {

namespace {

// Entry: runs once per change, after EnterScene's common steps; loads the
// scene's clips and background.
int PlaceholderEnter(game::Game&) { return 1; }

// Tick: draws the complete frame into the BackBuffer from the scene's
// surfaces and returns the scene to show next.
SceneId PlaceholderTick(game::Game& game) {
    gfx::Display& d = game.display;
    const SceneId self = game.shell.CurrentScene;
    if (!d.BackBuffer) return self;
    if (d.SceneSurface) {
        d.BackBuffer->BltFast(0, 0, *d.SceneSurface, nullptr, false);
    } else {
        gfx::FillSurfaceRect(*d.BackBuffer, nullptr, 0);
    }
    return self;
}

// Rebuild: redraws what the scene had after RestoreSurfacesDraw's common
// steps, without sound, music, random choices or state changes.
int PlaceholderRestore(game::Game& game) { return RestoreBlankScene(game); }

}  // namespace

const SceneRow kPlaceholderScene = {
    .enter = PlaceholderEnter,
    .tick = PlaceholderTick,
    .restore = PlaceholderRestore,
};

}  // namespace scene
