// Keys as the game receives them: from the keyboard, named as the desktop
// names them, or from a pad, whose buttons arrive as the keys they stand for.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct KeyEvent {
    // The upper-case keyval's name ("Return", "Left", "R", "plus"); empty
    // for a pad button that stands for no key.
    std::string key;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    // The key or button is still held: the desktop's auto-repeat, or the
    // pad's own.
    bool repeat = false;
    // The pad's name for the button ("a", "leftshoulder", "dpleft"); empty
    // from the keyboard.
    std::string padButton;
};

// "Ctrl+Alt+Shift+Left", the prefixes in that order, each only when held.
std::string KeyName(const KeyEvent& key);

// Reads a name KeyName gives (prefixes in any order). False when the key is
// not one the desktop front end names that way, e.g. a lower-case letter.
bool ParseKeyName(std::string_view name, KeyEvent& out);

}  // namespace platform
