// What the game needs from the shell it runs in: a window, time, the
// pointer and left button, presenting, modal questions and file drops.
// The GTK front end is the real game; the headless one runs on a virtual
// clock with scripted input for tests, the replay tool and benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace platform {

// Window-procedure traffic, queued by the front end and handed to the game
// one at a time between frames.
struct WindowEvent {
    enum class Kind : uint8_t {
        Activate,        // value: 1 active, 0 inactive or minimised
        Close,           // the window's close button
        Destroyed,       // the window is gone: leave the loop
        Wheel,           // value: rotation, > 0 away from the player
        LeftButtonUp,
        RightButtonUp,   // position in point
        Key,             // text: key name ("F1", "Alt+Return", "Escape", ...)
        Drop,            // paths: every dropped item, in order
        Paint,
    };
    Kind kind = Kind::Paint;
    int32_t value = 0;
    Point point;
    std::string text;
    std::vector<std::string> paths;
};

enum class MessageButtons : uint8_t { Ok, OkCancel };
enum class MessageAnswer : uint8_t { Ok, Cancel };

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // Milliseconds since boot, wrapping at 2^32 like the system timer.
    virtual uint32_t NowMs() = 0;
    virtual void SleepMs(uint32_t ms) = 0;
    // A monotonic clock finer than the game's milliseconds, for pacing
    // frames to when they are due, and a wait until such a moment.
    virtual uint64_t MonotonicMicros() = 0;
    virtual void SleepUntilMicros(uint64_t when) = 0;
    // Calendar time in whole seconds, for the start-up seed.
    virtual uint32_t CalendarSeconds() = 0;

    // Bit 15: held now; bit 0: pressed since the previous call.
    virtual uint16_t PollLeftButton() = 0;
    // Pointer in client coordinates (may be negative or beyond 640 x 480);
    // false when the position cannot be had right now.
    virtual bool CursorPos(Point& out) = 0;

    // Window-mode presenting uses the desktop's format.
    virtual PixelFormat WindowFormat() const = 0;
    virtual bool CreateMainWindow(const std::string& title) = 0;
    virtual void ShowMainWindow() = 0;
    virtual void DestroyMainWindow() = 0;
    virtual void SetFullScreen(bool fullScreen) = 0;
    // Copies the finished frame to the screen. Returns SurfaceLost when the
    // screen's memory was taken away and everything must be rebuilt.
    virtual Result Present(const Surface& frame) = 0;
    virtual void ShowSystemCursor(bool show) = 0;
    virtual void AcceptDrops(bool accept) = 0;

    virtual MessageAnswer MessageBox(const std::string& text, const std::string& caption,
                                     MessageButtons buttons) = 0;

    // Takes the next queued window event without blocking.
    virtual bool PollEvent(WindowEvent& out) = 0;
    // Blocks until an event is queued (the inactive window uses no CPU).
    virtual void WaitEvent() = 0;
};

}  // namespace platform
