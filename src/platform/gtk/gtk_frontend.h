// The real game's shell: a GTK 3 window with a 640 x 480 drawing area.
#pragma once

#include <gtk/gtk.h>

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/gamepad.h"

namespace platform {

class GtkFrontEnd : public FrontEnd {
public:
    GtkFrontEnd();
    ~GtkFrontEnd() override;

    uint32_t NowMs() override;
    void SleepMs(uint32_t ms) override;
    uint64_t MonotonicMicros() override;
    void SleepUntilMicros(uint64_t when) override;
    // Measuring aid: every paint's monotonic time is appended to log.
    void LogPaints(std::vector<uint64_t>* log) { paintLog_ = log; }
    uint32_t CalendarSeconds() override;
    uint16_t PollLeftButton() override;
    bool CursorPos(Point& out) override;
    PixelFormat WindowFormat() const override { return PixelFormat::Xrgb8888; }
    bool CreateMainWindow(const std::string& title, const Menu& menu,
                          std::span<const std::span<const uint8_t>> iconPngs) override;
    void ShowMainWindow() override;
    void DestroyMainWindow() override;
    void SetMenuBar(const Menu* menu) override;
    void LoadAccelerators(const std::vector<Accelerator>& table) override;
    void SetFullScreen(bool fullScreen) override;
    void MoveWindowTopLeft() override;
    Result Present(const Surface& frame) override;
    void FrameDue() override;
    void ShowSystemCursor(bool show) override;
    void AcceptDrops(bool accept) override;
    void RaiseMainWindow() override;
    MessageAnswer MessageBox(const std::string& text, const std::string& caption, MessageButtons buttons) override;
    int32_t TrackPopupMenu(const MenuItem& popup, Point at) override;
    int32_t DialogBox(const DialogTemplate& dialog, const DialogProc& procedure) override;
    bool ChooseFiles(const FileChooser& chooser, std::vector<std::string>& chosen) override;
    bool OpenInBrowser(const std::string& absolutePath) override;
    bool PollEvent(WindowEvent& out) override;
    void WaitEvent() override;

    // Signal handlers reach the object through these.
    void Push(WindowEvent event) { events_.push_back(std::move(event)); }
    void NoteButtonPress() { pressedSincePoll_ = true; }
    // True when the key was already down: the desktop's auto-repeat.
    bool KeyDown(uint16_t keycode);
    void KeyUp(uint16_t keycode) { heldKeys_.erase(keycode); }
    void ForgetHeldKeys() { heldKeys_.clear(); }
    void NoteActive(bool active) { active_ = active; }
    void Paint(cairo_t* cr, int width, int height);
    void PaintNow();
    // The frame presented and not yet painted, before the game stops
    // making frames for a while (a modal box, a menu, an inactive window).
    void PaintPresented();
    GtkWidget* Area() const { return area_; }
    void Forget() {
        window_ = nullptr;
        area_ = nullptr;
        menuBar_ = nullptr;
        box_ = nullptr;
        menusShown_ = 0;
    }
    // The game's own menus and boxes take the focus for a while; that is
    // not the player leaving the game.
    bool OwnPopupOpen() const { return modalDepth_ > 0 || menusShown_ > 0; }
    void MenuShown(bool shown) { menusShown_ += shown ? 1 : -1; }
    void KeepTriggerEvent(const GdkEvent* event);
    // A menu item was picked: the popup menu returns it, the menu bar
    // sends it as a command.
    void ItemChosen(int32_t command);
    void PopupClosed();
    // Maps widget coordinates to the 640 x 480 game area.
    Point ToGame(double x, double y) const;

private:
    GtkWidget* BuildMenuBar(const Menu& menu);
    GtkWidget* BuildMenuItem(const MenuItem& item);
    void SetIcon(std::span<const std::span<const uint8_t>> pngs);
    bool QueryPointer(double& x, double& y, GdkModifierType& mask) const;
    bool WindowManagerRuns() const;
    void SizeForWindowMode();
    void PollPads();

    GtkWidget* window_ = nullptr;
    GtkWidget* box_ = nullptr;
    GtkWidget* menuBar_ = nullptr;
    GtkWidget* area_ = nullptr;
    GtkAccelGroup* accelGroup_ = nullptr;
    GdkEvent* trigger_ = nullptr;  // the right-button press that opens the popup menu
    int modalDepth_ = 0;
    int32_t* popupChoice_ = nullptr;  // while the popup menu is open
    GMainLoop* popupLoop_ = nullptr;
    int menusShown_ = 0;
    cairo_surface_t* image_ = nullptr;
    bool presented_ = false;  // image_ holds a frame not yet painted
    std::deque<WindowEvent> events_;
    bool pressedSincePoll_ = false;
    std::set<uint16_t> heldKeys_;
    bool active_ = false;
    std::unique_ptr<Gamepads> pads_;
    bool cursorHidden_ = false;
    bool fullScreen_ = false;
    // Paint statistics for measuring the real painted rate.
    uint64_t paints_ = 0;
    uint32_t firstPaintMs_ = 0, lastPaintMs_ = 0;
    std::vector<uint64_t>* paintLog_ = nullptr;
};

}  // namespace platform
