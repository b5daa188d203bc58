/*
 * Turns controller input into the key events the game takes, and offers a software pad that feeds
 * the same path. Poll drains SDL's queue, opens and closes pads as they come and go, and notes
 * what is held; only then does it add repeats for whatever is still held. The left stick shares
 * the held table with the buttons, posing as a D-pad direction under a negative id. Pads are
 * closed before the subsystem is shut down.
 */
#include "platform/gamepad.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

namespace platform {

namespace {

// Buttons that stand for no key still reach the game, which takes any
// button as a press where a press matters.
const char* KeyForButton(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START: return "Return";
    case SDL_CONTROLLER_BUTTON_B: return "BackSpace";
    case SDL_CONTROLLER_BUTTON_X: return "Tab";
    case SDL_CONTROLLER_BUTTON_Y: return "R";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "Page_Up";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "Page_Down";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "Up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "Down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "Right";
    default: return "";
    }
}

// A button without a key leaves key empty, but padButton still carries SDL's name for it.
KeyEvent KeyOfButton(int button) {
    KeyEvent key;
    key.key = KeyForButton(button);
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    key.padButton = name ? name : "";
    return key;
}

// The stick stands for the D-pad's direction along its longer axis.
int StickDirection(int32_t x, int32_t y) {
    // Widening to 32 bits lets -32768 be negated. With (9000, -12000) the vertical axis is longer
    // and y is negative, so the result is up; equal lengths go to the horizontal.
    const int32_t ax = std::abs(x), ay = std::abs(y);
    if (ax <= kStickDeadZone && ay <= kStickDeadZone) return -1;
    if (ax >= ay) return x < 0 ? SDL_CONTROLLER_BUTTON_DPAD_LEFT : SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    return y < 0 ? SDL_CONTROLLER_BUTTON_DPAD_UP : SDL_CONTROLLER_BUTTON_DPAD_DOWN;
}

// The signed difference survives the clock's wrap: now 5 and when 0xFFFFFFF0 differ by 21, so it
// is due. It holds for times less than about 24 days apart.
bool Due(uint32_t now, uint32_t when) { return static_cast<int32_t>(now - when) >= 0; }

}  // namespace

bool PadButtonKnown(std::string_view name) {
    return SDL_GameControllerGetButtonFromString(std::string(name).c_str()) != SDL_CONTROLLER_BUTTON_INVALID;
}

Gamepads::Gamepads() {
    // Must precede the start of the subsystem: otherwise SDL turns an interrupt signal into a quit
    // event, which Poll would discard.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A pad already plugged in is announced again once the subsystem starts;
    // anything left from an earlier start is stale.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
    ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

Gamepads::~Gamepads() {
    for (auto& [id, controller] : open_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::Press(HeldId id, const KeyEvent& key, uint32_t now, std::vector<KeyEvent>& out, bool deliver) {
    // Noted even when not delivered, so that the release finds its entry. A press at 1000 first
    // repeats at 1400.
    held_[id] = Held{now + kPadRepeatDelayMs, key};
    if (deliver) out.push_back(key);
}

void Gamepads::StickMoved(int32_t controller, uint32_t now, std::vector<KeyEvent>& out, bool deliver) {
    // Poll calls this only for an open pad; for another id the lookup would insert a null entry.
    auto* pad = static_cast<SDL_GameController*>(open_[controller]);
    const int direction = StickDirection(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                                         SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    auto [at, added] = stick_.try_emplace(controller, -1);
    // Jitter within one direction ends here, so it neither presses again nor restarts the repeat
    // delay.
    if (at->second == direction) return;
    // Ids of -1 - direction run from -1 downwards and never meet a real button's, so releasing the
    // stick leaves a held D-pad button alone.
    if (at->second >= 0) held_.erase({controller, -1 - at->second});
    at->second = direction;
    if (direction >= 0) Press({controller, -1 - direction}, KeyOfButton(direction), now, out, deliver);
}

void Gamepads::Poll(uint32_t nowMs, std::vector<KeyEvent>& out, bool deliver) {
    if (!ready_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, while the later events carry the instance id; the map
            // is therefore keyed by the id asked of the opened pad.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                open_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            const int32_t id = e.cdevice.which;
            auto at = open_.find(id);
            if (at == open_.end()) break;
            SDL_GameControllerClose(static_cast<SDL_GameController*>(at->second));
            open_.erase(at);
            stick_.erase(id);
            // An entry left behind would go on repeating for a pad that is gone.
            std::erase_if(held_, [id](const auto& entry) { return entry.first.first == id; });
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            if (open_.count(e.cbutton.which) == 0) break;
            Press({e.cbutton.which, e.cbutton.button}, KeyOfButton(e.cbutton.button), nowMs, out, deliver);
            break;
        case SDL_CONTROLLERBUTTONUP: held_.erase({e.cbutton.which, e.cbutton.button}); break;
        case SDL_CONTROLLERAXISMOTION:
            if (open_.count(e.caxis.which) == 0) break;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                StickMoved(e.caxis.which, nowMs, out, deliver);
            }
            break;
        default: break;  // the process has no other use for SDL's events
        }
    }
    // Running after the events means a button released in this poll no longer repeats.
    for (auto& [id, held] : held_) {
        if (!Due(nowMs, held.nextRepeat)) continue;
        // One repeat a poll: after a stalled frame the repeats go on at
        // their pace instead of arriving in a burst.
        held.nextRepeat += kPadRepeatIntervalMs;
        // With a repeat due at 1520 and a poll at 1700, the next step of 1640 has also passed, so
        // it moves to 1820.
        if (Due(nowMs, held.nextRepeat)) held.nextRepeat = nowMs + kPadRepeatIntervalMs;
        if (!deliver) continue;
        KeyEvent repeat = held.key;
        repeat.repeat = true;
        out.push_back(std::move(repeat));
    }
}

VirtualPad::VirtualPad() {
    subsystem_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    if (!subsystem_) return;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // With every bit set, the joystick's button numbers match the controller's, which SetButton
    // relies on.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "virtual pad";
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ < 0) return;
    instance_ = SDL_JoystickGetDeviceInstanceID(index_);
    joystick_ = SDL_JoystickOpen(index_);
}

VirtualPad::~VirtualPad() {
    // Each step is undone only if the constructor reached it, in reverse order.
    if (joystick_) SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick_));
    if (index_ >= 0) {
        // Detaching takes a device index, which may have moved since.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickIsVirtual(i) && SDL_JoystickGetDeviceInstanceID(i) == instance_) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

bool VirtualPad::SetButton(std::string_view name, bool down) {
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(std::string(name).c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) return false;
    // SDL applies the new state at its next joystick update, which polling for events brings
    // about. Without a device a known name still returns true.
    if (joystick_) SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(joystick_), button, down ? 1 : 0);
    return true;
}

void VirtualPad::SetStick(int16_t x, int16_t y) {
    if (!joystick_) return;
    auto* j = static_cast<SDL_Joystick*>(joystick_);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, x);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, y);
}

}  // namespace platform
