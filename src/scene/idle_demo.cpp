/*
 * Waits on the title for 30 seconds of clock time, then plays the game by writing pointer
 * positions and clicks into the game's own input state. Each timing call runs one step of a script
 * chosen by the current scene. DemoCountdown counts calls, not milliseconds, and carries over
 * between scenes; DemoStep counts list clicks first, then the clears still to play.
 */
#include "scene/idle_demo.h"

#include "audio/music.h"
#include "game/game.h"
#include "gfx/draw.h"
#include "scene/banner.h"

namespace scene {

namespace {

using shared::SceneId;

constexpr uint16_t kClick = 0x8001;  // held and newly pressed
constexpr uint32_t kIdleWait = 30000;

void Click(shared::Point at, shared::Point& pointer, uint16_t& buttons) {
    pointer = at;
    buttons = kClick;
}

// However it ends (its last clear, or a press), the demonstration leaves
// for the title, and the title and menus have their own tune, which the
// play scene's may have replaced.
void EndDemo(game::Game& game) {
    IdleDemo& demo = game.scenes.idleDemo;
    game.shell.CurrentScene = SceneId::Start;
    audio::EnsureMusic(game.music, game.trace, game.shell.options, "MIDI/bgm.mid");
    demo.IdleSince = 0;
    demo.IdleDemoActive = 0;
}

}  // namespace

// Restarts the idle wait even when no demonstration is on. An interrupted script is reset too, or
// the next one would skip its opening at the score list.
void PlayerActed(game::Game& game) {
    IdleDemo& demo = game.scenes.idleDemo;
    demo.IdleSince = 0;
    if (demo.IdleDemoActive == 0) return;
    EndDemo(game);
    demo.DemoRunning = 0;
    demo.DemoStep = 0;
}

void RunIdleTiming(game::Game& game) {
    IdleDemo& demo = game.scenes.idleDemo;
    const uint32_t now = game.frameClock.ms;
    if (game.shell.CurrentScene == SceneId::Start) {
        if (demo.IdleSince == 0) demo.IdleSince = now;
        // The frame clock wraps at 60000; a reading below the start is in
        // the next minute.
        const uint32_t waited = now >= demo.IdleSince ? now - demo.IdleSince : now + 60000 - demo.IdleSince;
        // Started at 50000 and read at 21000, the wait is 31000, and the demonstration begins
        // within this call.
        if (waited > kIdleWait) demo.IdleDemoActive = 1;
    } else {
        demo.IdleSince = 0;
    }
    if (demo.IdleDemoActive == 0) return;
    // Tested before the script writes its clicks into this same field; one still there at the next
    // call would end the demonstration.
    if (game.input.ButtonState != 0) {
        PlayerActed(game);
        return;
    }
    const SceneId next = RunIdleDemo(game, game.shell.CurrentScene, game.input.PointerPos, game.input.ButtonState);
    // Quit is only the script's signal that it has finished; the game returns to the title.
    if (next == SceneId::Quit) {
        EndDemo(game);
    } else {
        game.shell.CurrentScene = next;
    }
}

SceneId RunIdleDemo(game::Game& game, SceneId s, shared::Point& pointer, uint16_t& buttons) {
    IdleDemo& demo = game.scenes.idleDemo;
    const uint32_t t = game.frameClock.ms;
    if (demo.DemoRunning == 0) {
        demo.DemoRunning = 1;
        demo.DemoCountdown = 30;
        s = SceneId::Score;
    }
    switch (s) {
    case SceneId::Score:
        pointer = {520, 352};  // the next-page button
        if (demo.DemoCountdown != 0) {
            --demo.DemoCountdown;
        } else {
            buttons = kClick;
            ++demo.DemoStep;
            demo.DemoCountdown = 30;
        }
        // A click comes every 31 calls, and the fourteenth moves on.
        if (demo.DemoStep <= 13) return SceneId::Score;
        demo.DemoCountdown = 255;
        demo.DemoStep = static_cast<uint8_t>(shared::NextRandom(game.random) % 5 + 1);
        return SceneId::GameSelect;
    case SceneId::GameSelect: {
        // Counting down from 255, the click at (326, 416) falls on 224, 160, 96 and 32, ahead of
        // the closing clicks at 2, 1 and 0.
        if (demo.DemoCountdown != 0) --demo.DemoCountdown;
        const uint16_t v = demo.DemoCountdown;
        const auto wobble = static_cast<int32_t>(t & 0x3F);
        if (v == 2) {
            Click({300 + wobble, 10}, pointer, buttons);
        } else if (v == 1) {
            Click({605, 70 + wobble}, pointer, buttons);
        } else if ((v & 0x3F) == 0x20) {
            Click({326, 416}, pointer, buttons);
        } else if (v == 0) {
            Click({480, 416}, pointer, buttons);  // start
            demo.DemoCountdown = 1024;
        }
        return SceneId::GameSelect;
    }
    case SceneId::GameMain:
        if (demo.DemoCountdown != 0) {
            --demo.DemoCountdown;
        } else {
            Click({512, 256}, pointer, buttons);  // the automatic solver
            // The first solver click waits out the start click's 1024; later ones come 513 calls
            // apart.
            demo.DemoCountdown = 512;
        }
        return SceneId::GameMain;
    case SceneId::GameClear:
        if (demo.DemoCountdown != 0) {
            --demo.DemoCountdown;
            return SceneId::GameClear;
        }
        buttons = kClick;
        // From 3, the third such click ends the run and leaves 0 for the next run's list clicks.
        --demo.DemoStep;
        demo.DemoCountdown = 255;
        if (demo.DemoStep != 0) return SceneId::GameClear;
        demo.DemoRunning = 0;
        return SceneId::Quit;
    default: return s;
    }
}

void DrawIdleDemoBanner(game::Game& game) {
    if (game.scenes.idleDemo.IdleDemoActive == 0) return;
    DrawTitleBanner(game);
}

}  // namespace scene
