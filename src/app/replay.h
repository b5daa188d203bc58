// Replay scripts: timed input for running the game headless.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {
struct Game;
}

namespace app {

struct ReplayCommand {
    enum class Kind : uint8_t {
        Move, Down, Up, Click, Wheel, Key, Drop, Choose, Answer, Shot, Activate, Close, Menu, RightClick, Pad, Stick
    };
    uint32_t time = 0;  // virtual milliseconds after start-up
    Kind kind = Kind::Move;
    int32_t x = 0, y = 0;  // Move, Click, RightClick, Stick; Wheel steps in x; Answer/Activate in x
    int32_t command = 0;   // Menu, RightClick (0: the popup is dismissed)
    std::string text;      // Key name, pad button, Shot name
    std::vector<std::string> paths;  // Drop; Choose (none: cancel)
};

// The startup dialog's answer: the marks wanted, then the button.
struct DialogScript {
    bool given = false;
    std::vector<std::pair<int32_t, bool>> marks;
    int32_t button = 0;
    bool close = false;
};

struct ReplayScript {
    uint32_t seed = 0;
    DialogScript dialog;
    uint32_t until = 0;  // run frames until this virtual time
    std::vector<ReplayCommand> commands;
};

// Parses a whole script; on the first bad line returns false with
// "line N: reason" in error, before anything runs.
bool ParseReplayScript(const std::string& text, ReplayScript& out, std::string& error);

// Runs the game on the headless front end and writes OUTDIR/NAME.png for
// each shot. Returns the process exit status. A test may watch the game
// after each turn of the loop (virtual milliseconds since start-up); it
// only looks.
using ReplayWatch = std::function<void(const game::Game& game, uint32_t elapsedMs)>;
int RunReplay(const ReplayScript& script, const std::string& outDir, std::string& error,
              const ReplayWatch& watch = {});

}  // namespace app
