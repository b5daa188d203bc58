// What the game needs from the shell it runs in: a window, time, the
// pointer and left button, presenting, modal questions and file drops.
// The GTK front end is the real game; the headless one runs on a virtual
// clock with scripted input for tests, the replay tool and benchmarks.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/keys.h"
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
        RightButtonDown, // position in point
        Key,             // key: a key or a pad button
        Command,         // value: a menu item or accelerator's command id
        Drop,            // paths: every dropped item, in order
        Paint,
    };
    Kind kind = Kind::Paint;
    int32_t value = 0;
    Point point;
    KeyEvent key;
    std::vector<std::string> paths;
};

// A menu as the game describes it. Texts keep the game's own notation: "&"
// marks the mnemonic letter, and the text after a tab is the shortcut
// column, shown as written.
struct MenuItem {
    enum class Kind : uint8_t { Command, Separator, Popup };
    Kind kind = Kind::Command;
    int32_t id = 0;               // Command
    std::string text;             // Command and Popup
    std::vector<MenuItem> items;  // Popup
};

// The menu bar: one Popup item per menu.
struct Menu {
    std::vector<MenuItem> popups;
};

// A shortcut that sends a command, named as key events name keys:
// key "T" with ctrl is "Ctrl+T", "Return" with alt is "Alt+Return".
struct Accelerator {
    std::string key;
    bool ctrl = false;
    bool alt = false;
    int32_t command = 0;
};
std::string AcceleratorName(const Accelerator& accelerator);

// A modal dialog laid out in dialog units (a quarter of the average
// character width across, an eighth of the character height down).
enum class DialogControlKind : uint8_t { DefaultPushButton, PushButton, RadioButton, CheckBox, GroupBox };
struct DialogControl {
    int32_t id = -1;
    DialogControlKind kind = DialogControlKind::PushButton;
    std::string text;
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool startsGroup = false;  // a radio button that begins a new group
    bool tabStop = false;
    bool centredCaption = false;
};
struct DialogTemplate {
    std::string caption;
    int32_t width = 0, height = 0;
    std::string fontFace;
    int32_t fontPoints = 9;
    std::vector<DialogControl> controls;  // in tab order
};

// What the dialog's own procedure is told: once before it is shown, each
// time a control is clicked (its id), and when its close box is pressed.
enum class DialogMessage : uint8_t { InitDialog, Command, Close };
class DialogHost {
public:
    virtual ~DialogHost() = default;
    virtual void SetCheck(int32_t id, bool checked) = 0;
    virtual bool GetCheck(int32_t id) const = 0;
    virtual void EndDialog(int32_t result) = 0;
};
// True when the message was handled.
using DialogProc = std::function<bool(DialogHost&, DialogMessage, int32_t id)>;

// The desktop's file chooser: several files, or one folder. A filter with
// no MIME type shows every file.
struct ChooserFilter {
    std::string name;
    std::vector<std::string> mimeTypes;
};
struct FileChooser {
    enum class Kind : uint8_t { Files, Folder };
    Kind kind = Kind::Files;
    std::string title;
    std::vector<ChooserFilter> filters;  // the first one is in force at first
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
    // The window is created hidden, with the menu bar and the icon given:
    // PNG files' bytes, one for each size it is drawn at.
    virtual bool CreateMainWindow(const std::string& title, const Menu& menu,
                                  std::span<const std::span<const uint8_t>> iconPngs) = 0;
    virtual void ShowMainWindow() = 0;
    virtual void DestroyMainWindow() = 0;
    // A fresh menu bar, or none for a bare full-screen window.
    virtual void SetMenuBar(const Menu* menu) = 0;
    // Shortcuts that send their command as a Command event, in the window
    // and in full screen alike.
    virtual void LoadAccelerators(const std::vector<Accelerator>& table) = 0;
    virtual void SetFullScreen(bool fullScreen) = 0;
    // Moves the window to the top-left corner of the screen.
    virtual void MoveWindowTopLeft() = 0;
    // Copies the finished frame to the screen. Returns SurfaceLost when the
    // screen's memory was taken away and everything must be rebuilt.
    virtual Result Present(const Surface& frame) = 0;
    // The moment the next frame is due, before its work. A front end that
    // puts each frame on the screen one period after it was made, so that
    // the work of making it never moves the paint, paints it now.
    virtual void FrameDue() {}
    virtual void ShowSystemCursor(bool show) = 0;
    virtual void AcceptDrops(bool accept) = 0;
    // Brings the main window to the foreground (after a drop from another
    // program's window).
    virtual void RaiseMainWindow() = 0;

    virtual MessageAnswer MessageBox(const std::string& text, const std::string& caption,
                                     MessageButtons buttons) = 0;
    // Shows a popup menu at a point of the game area until the player picks
    // an item (its command id) or dismisses it (0). No frame runs meanwhile.
    virtual int32_t TrackPopupMenu(const MenuItem& popup, Point at) = 0;
    // Runs a modal dialog, owned by the main window, until its procedure
    // ends it; returns the value handed to EndDialog.
    virtual int32_t DialogBox(const DialogTemplate& dialog, const DialogProc& procedure) = 0;
    // Shows the file chooser, modal to the main window, until the player
    // picks (true, with the absolute paths in chosen) or cancels (false).
    // No frame runs meanwhile.
    virtual bool ChooseFiles(const FileChooser& chooser, std::vector<std::string>& chosen) = 0;
    // Opens a local file in the desktop's browser; false when none opened.
    virtual bool OpenInBrowser(const std::string& absolutePath) = 0;

    // Takes the next queued window event without blocking.
    virtual bool PollEvent(WindowEvent& out) = 0;
    // Blocks until an event is queued (the inactive window uses no CPU).
    virtual void WaitEvent() = 0;

    // True when pictures asked for in a frame must be ready within that
    // frame, so that every frame comes out the same on every run (the
    // headless front end); the desktop lets them arrive frames later.
    virtual bool LoadsWithinFrame() const { return false; }
};

}  // namespace platform
