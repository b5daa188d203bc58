/*
 * Parses a script of timed input and plays it into a whole game on the headless front end.
 * ParseReplayScript splits each line into words, and ParseLine checks them fully, so that mistakes
 * are reported with their line number before a game starts. RunReplay then feeds the commands that
 * are due to the front end, runs one LoopTurn, and afterwards lets go of buttons and writes
 * screenshots. Commands must be in order of time, because the run walks through them once with a
 * single index.
 */
#include "app/replay.h"

#include <charconv>
#include <filesystem>
#include <sstream>

#include "app/frame_loop.h"
#include "app/startup_dialog.h"
#include "app/window.h"
#include "game/game.h"
#include "platform/drop_uri.h"
#include "platform/game_folders.h"
#include "platform/gamepad.h"
#include "platform/keys.h"
#include "platform/headless/headless_frontend.h"
#include "platform/png.h"
#include "resources/menu.h"
#include "resources/startup_dialog.h"

namespace app {

namespace {

// The whole word must be a number: "-3" passes, while "12x", "+5", an empty word and a value
// beyond 64 bits fail.
bool ParseInt(const std::string& word, int64_t& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits on blanks; "double quotes" keep blanks, and \" and \\ escape.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    // A closing quote ends the word even without a blank, so "a"b gives the two words a and b. A
    // quote inside a bare word is an ordinary character, and "" gives an empty word.
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // A backslash takes the next character as it is, whatever it is. As the last
                // character of the line it is kept, and the quote is then reported as unclosed.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    word += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    word += line[i++];
                }
            }
            if (!closed) {
                error = "unclosed quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        words.push_back(word);
    }
    return true;
}

// A menu item named by its command id or by its text as the menu shows it
// ("タイトル", "画面切り替え"); 0 when there is none.
int32_t FindMenuCommand(const std::vector<platform::MenuItem>& items, const std::string& name) {
    int64_t id = 0;
    // A name that is wholly a number is compared with ids only, never with item texts.
    const bool numeric = ParseInt(name, id);
    for (const platform::MenuItem& item : items) {
        if (item.kind == platform::MenuItem::Kind::Popup) {
            // Submenus are searched where they stand, so the first match in menu order wins. A
            // popup's own caption never matches.
            if (const int32_t found = FindMenuCommand(item.items, name)) return found;
        }
        if (item.kind != platform::MenuItem::Kind::Command) continue;
        if (numeric ? item.id == id : resources::PlainItemText(item.text) == name) return item.id;
    }
    return 0;
}

int32_t FindMenuCommand(const std::string& name) { return FindMenuCommand(resources::MainMenu().popups, name); }

bool ParseDialog(const std::vector<std::string>& w, DialogScript& dialog, std::string& error) {
    namespace r = resources;
    // The comma form used throughout the parser sets the message and then returns false.
    if (w.size() < 2) return error = "dialog takes ok, exit or close, then the settings", false;
    if (w[1] == "ok") {
        dialog.button = r::kIdOk;
    } else if (w[1] == "exit") {
        dialog.button = r::kIdExit;
    } else if (w[1] == "close") {
        dialog.close = true;
    } else {
        return error = "dialog takes ok, exit or close first, got '" + w[1] + "'", false;
    }
    const std::pair<const char*, int32_t> radios[] = {
        {"fullscreen", r::kIdFullScreen}, {"window", r::kIdWindowMode},
        {"default", r::kIdDefaultDisplay}, {"emulation", r::kIdEmulation}};
    const std::pair<const char*, int32_t> boxes[] = {
        {"effects", r::kIdScreenEffects}, {"fps", r::kIdFps}, {"sound", r::kIdSoundEffects}, {"music", r::kIdMusic}};
    for (size_t i = 2; i < w.size(); ++i) {
        const std::string& word = w[i];
        bool known = false;
        for (const auto& [name, id] : radios) {
            if (word != name) continue;
            dialog.marks.emplace_back(id, true);
            known = true;
        }
        // An empty word is harmless here: its first character reads as a null, so it ends as an
        // unknown setting.
        if (!known && (word[0] == '+' || word[0] == '-')) {
            for (const auto& [name, id] : boxes) {
                if (word.substr(1) != name) continue;
                // The sign becomes the state of the box: "-music" adds kIdMusic with false, "+fps"
                // adds kIdFps with true. Marks keep the order of the line.
                dialog.marks.emplace_back(id, word[0] == '+');
                known = true;
            }
        }
        if (!known)
            return error = "unknown dialog setting '" + word +
                           "' (fullscreen, window, default, emulation, +/-effects, +/-fps, +/-sound, +/-music)",
                   false;
    }
    // Set only once the whole line has passed. ParseLine uses it to refuse a second dialog line
    // and RunReplay to decide whether to queue an answer.
    dialog.given = true;
    return true;
}

