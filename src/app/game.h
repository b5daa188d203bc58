// The one object that owns the state of every part of the game. A test
// builds a fresh Game on the headless front end and steps frames.
//
// Scene files include this header to reach what they read and write; it
// is the one include that runs upward, and only scene files may use it.
#pragma once

#include <cstdint>

#include "app/frame_loop.h"
#include "app/input.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "files/state.h"
#include "gfx/display.h"
#include "gfx/text.h"
#include "menus/state.h"
#include "platform/frontend.h"
#include "puzzle/state.h"
#include "scene/scene.h"
#include "shared/options.h"
#include "shared/random.h"
#include "shared/scene_id.h"
#include "shared/trace.h"

namespace app {

struct Shell {
    uint32_t AppActive = 0;
    uint32_t LeftButtonEnabled = 1;
    uint32_t TransitionBusy = 0;
    shared::SceneId CurrentScene = shared::SceneId::Start;
    uint8_t DisplayMode = gfx::kWindowMode;
    uint8_t StartupBits = 0;        // the startup dialog's answer
    uint32_t displayEmulation = 0;  // display-creation bit 8 when chosen at start-up
    bool released = false;   // ReleaseAllResources has run
    bool quitPosted = false; // the message loop ends after this event
    bool quitAsked = false;  // the quit question was asked in this turn of the loop
    bool logScenes = false;  // a developer's aid: each entered scene on standard error
    float lastFps = 60.0f;
    shared::OptionFlags options;
};

struct Game {
    explicit Game(platform::FrontEnd& frontEnd) : frontEnd(frontEnd) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    platform::FrontEnd& frontEnd;
    shared::Trace trace;
    Shell shell;
    FrameClock frameClock;
    FrameLimiter limiter;
    shared::Random random;
    Input input;
    gfx::Display display;
    gfx::Text text;
    audio::Sound sound;
    audio::Music music;
    scene::Scenes scenes;
    menus::Menus menus;
    files::Files files;
    puzzle::Play play;
};

}  // namespace app
