#include "game/key_map.h"

#include <algorithm>
#include <string>

#include "game/game.h"

namespace game {

namespace {

using shared::Point;

constexpr uint16_t kPress = 0x8001;  // held and newly pressed
constexpr uint16_t kHeld = 0x8000;
// More keys than this waiting means the frames have stalled; the player
// would not want them all played afterwards.
constexpr size_t kMostWaiting = 16;

const KeyBinding* Find(KeyTable table, const platform::KeyEvent& key) {
    if (!key.padButton.empty()) {
        for (const KeyBinding& b : table) {
            if (b.padButton == key.padButton) return &b;
        }
    }
    if (key.key.empty()) return nullptr;
    const std::string name = platform::KeyName(key);
    for (const KeyBinding& b : table) {
        if (b.key == name) return &b;
    }
    return nullptr;
}

void Plan(std::deque<KeyStep>& steps, const Gesture& g) {
    switch (g.kind) {
    case Gesture::Kind::None: return;
    case Gesture::Kind::Click:
        steps.push_back({g.at, true, kPress, 0});
        steps.push_back({g.at, true, 0, 0});
        return;
    case Gesture::Kind::Point: steps.push_back({g.at, true, 0, 0}); return;
    case Gesture::Kind::Drag:
        steps.push_back({g.at, true, kPress, 0});
        steps.push_back({g.to, true, kHeld, 0});
        steps.push_back({g.to, true, 0, 0});
        return;
    case Gesture::Kind::Wheel:
        for (int32_t i = 0; i < std::abs(g.wheel); ++i) steps.push_back({{}, false, 0, g.wheel > 0 ? int8_t{1} : int8_t{-1}});
        return;
    }
}

}  // namespace

Gesture ClickWithin(const shared::Rect& area, Point pointer) {
    return ClickAt(shared::PointInRect(pointer, area) ? pointer : Centre(area));
}

Gesture MoveHighlight(std::span<const shared::Rect> buttons, Point pointer, int step) {
    if (buttons.empty()) return {};
    const auto last = static_cast<int>(buttons.size()) - 1;
    int next = step > 0 ? 0 : last;
    for (int i = 0; i <= last; ++i) {
        if (!shared::PointInRect(pointer, buttons[static_cast<size_t>(i)])) continue;
        next = std::clamp(i + step, 0, last);
        break;
    }
    return {Gesture::Kind::Point, Centre(buttons[static_cast<size_t>(next)]), {}, 0};
}

Gesture PressHighlighted(std::span<const shared::Rect> buttons, Point pointer) {
    for (const shared::Rect& r : buttons) {
        if (shared::PointInRect(pointer, r)) return ClickAt(pointer);
    }
    return {};
}

Point PointerOf(const Game& game) { return game.input.PointerPos; }

void QueueKey(Input& input, const platform::KeyEvent& key) {
    std::deque<platform::KeyEvent>& waiting = input.keys.waiting;
    // A repeat behind keys not yet played would only make them lag.
    if (key.repeat && !waiting.empty()) return;
    if (waiting.size() >= kMostWaiting) return;
    waiting.push_back(key);
}

void ApplyKeys(Game& game, KeyTable table) {
    Input& input = game.input;
    KeyPointer& keys = input.keys;
    const Point mouse = input.PointerPos;
    if (mouse != keys.mouse || (input.ButtonState & 0x0F) != 0) {
        keys.at.reset();
        keys.steps.clear();
    }
    keys.mouse = mouse;
    // The gestures start from where the player sees the pointer.
    if (keys.at) input.PointerPos = *keys.at;

    // The demonstration moves the pointer itself; a key ends it as a press
    // would, wherever the pointer is.
    if (game.scenes.idleDemo.IdleDemoActive != 0) {
        if (!keys.waiting.empty()) input.ButtonState |= kPress;
        keys.waiting.clear();
        keys.steps.clear();
        return;
    }

    // A change of scene under way runs no scene's tick in this frame: a
    // press now would be lost as a click is, and keys left waiting would
    // act in the new scene after it.
    if (game.scenes.TransitionActive != 0) {
        keys.waiting.clear();
        keys.steps.clear();
    }
    while (keys.steps.empty() && !keys.waiting.empty()) {
        const platform::KeyEvent key = std::move(keys.waiting.front());
        keys.waiting.pop_front();
        const KeyBinding* binding = Find(table, key);
        if (!binding || (key.repeat && !binding->repeats)) continue;
        Plan(keys.steps, binding->gesture ? binding->gesture(game) : ClickAt(binding->at));
    }
    if (!keys.steps.empty()) {
        const KeyStep step = keys.steps.front();
        keys.steps.pop_front();
        if (step.moves) keys.at = step.at;
        input.ButtonState |= step.buttons;
        if (step.wheel != 0) WheelCounter(input, step.wheel > 0 ? 1 : 0xFF);
    }
    if (keys.at) input.PointerPos = *keys.at;
}

}  // namespace game
