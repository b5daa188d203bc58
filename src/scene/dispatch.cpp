#include "scene/dispatch.h"

#include "game/game.h"
#include "scene/scene_table.h"
#include "scene/transition.h"

namespace scene {

namespace {

bool PicturesReady(game::Game& game, const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
        if (!game.pictures.Ready(path)) return false;
    return true;
}

// While an entry waits the last frame stays on the screen as it was,
// without the pointer drawn over it frame after frame.
void HoldLastFrame(game::Game& game, EntryWait& wait, bool first) {
    gfx::Display& d = game.display;
    if (!d.BackBuffer) return;
    if (first) {
        if (!wait.screen || wait.screen->Format() != d.BackBuffer->Format())
            wait.screen = gfx::CreateScratchSurface(d, d.BackBuffer->Width(), d.BackBuffer->Height());
        if (wait.screen) wait.screen->BltFast(0, 0, *d.BackBuffer, nullptr, false);
    } else if (wait.screen) {
        d.BackBuffer->BltFast(0, 0, *wait.screen, nullptr, false);
    }
}

}  // namespace

SceneId ChangeScene(game::Game& game, SceneId requested) {
    Scenes& s = game.scenes;
    gfx::Display& d = game.display;
    EntryWait& wait = s.entryWait;
    const bool effectRunning = s.TransitionActive != 0 && !s.changeFinished;
    if (!wait.waiting && !effectRunning && requested == s.EnteredScene) {
        s.TransitionActive = 0;
        s.changeFinished = false;
        return requested;
    }
    if (!effectRunning || requested != s.enteringScene) {
        // The entry of the scene asked for runs once the pictures it shows
        // are fitted; the frames until then are transition frames. Asked
        // for another scene meanwhile, or while an effect runs (a press
        // ending the demonstration, the demonstration ending), the game
        // enters the scene asked for last with its own entry, and an effect
        // under way starts again from the screen as it stands.
        const bool starting = !wait.waiting;
        if (starting) {
            if (const SceneRow& left = SceneRowFor(s.enteringScene); left.leave) left.leave(game);
        }
        if (starting || wait.scene != requested) {
            wait.scene = requested;
            wait.pictures.clear();
            if (const SceneRow& row = SceneRowFor(requested); row.pictures) row.pictures(game, wait.pictures);
            for (const std::string& path : wait.pictures) game.pictures.Request(path, gfx::LoadPriority::Entry);
        }
        if (!PicturesReady(game, wait.pictures)) {
            wait.waiting = true;
            HoldLastFrame(game, wait, starting);
            return SceneId::TransitionFrame;
        }
        if (!starting) HoldLastFrame(game, wait, false);
        wait.waiting = false;
        EnterScene(game, wait.scene);
        s.enteringScene = wait.scene;
        s.changeFinished = false;
        if (effectRunning) {
            RestartTransitions(s.transitions);
        } else {
            s.TransitionNumber = static_cast<uint8_t>(shared::NextRandom(game.random) % kTransitionEffects + 1);
            s.TransitionActive = 1;
        }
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
    bool finished = false;
    if (SceneRowFor(requested).fallingBlocks) {
        if (d.SceneSurface) d.BackBuffer->BltFast(0, 0, *d.SceneSurface, nullptr, false);
        if (FallingBlocksTransition(s.transitions, *d.BackBuffer, d.WorkSurface.get(), 48, 48, 1, 2) != 0) {
            finished = true;
            if (d.SceneSurface) d.BackBuffer->BltFast(0, 0, *d.SceneSurface, nullptr, false);
        }
    } else {
        finished = RunTransition(s.transitions, game.random, game.frontEnd.NowMs(), *d.BackBuffer,
                                 d.WorkSurface.get(), d.SceneSurface.get(), s.TransitionNumber) != 0;
    }
    if (finished) {
        s.EnteredScene = requested;
        s.changeFinished = true;
    }
    return SceneId::TransitionFrame;
}

int EnterScene(game::Game& game, SceneId id) {
    gfx::Display& d = game.display;
    if (d.BackBuffer && d.WorkSurface) d.WorkSurface->BltFast(0, 0, *d.BackBuffer, nullptr, false);
    const SceneRow& row = SceneRowFor(id);
    // Every entry replaces or redraws surfaces the list panel's still
    // picture may have been drawn from.
    game.files.panel.still.Forget();
    if (!row.keepsBackground) d.SceneSurface.reset();
    const int entered = row.enter ? row.enter(game) : 1;
    // A pick the entry did not show is no one's.
    game.scenes.backgroundPick = {};
    return entered;
}

bool IsCurrentScene(const game::Game& game, SceneId id) {
    return game.scenes.enteringScene == id && game.shell.CurrentScene == id;
}

}  // namespace scene
