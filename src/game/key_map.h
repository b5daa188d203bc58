// Keys and pad buttons as the pointer moves and presses a player would
// make. Each scene declares beside its buttons a small table (key -> the
// gesture a player would make with the mouse now); one mapper reads the
// table of the scene on screen and plays the gesture frame by frame through
// the pointer and the button the scene already reads, so that a key goes
// through the same scene code as the click it stands for.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/keys.h"
#include "shared/geometry.h"

namespace game {

struct Game;
struct Input;

// What a player would do with the mouse.
struct Gesture {
    enum class Kind : uint8_t {
        None,   // nothing to do here now
        Click,  // press at `at`, release there the next frame
        Point,  // only move to `at`: its highlight, tick and hint show
        Drag,   // press at `at`, move to `to` the next frame, release there
        Wheel,  // `wheel` steps, one a frame (> 0 away from the player)
    };
    Kind kind = Kind::None;
    shared::Point at;
    shared::Point to;
    int32_t wheel = 0;
};

struct KeyBinding {
    // As platform::KeyName writes it: "Return", "Shift+Left", "Ctrl+Up".
    std::string_view key = {};
    // A click at a fixed place, or the gesture worked out from the state
    // when the key is played (gesture set).
    shared::Point at = {};
    Gesture (*gesture)(const Game& game) = nullptr;
    // A held key goes on acting: only list steps, counts and slides; a
    // repeat never presses a button.
    bool repeats = false;
    // A pad button that stands for this binding in this scene, in place of
    // the key it stands for elsewhere.
    std::string_view padButton = {};
};

using KeyTable = std::span<const KeyBinding>;

// The centre of a button: where a key presses it.
constexpr shared::Point Centre(const shared::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
constexpr Gesture ClickAt(shared::Point at) { return {Gesture::Kind::Click, at, {}, 0}; }
// A click where the pointer is when that is inside area, else at its centre.
Gesture ClickWithin(const shared::Rect& area, shared::Point pointer);
// Moves the highlight over buttons listed in screen order: from the button
// under the pointer to the next one (step +1) or the one before (-1),
// stopping at the ends; with none under the pointer, +1 takes the first
// and -1 the last.
Gesture MoveHighlight(std::span<const shared::Rect> buttons, shared::Point pointer, int step);
// Presses the button under the pointer, if any.
Gesture PressHighlighted(std::span<const shared::Rect> buttons, shared::Point pointer);

// Where the player sees the pointer: the keys' own, else the mouse's.
shared::Point PointerOf(const Game& game);

// The keys of a menu whose buttons are listed in screen order.
template <const auto& buttons>
Gesture MenuDown(const Game& game) {
    return MoveHighlight(buttons, PointerOf(game), +1);
}
template <const auto& buttons>
Gesture MenuUp(const Game& game) {
    return MoveHighlight(buttons, PointerOf(game), -1);
}
template <const auto& buttons>
Gesture MenuPress(const Game& game) {
    return PressHighlighted(buttons, PointerOf(game));
}

// A key event between frames: held for the next frame that can take it.
void QueueKey(Input& input, const platform::KeyEvent& key);
// At the start of a frame, after the mouse has been read: plays the next
// step of the gesture under way, or starts the gesture of the next waiting
// key that the table binds; the keys' pointer stands in for the mouse's
// until the mouse moves or presses. While the idle demonstration runs, any
// key or button is a press where the pointer is.
void ApplyKeys(Game& game, KeyTable table);

}  // namespace game
