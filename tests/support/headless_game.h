// A fresh game on the headless front end, started and ready to step.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/frame_loop.h"
#include "app/window.h"
#include "game/game.h"
#include "platform/headless/headless_frontend.h"

namespace testing_support {

struct HeadlessGame {
    explicit HeadlessGame(uint32_t seed = 0) : fe(1000000, seed), game(fe) { game.trace.echo = false; }

    bool Start() {
        if (!app::StartUp(game)) return false;
        PumpEvents();
        return true;
    }
    void PumpEvents() {
        platform::WindowEvent e;
        while (!game.shell.quitPosted && fe.PollEvent(e)) app::HandleWindowEvent(game, e);
    }
    // One turn of the game's own message loop; the scene when a frame ran.
    shared::SceneId Frame() { return app::LoopTurn(game).value_or(game.shell.CurrentScene); }
    // One frame, then more while a scene change spends them on its
    // transition: the last frame run is a scene's tick. The frames run.
    int FramesThroughChange(int limit = 600) {
        int frames = 0;
        do {
            Frame();
            ++frames;
        } while (game.shell.TransitionBusy != 0 && frames < limit);
        return frames;
    }

    platform::HeadlessFrontEnd fe;
    game::Game game;
};

}  // namespace testing_support
