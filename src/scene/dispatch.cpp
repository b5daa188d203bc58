#include "scene/dispatch.h"

#include "app/game.h"
#include "gfx/draw.h"
#include "scene/transition.h"

namespace scene {

uint8_t ChangeScene(app::Game& game, uint8_t requested) {
    return StepSceneChange(game, requested, game.shell.options.screenEffects && kTransitionEffectsBuilt);
}

uint8_t StepSceneChange(app::Game& game, uint8_t requested, bool effects) {
    Scenes& s = game.scenes;
    gfx::Display& d = game.display;
    if (requested == s.EnteredScene) {
        s.TransitionActive = 0;
        return requested;
    }
    if (s.TransitionActive == 0) {
        // Entry runs once per change, for the scene asked for when it began.
        EnterScene(game, requested);
        s.TransitionNumber = static_cast<uint8_t>(app::NextRandom(game.random) % 17 + 1);
        s.TransitionActive = 1;
    }
    if (!effects) {
        if (d.BackBuffer && d.SceneSurface) d.BackBuffer->BltFast(0, 0, *d.SceneSurface, nullptr, false);
        s.TransitionActive = 0;
        s.EnteredScene = requested;
        return requested;
    }
    if (!d.BackBuffer) return kTransitionFrame;
    if (requested == kGameClear) {
        if (d.SceneSurface) d.BackBuffer->BltFast(0, 0, *d.SceneSurface, nullptr, false);
        if (FallingBlocksTransition(*d.BackBuffer, d.WorkSurface.get(), 48, 48, 1, 2) != 0) {
            s.EnteredScene = kGameClear;
            if (d.SceneSurface) d.BackBuffer->BltFast(0, 0, *d.SceneSurface, nullptr, false);
        }
    } else if (RunTransition(*d.BackBuffer, d.WorkSurface.get(), d.SceneSurface.get(), s.TransitionNumber) != 0) {
        s.EnteredScene = requested;
    }
    return s.TransitionActive != 0 ? static_cast<uint8_t>(kTransitionFrame) : requested;
}

int EnterScene(app::Game& game, uint8_t id) {
    gfx::Display& d = game.display;
    if (d.BackBuffer && d.WorkSurface) d.WorkSurface->BltFast(0, 0, *d.BackBuffer, nullptr, false);
    if (id != kOption && id != kScore) d.SceneSurface.reset();
    return 1;
}

uint8_t PlaceholderTick(app::Game& game, uint8_t id) {
    gfx::Display& d = game.display;
    if (!d.BackBuffer) return id;
    if (d.SceneSurface) {
        d.BackBuffer->BltFast(0, 0, *d.SceneSurface, nullptr, false);
    } else {
        gfx::FillSurfaceRect(*d.BackBuffer, nullptr, 0);
    }
    return id;
}

}  // namespace scene
