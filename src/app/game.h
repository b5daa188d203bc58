// The one object that owns the state of every part of the game. A test
// builds a fresh Game on the headless front end and steps frames.
#pragma once

#include <cstdint>

#include "app/options.h"
#include "app/random.h"
#include "app/trace.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "gfx/display.h"
#include "gfx/text.h"
#include "platform/frontend.h"
#include "puzzle/board.h"
#include "puzzle/clock.h"
#include "puzzle/solver.h"
#include "scene/scene.h"

namespace app {

struct FrameClock {
    uint32_t ms = 0;
    uint32_t minutes = 0;
    uint32_t lastTime = 0;  // 0: not started
};

struct FrameLimiter {
    uint32_t previousFrameTime = 0;  // start of the previous frame, before its sleep
    uint32_t due = 0;                // when this frame is due, whole milliseconds
    double dueFraction = 0.0;        // and the fraction of one
};

struct Input {
    platform::Point PointerPos;
    uint16_t ButtonState = 0;
    uint8_t WheelCounter = 0;
};

struct Shell {
    uint32_t AppActive = 0;
    uint32_t LeftButtonEnabled = 1;
    uint32_t TransitionBusy = 0;
    uint8_t CurrentScene = scene::kStart;
    uint8_t DisplayMode = gfx::kWindowMode;
    bool released = false;   // ReleaseAllResources has run
    bool quitPosted = false; // the message loop ends after this event
    float lastFps = 60.0f;
    OptionFlags options;
};

struct Game {
    explicit Game(platform::FrontEnd& frontEnd) : frontEnd(frontEnd) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    platform::FrontEnd& frontEnd;
    Trace trace;
    Shell shell;
    FrameClock frameClock;
    FrameLimiter limiter;
    Random random;
    Input input;
    gfx::Display display;
    gfx::Text text;
    scene::Scenes scenes;
    audio::Sound sound;
    audio::Music music;
    puzzle::Board board;
    puzzle::Solver solver;
    puzzle::GameClock gameClock;
};

}  // namespace app
