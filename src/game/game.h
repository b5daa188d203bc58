// The one object that owns the state of every part of the game. A test
// builds a fresh Game on the headless front end and steps frames.
//
// It sits on its own floor under the scene folders: each part's state is
// plain data in this folder, so the scenes include it downwards and the
// program entry above builds it.
#pragma once

#include <cstdint>
#include <string>

#include "audio/music.h"
#include "audio/sound.h"
#include "game/files_state.h"
#include "game/frame_clock.h"
#include "game/input.h"
#include "game/menus_state.h"
#include "game/play_state.h"
#include "game/scenes_state.h"
#include "gfx/display.h"
#include "gfx/picture_loader.h"
#include "gfx/text.h"
#include "platform/frontend.h"
#include "shared/options.h"
#include "shared/random.h"
#include "shared/scene_id.h"
#include "shared/trace.h"

namespace game {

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
    // The first picture chosen in a file chooser, waiting for the picture
    // list to be entered; empty when none waits.
    std::string chosenPicture;
    shared::OptionFlags options;
};

struct Game {
    explicit Game(platform::FrontEnd& frontEnd) : frontEnd(frontEnd), pictures(frontEnd) {}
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
    gfx::PictureLoader pictures;
    gfx::Text text;
    audio::Sound sound;
    audio::Music music;
    scene::Scenes scenes;
    menus::Menus menus;
    files::Files files;
    puzzle::Play play;
};

}  // namespace game
