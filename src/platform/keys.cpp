#include "platform/keys.h"

#include <array>

namespace platform {

namespace {

// The keys a player can press whose names the desktop gives for the
// upper-case keyval, beyond the letters, digits and function keys.
constexpr std::array<std::string_view, 36> kNamedKeys = {
    "Return",   "space",     "BackSpace", "Tab",         "ISO_Left_Tab", "Escape",      "Delete",
    "Insert",   "Home",      "End",       "Page_Up",     "Page_Down",    "Left",        "Right",
    "Up",       "Down",      "plus",      "minus",       "equal",        "asterisk",    "slash",
    "period",   "comma",     "semicolon", "colon",       "KP_Add",       "KP_Subtract", "KP_Multiply",
    "KP_Divide", "KP_Enter", "KP_Left",   "KP_Right",    "KP_Up",        "KP_Down",     "Menu",
    "Pause",
};

bool KnownKey(std::string_view key) {
    if (key.size() == 1) return (key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9');
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
        int n = 0;
        for (char c : key.substr(1)) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
        }
        return key[1] != '0' && n >= 1 && n <= 12;
    }
    for (std::string_view named : kNamedKeys) {
        if (key == named) return true;
    }
    return false;
}

}  // namespace

std::string KeyName(const KeyEvent& key) {
    std::string name;
    if (key.ctrl) name += "Ctrl+";
    if (key.alt) name += "Alt+";
    if (key.shift) name += "Shift+";
    return name + key.key;
}

bool ParseKeyName(std::string_view name, KeyEvent& out) {
    KeyEvent key;
    // "plus" is a key of its own, so only a prefix before a further name
    // is a modifier.
    for (;;) {
        const size_t plus = name.find('+');
        if (plus == std::string_view::npos || plus + 1 == name.size()) break;
        const std::string_view prefix = name.substr(0, plus);
        bool* flag = prefix == "Ctrl" ? &key.ctrl : prefix == "Alt" ? &key.alt : prefix == "Shift" ? &key.shift : nullptr;
        if (!flag || *flag) return false;
        *flag = true;
        name.remove_prefix(plus + 1);
    }
    if (!KnownKey(name)) return false;
    key.key = std::string(name);
    out = std::move(key);
    return true;
}

}  // namespace platform