// Handles one line that has at least one word, which the caller ensures by skipping blank lines.
// The two flags and lastTime carry the order rules from line to line.
bool ParseLine(const std::vector<std::string>& w, ReplayScript& script, bool& seenTimed, bool& seenUntil,
               uint32_t& lastTime, std::string& error) {
    // The run stops at until, so a line after it would never take effect.
    if (seenUntil) return error = "until must be the last line", false;
    int64_t v = 0;
    if (w[0] == "seed") {
        if (seenTimed) return error = "seed must come before the timed lines", false;
        if (w.size() != 2 || !ParseInt(w[1], v) || v < 0 || v > 0xFFFFFFFFLL)
            return error = "seed takes one number 0..4294967295", false;
        script.seed = static_cast<uint32_t>(v);
        return true;
    }
    if (w[0] == "dialog") {
        if (seenTimed) return error = "dialog must come before the timed lines", false;
        if (script.dialog.given) return error = "only one dialog line", false;
        return ParseDialog(w, script.dialog, error);
    }
    if (w[0] == "until") {
        if (w.size() != 2 || !ParseInt(w[1], v) || v < 0 || v > 0x7FFFFFFF)
            return error = "until takes one time in milliseconds", false;
        // An equal time is allowed, but a command at exactly that time does not run, since the
        // replay stops as soon as the time is reached.
        if (v < lastTime) return error = "until is earlier than an earlier line", false;
        script.until = static_cast<uint32_t>(v);
        lastTime = script.until;
        seenTimed = true;
        seenUntil = true;
        return true;
    }
    if (!ParseInt(w[0], v) || v < 0 || v > 0x7FFFFFFF)
        return error = "expected a time in milliseconds, seed or until, got '" + w[0] + "'", false;
    // Equal times are allowed; such commands run in the same turn, in the order of the script.
    if (v < lastTime) return error = "time goes backwards", false;
    if (w.size() < 2) return error = "missing command after the time", false;
    ReplayCommand c;
    c.time = static_cast<uint32_t>(v);
    const std::string& cmd = w[1];
    // The arguments start at w[2]. The checks below test this count first, and that test is what
    // keeps number() and w[2] from reading past the end.
    const size_t args = w.size() - 2;
    auto number = [&](size_t i, int64_t lo, int64_t hi, int32_t& out) {
        int64_t n = 0;
        if (!ParseInt(w[i], n) || n < lo || n > hi) return false;
        out = static_cast<int32_t>(n);
        return true;
    };
    if (cmd == "move" || cmd == "click") {
        c.kind = cmd == "move" ? ReplayCommand::Kind::Move : ReplayCommand::Kind::Click;
        if (args != 2 || !number(2, -10000, 10000, c.x) || !number(3, -10000, 10000, c.y))
            return error = cmd + " takes x and y", false;
    } else if (cmd == "down" || cmd == "up" || cmd == "close") {
        c.kind = cmd == "down" ? ReplayCommand::Kind::Down
                 : cmd == "up" ? ReplayCommand::Kind::Up
                               : ReplayCommand::Kind::Close;
        if (args != 0) return error = cmd + " takes no arguments", false;
    } else if (cmd == "wheel") {
        c.kind = ReplayCommand::Kind::Wheel;
        if (args != 1 || !number(2, -1000, 1000, c.x) || c.x == 0)
            return error = "wheel takes a non-zero step count", false;
    } else if (cmd == "key") {
        c.kind = ReplayCommand::Kind::Key;
        platform::KeyEvent key;
        // The parsed key serves only as a check; the command keeps the name, which PressKey takes.
        if (args != 1 || !platform::ParseKeyName(w[2], key))
            return error = "key takes one key name as the desktop names it (Return, space, Left, Shift+Right, R...)",
                   false;
        c.text = w[2];
    } else if (cmd == "pad") {
        c.kind = ReplayCommand::Kind::Pad;
        if (args != 1 || !platform::PadButtonKnown(w[2]))
            return error = "pad takes one button (a, b, x, y, start, back, leftshoulder, rightshoulder, dpup...)", false;
        c.text = w[2];
    } else if (cmd == "stick") {
        c.kind = ReplayCommand::Kind::Stick;
        if (args != 2 || !number(2, -32768, 32767, c.x) || !number(3, -32768, 32767, c.y))
            return error = "stick takes the left stick's x and y, -32768..32767", false;
    } else if (cmd == "drop") {
        c.kind = ReplayCommand::Kind::Drop;
        if (args == 0) return error = "drop takes one or more paths", false;
        c.paths.assign(w.begin() + 2, w.end());
    } else if (cmd == "choose") {
        c.kind = ReplayCommand::Kind::Choose;
        if (args == 0) return error = "choose takes one or more paths, or cancel", false;
        // Cancel is stored as an empty list of paths. A file of that name has to be written
        // another way, such as ./cancel.
        if (!(args == 1 && w[2] == "cancel")) c.paths.assign(w.begin() + 2, w.end());
    } else if (cmd == "menu") {
        c.kind = ReplayCommand::Kind::Menu;
        if (args != 1) return error = "menu takes one item: its text or its id", false;
        // The item is looked up while parsing, so a wrong name stops the script here and not
        // halfway through a run.
        c.command = FindMenuCommand(w[2]);
        if (c.command == 0) return error = "no menu item '" + w[2] + "'", false;
    } else if (cmd == "rclick") {
        c.kind = ReplayCommand::Kind::RightClick;
        if ((args != 2 && args != 3) || !number(2, -10000, 10000, c.x) || !number(3, -10000, 10000, c.y))
            return error = "rclick takes x and y, then the item chosen from the popup menu (none: dismissed)", false;
        // Without a third argument the command stays as ReplayCommand sets it up, for a menu that
        // is dismissed.
        if (args == 3) {
            c.command = FindMenuCommand(w[4]);
            if (c.command == 0) return error = "no menu item '" + w[4] + "'", false;
        }
    } else if (cmd == "answer") {
        c.kind = ReplayCommand::Kind::Answer;
        if (args != 1 || (w[2] != "ok" && w[2] != "cancel")) return error = "answer takes ok or cancel", false;
        // The answer travels in x: 1 for ok, 0 for cancel.
        c.x = w[2] == "ok" ? 1 : 0;
    } else if (cmd == "shot") {
        c.kind = ReplayCommand::Kind::Shot;
        // The name is joined to the output folder and given ".png", so a slash or a leading dot is
        // refused. The empty test must come before the look at the first character.
        if (args != 1 || w[2].empty() || w[2].find('/') != std::string::npos || w[2][0] == '.')
            return error = "shot takes one file name without folders", false;
        c.text = w[2];
    } else if (cmd == "activate") {
        c.kind = ReplayCommand::Kind::Activate;
        if (args != 1 || !number(2, 0, 1, c.x)) return error = "activate takes 0 or 1", false;
    } else {
        return error = "unknown command '" + cmd + "'", false;
    }
    // Reached only by a line that passed every check; from here on seed and dialog lines are
    // refused.
    lastTime = c.time;
    seenTimed = true;
    script.commands.push_back(std::move(c));
    return true;
}

