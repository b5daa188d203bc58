#include "scene/dispatch.h"

#include "game/game.h"
#include "scene/scene_table.h"
#include "scene/transition.h"

namespace scene {

SceneId ChangeScene(game::Game& game, SceneId requested) {
    Scenes& s = game.scenes;
    gfx::Display& d = game.display;
    if (requested == s.EnteredScene) {
        s.TransitionActive = 0;
        return requested;
    }
    if (s.TransitionActive == 0) {
        // Entry runs once per change, for the scene asked for when it began.
        if (const SceneRow& left = SceneRowFor(s.EnteredScene); left.leave) left.leave(game);
        EnterScene(game, requested);
        s.TransitionNumber = static_cast<uint8_t>(shared::NextRandom(game.random) % kTransitionEffects + 1);
        s.TransitionActive = 1;
    }
    // An effect starts from the outgoing screen; without one it could never
    // finish and the game would stay in the change, so the change is then
    // made at once as with effects off.
    if (!game.shell.options.screenEffects || (d.BackBuffer && !d.WorkSurface)) {
        if (d.BackBuffer && d.SceneSurface) d.BackBuffer->BltFast(0, 0, *d.SceneSurface, nullptr, false);
        s.TransitionActive = 0;
        s.EnteredScene = requested;
        return requested;
    }
    if (!d.BackBuffer) return SceneId::TransitionFrame;
    if (SceneRowFor(requested).fallingBlocks) {
        if (d.SceneSurface) d.BackBuffer->BltFast(0, 0, *d.SceneSurface, nullptr, false);
        if (FallingBlocksTransition(s.transitions, *d.BackBuffer, d.WorkSurface.get(), 48, 48, 1, 2) != 0) {
            s.EnteredScene = requested;
            if (d.SceneSurface) d.BackBuffer->BltFast(0, 0, *d.SceneSurface, nullptr, false);
        }
    } else if (RunTransition(s.transitions, game.random, game.frontEnd.NowMs(), *d.BackBuffer, d.WorkSurface.get(),
                             d.SceneSurface.get(), s.TransitionNumber) != 0) {
        s.EnteredScene = requested;
    }
    return s.TransitionActive != 0 ? SceneId::TransitionFrame : requested;
}

int EnterScene(game::Game& game, SceneId id) {
    gfx::Display& d = game.display;
    if (d.BackBuffer && d.WorkSurface) d.WorkSurface->BltFast(0, 0, *d.BackBuffer, nullptr, false);
    const SceneRow& row = SceneRowFor(id);
    // Every entry replaces or redraws surfaces the list panel's still
    // picture may have been drawn from.
    game.files.panel.still.Forget();
    if (!row.keepsBackground) d.SceneSurface.reset();
    return row.enter ? row.enter(game) : 1;
}

}  // namespace scene
