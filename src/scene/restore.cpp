/*
 * Blanks the visible surfaces and rebuilds the off-screen ones in a fixed order: WorkSurface, then
 * AtlasSurface, then SceneSurface through the scene's row. The first surface that cannot be
 * created stops the sequence with 0. A picture that fails to load is no failure, since a black
 * surface takes its place.
 */
#include "scene/restore.h"

#include "game/game.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "resources/atlas.h"
#include "scene/scene_table.h"

namespace scene {

namespace {

using platform::MemoryPlacement;

int RestoreCommon(game::Game& game) {
    gfx::Display& d = game.display;
    if (d.PrimarySurface) gfx::FillSurfaceRect(*d.PrimarySurface, nullptr, 0);
    if (d.BackBuffer) gfx::FillSurfaceRect(*d.BackBuffer, nullptr, 0);

    // The old surface is let go before its replacement is requested, so this pointer never holds
    // on to both.
    d.WorkSurface.reset();
    d.WorkSurface = gfx::CreateOffscreenSurface(d, MemoryPlacement::Video);
    if (!d.WorkSurface) {
        shared::DiagnosticTrace(game.trace, "RestoreSurfacesDraw:サーフェイス③の読みこみに失敗");
        return 0;
    }
    gfx::FillSurfaceRect(*d.WorkSurface, nullptr, 0);

    d.AtlasSurface.reset();
    d.AtlasSurface = gfx::LoadResourceToSurface(d, resources::kAtlasResourceId, MemoryPlacement::Video, game.trace);
    if (!d.AtlasSurface) {
        d.AtlasSurface = gfx::CreateOffscreenSurface(d, MemoryPlacement::System);
        if (!d.AtlasSurface) {
            shared::DiagnosticTrace(game.trace, "RestoreSurfacesDraw:サーフェイス②の読みこみに失敗");
            return 0;
        }
        gfx::FillSurfaceRect(*d.AtlasSurface, nullptr, 0);
    }
    // Set after both branches because each leaves a new surface that needs its key.
    gfx::SetSourceColorKey(*d.AtlasSurface, 0);
    return 1;
}

}  // namespace

int RestoreBlankScene(game::Game& game) {
    gfx::Display& d = game.display;
    d.SceneSurface.reset();
    d.SceneSurface = gfx::CreateOffscreenSurface(d, MemoryPlacement::Video);
    if (!d.SceneSurface) {
        shared::DiagnosticTrace(game.trace, "default:サーフェイス①の読みこみに失敗");
        return 0;
    }
    gfx::FillSurfaceRect(*d.SceneSurface, nullptr, 0);
    return 1;
}

int ReloadBackground(game::Game& game, const std::string& failureText) {
    gfx::Display& d = game.display;
    d.SceneSurface.reset();
    d.SceneSurface = game.pictures.Take(d, game.scenes.BackgroundPath, MemoryPlacement::Video, game.trace);
    if (d.SceneSurface) return 1;
    d.SceneSurface = gfx::CreateOffscreenSurface(d, MemoryPlacement::Video);
    if (!d.SceneSurface) {
        shared::DiagnosticTrace(game.trace, failureText);
        return 0;
    }
    gfx::FillSurfaceRect(*d.SceneSurface, nullptr, 0);
    return 1;
}

int RestoreSurfacesDraw(game::Game& game, SceneId id) {
    game.files.panel.still.Forget();
    if (RestoreCommon(game) == 0) return 0;
    const SceneRow& row = SceneRowFor(id);
    // RestoreCommon leaves SceneSurface alone, so a row's own restore must rebuild it.
    return row.restore ? row.restore(game) : RestoreBlankScene(game);
}

}  // namespace scene