// A drop line names paths or URIs; the drop itself carries URIs, which
// the front end decodes as it decodes a file manager's.
std::vector<std::string> DropUris(const std::vector<std::string>& items) {
    std::vector<std::string> uris;
    for (const std::string& item : items) {
        const std::string uri = platform::LooksLikeUri(item) ? item : platform::UriFromPath(item);
        // An item that yields no URI is left out of the drop without an error.
        if (!uri.empty()) uris.push_back(uri);
    }
    return uris;
}

// The desktop's chooser hands back absolute paths of what the player
// picked; a choose line names them as the player finds them from here.
std::vector<std::string> ChosenPaths(const std::vector<std::string>& items) {
    std::vector<std::string> paths;
    for (const std::string& item : items) {
        std::error_code ec;
        // For example, "a/../pics/" in /home becomes /home/pics/, and the step below takes off the
        // last slash. The root folder has no name either, but is kept as it is.
        std::filesystem::path absolute = std::filesystem::absolute(item, ec).lexically_normal();
        // "pics/" names the folder pics, as the chooser gives it.
        if (!absolute.has_filename() && absolute != absolute.root_path()) absolute = absolute.parent_path();
        // If the absolute path could not be made, the item goes through as written.
        paths.push_back(ec ? item : absolute.string());
    }
    return paths;
}

}  // namespace

