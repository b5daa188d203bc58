// Game controllers through SDL's game controller API. Pads may be plugged
// in and out at any time; each button arrives as the key it stands for, and
// a held direction or button repeats as a held key does.
//
// SDL keeps one event queue for the process: keep one Gamepads alive at a
// time.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace platform {

// The left stick's dead zone, and the repeat of a held direction or button.
inline constexpr int32_t kStickDeadZone = 8000;
inline constexpr uint32_t kPadRepeatDelayMs = 400;
inline constexpr uint32_t kPadRepeatIntervalMs = 120;

// SDL's names for the buttons ("a", "start", "dpleft", ...).
bool PadButtonKnown(std::string_view name);

class Gamepads {
public:
    // Starts SDL's controller subsystem; without it no pad is ever seen.
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // What the pads did since the last call, in order, then the repeats due
    // by nowMs. With deliver false the presses are only noted, so that a
    // button pressed while the game was not listening does not act later.
    void Poll(uint32_t nowMs, std::vector<KeyEvent>& out, bool deliver = true);
    size_t OpenCount() const { return open_.size(); }

private:
    // A held button, or the stick held in one direction (button < 0).
    struct Held {
        uint32_t nextRepeat = 0;
        KeyEvent key;
    };
    using HeldId = std::pair<int32_t, int32_t>;  // controller, button or -1 - direction

    void Press(HeldId id, const KeyEvent& key, uint32_t now, std::vector<KeyEvent>& out, bool deliver);
    void StickMoved(int32_t controller, uint32_t now, std::vector<KeyEvent>& out, bool deliver);

    bool ready_ = false;
    std::map<int32_t, void*> open_;  // instance id -> SDL_GameController
    std::map<int32_t, int32_t> stick_;  // instance id -> held direction (-1 none)
    std::map<HeldId, Held> held_;
};

// A pad made in software that SDL reports as a plugged-in device, for tests
// and the replay tool. Needs a Gamepads alive to be seen.
class VirtualPad {
public:
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Attached() const { return joystick_ != nullptr; }
    // False for a name SDL does not know.
    bool SetButton(std::string_view name, bool down);
    void SetStick(int16_t x, int16_t y);

private:
    bool subsystem_ = false;
    int index_ = -1;
    int32_t instance_ = -1;
    void* joystick_ = nullptr;  // SDL_Joystick
};

}  // namespace platform
