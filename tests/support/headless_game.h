// A fresh game on the headless front end, started and ready to step.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/frame_loop.h"
#include "app/window.h"
#include "audio/sound.h"
#include "game/game.h"
#include "platform/headless/headless_frontend.h"
#include "support/scoped_env.h"

namespace testing_support {

// The driver a test that picks its own sound output (the disk driver) passes
// to keep it.
inline constexpr const char* kDriverAsChosen = nullptr;

struct HeadlessGame {
    // The game opens SDL's silent dummy device, whatever sound device the
    // machine has or lacks, unless the test has chosen the driver itself.
    explicit HeadlessGame(uint32_t seed = 0, const char* audioDriver = "dummy") : fe(1000000, seed), game(fe) {
        if (audioDriver) driver_.emplace("SDL_AUDIODRIVER", audioDriver);
        game.trace.echo = false;
    }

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

private:
    std::optional<ScopedEnv> driver_;

public:
    platform::HeadlessFrontEnd fe;
    game::Game game;
};

// The clip in a slot is the one of the named file: same length, and
// sounding now.
inline bool SlotPlays(const audio::Sound& sound, const audio::SoundBuffer& slot, const std::string& file) {
    if (!slot || !slot->IsPlaying()) return false;
    const audio::SoundBuffer expected = audio::LoadSoundEffect(sound, file);
    return expected && expected->Frames() == slot->Frames();
}

}  // namespace testing_support