// The script is built in a local object and moved to out at the end, so a failed parse leaves out
// untouched.
bool ParseReplayScript(const std::string& text, ReplayScript& out, std::string& error) {
    ReplayScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool seenTimed = false, seenUntil = false;
    uint32_t lastTime = 0;
    while (std::getline(in, line)) {
        ++number;
        // Scripts with CR LF line ends work too; the CR would otherwise stick to the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A # starts a comment only as the first character after blanks. Later in a line it is
        // part of a word.
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::vector<std::string> words;
        std::string reason;
        if (!SplitWords(line, words, reason) || !ParseLine(words, script, seenTimed, seenUntil, lastTime, reason)) {
            error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
    }
    // Zero stands for no until line. The extra 100 ms let the last command run and show its
    // effect: with a last line at 5000 the run ends at 5100, where ending at 5000 would skip it.
    if (script.until == 0) script.until = lastTime + 100;
    out = std::move(script);
    return true;
}

// Gives 0 when the run ends by time or because the game quit, and 1 when the game did not start or
// a screenshot failed. The watch, if given, is called after every turn with the elapsed time.
int RunReplay(const ReplayScript& script, const std::string& outDir, std::string& error, const ReplayWatch& watch) {
    platform::HeadlessFrontEnd fe(1000000, script.seed);
    Game game(fe);
    // A first start in the working folder registers its pictures/, as the
    // game's own folder does.
    game.files.shippedPictures = platform::WorkingDirectoryFolders().pictures;
    // The answer must be queued before StartUp, which runs the startup dialog itself.
    if (script.dialog.given) {
        platform::HeadlessFrontEnd::DialogAnswer answer;
        answer.marks = script.dialog.marks;
        answer.button = script.dialog.button;
        answer.endWithClose = script.dialog.close;
        fe.QueueDialogAnswer(answer);
    }
    if (!StartUp(game)) {
        // 終了 in the startup dialog is an ordinary end.
        if (game.shell.StartupBits == kStartExit) return 0;
        error = "the game did not start";
        return 1;
    }
    // Script times count from the end of start-up, not from the making of the front end.
    const uint32_t start = fe.NowMs();
    size_t next = 0;
    bool releasePending = false;
    std::vector<std::string> padReleases;
    std::vector<std::string> shots;
    int status = 0;
    while (!game.shell.quitPosted) {
        const uint32_t elapsed = fe.NowMs() - start;
        // Tested before the commands, so nothing due at or after the end is played.
        if (elapsed >= script.until) break;
        // Takes every command that has come due since the last turn. If elapsed goes from 0 to 16,
        // commands timed 10 and 12 both run before the same LoopTurn.
        for (; next < script.commands.size() && script.commands[next].time <= elapsed; ++next) {
            const ReplayCommand& c = script.commands[next];
            platform::WindowEvent e;
            switch (c.kind) {
            case ReplayCommand::Kind::Move: fe.MovePointer({c.x, c.y}); break;
            case ReplayCommand::Kind::Down: fe.ButtonDown(); break;
            case ReplayCommand::Kind::Up: fe.ButtonUp(); break;
            case ReplayCommand::Kind::Click:
                fe.MovePointer({c.x, c.y});
                fe.ButtonDown();
                // The button stays down through one whole LoopTurn, so that the frame's poll can
                // find it pressed; the release follows the turn.
                releasePending = true;
                break;
            case ReplayCommand::Kind::Wheel:
                // One event for each step: "wheel -3" queues three events of -120.
                for (int32_t i = 0; i < (c.x < 0 ? -c.x : c.x); ++i) {
                    e.kind = platform::WindowEvent::Kind::Wheel;
                    e.value = c.x > 0 ? 120 : -120;
                    fe.Queue(e);
                }
                break;
            case ReplayCommand::Kind::Key: fe.PressKey(c.text); break;
            case ReplayCommand::Kind::Pad:
                fe.PadButton(c.text, true);
                // Held for one turn as a click is, in a list because several pad buttons may be
                // pressed in the same turn.
                padReleases.push_back(c.text);
                break;
            case ReplayCommand::Kind::Stick:
                fe.PadStick(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y));
                break;
            case ReplayCommand::Kind::Menu: fe.ChooseMenuItem(c.command); break;
            case ReplayCommand::Kind::RightClick: fe.RightClick({c.x, c.y}, c.command); break;
            case ReplayCommand::Kind::Drop: fe.DropUris(DropUris(c.paths)); break;
            case ReplayCommand::Kind::Choose: fe.QueueChooserAnswer(ChosenPaths(c.paths)); break;
            case ReplayCommand::Kind::Answer:
                // The answer waits in the front end until a question is asked inside LoopTurn, so
                // its line must be due no later than the turn that raises the question.
                fe.QueueAnswer(c.x != 0 ? platform::MessageAnswer::Ok : platform::MessageAnswer::Cancel);
                break;
            // Only noted here. The picture is taken after the turn, so it shows the effect of the
            // other commands due with it.
            case ReplayCommand::Kind::Shot: shots.push_back(c.text); break;
            case ReplayCommand::Kind::Activate:
                e.kind = platform::WindowEvent::Kind::Activate;
                e.value = c.x;
                fe.Queue(e);
                break;
            case ReplayCommand::Kind::Close:
                e.kind = platform::WindowEvent::Kind::Close;
                fe.Queue(e);
                break;
            }
        }
        // The result is not needed: a quit from inside the turn shows in quitPosted, which ends
        // the loop.
        LoopTurn(game);
        if (watch) watch(game, fe.NowMs() - start);
        if (releasePending) {
            fe.ButtonUp();
            releasePending = false;
        }
        for (const std::string& button : padReleases) fe.PadButton(button, false);
        padReleases.clear();
        for (const std::string& name : shots) {
            const platform::Surface* frame = fe.LastFrame();
            const std::string path = outDir + "/" + name + ".png";
            // There may be no frame yet, for instance if the window has been inactive from the
            // start. That fails like a write error.
            if (!frame || !platform::WritePng(*frame, path)) {
                error = "could not write " + path;
                // The replay goes on, so later screenshots are still written; error names the last
                // one that failed.
                status = 1;
            }
        }
        shots.clear();
    }
    ReleaseAllResources(game);
    return status;
}

}  // namespace app
