#include "scene/restore.h"

#include "app/game.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "resources/atlas.h"

namespace scene {

namespace {

using platform::MemoryPlacement;

int RestoreCommon(app::Game& game) {
    gfx::Display& d = game.display;
    if (d.PrimarySurface) gfx::FillSurfaceRect(*d.PrimarySurface, nullptr, 0);
    if (d.BackBuffer) gfx::FillSurfaceRect(*d.BackBuffer, nullptr, 0);

    d.WorkSurface.reset();
    d.WorkSurface = gfx::CreateOffscreenSurface(d, MemoryPlacement::Video);
    if (!d.WorkSurface) {
        app::DiagnosticTrace(game.trace, "RestoreSurfacesDraw:サーフェイス③の読みこみに失敗");
        return 0;
    }
    gfx::FillSurfaceRect(*d.WorkSurface, nullptr, 0);

    d.AtlasSurface.reset();
    d.AtlasSurface = gfx::LoadResourceToSurface(d, resources::kAtlasResourceId, MemoryPlacement::Video);
    if (!d.AtlasSurface) {
        d.AtlasSurface = gfx::CreateOffscreenSurface(d, MemoryPlacement::System);
        if (!d.AtlasSurface) {
            app::DiagnosticTrace(game.trace, "RestoreSurfacesDraw:サーフェイス②の読みこみに失敗");
            return 0;
        }
        gfx::FillSurfaceRect(*d.AtlasSurface, nullptr, 0);
    }
    gfx::SetSourceColorKey(*d.AtlasSurface, 0);
    return 1;
}

int RestoreBlankScene(app::Game& game) {
    gfx::Display& d = game.display;
    d.SceneSurface.reset();
    d.SceneSurface = gfx::CreateOffscreenSurface(d, MemoryPlacement::Video);
    if (!d.SceneSurface) {
        app::DiagnosticTrace(game.trace, "default:サーフェイス①の読みこみに失敗");
        return 0;
    }
    gfx::FillSurfaceRect(*d.SceneSurface, nullptr, 0);
    return 1;
}

}  // namespace

int RestoreSurfacesDraw(app::Game& game, uint8_t id) {
    if (RestoreCommon(game) == 0) return 0;
    switch (id) {
    default: return RestoreBlankScene(game);
    }
}

}  // namespace scene
