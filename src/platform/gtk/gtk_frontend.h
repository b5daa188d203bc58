// The real game's shell: a GTK 3 window with a 640 x 480 drawing area.
#pragma once

#include <gtk/gtk.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/frontend.h"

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
    bool CreateMainWindow(const std::string& title) override;
    void ShowMainWindow() override;
    void DestroyMainWindow() override;
    void SetFullScreen(bool fullScreen) override;
    Result Present(const Surface& frame) override;
    void ShowSystemCursor(bool show) override;
    void AcceptDrops(bool accept) override;
    MessageAnswer MessageBox(const std::string& text, const std::string& caption, MessageButtons buttons) override;
    bool PollEvent(WindowEvent& out) override;
    void WaitEvent() override;

    // Signal handlers reach the object through these.
    void Push(WindowEvent event) { events_.push_back(std::move(event)); }
    void NoteButtonPress() { pressedSincePoll_ = true; }
    void Paint(cairo_t* cr, int width, int height);
    void PaintNow();
    GtkWidget* Area() const { return area_; }
    void Forget() { window_ = nullptr; area_ = nullptr; }
    // Maps widget coordinates to the 640 x 480 game area.
    Point ToGame(double x, double y) const;

private:
    bool QueryPointer(double& x, double& y, GdkModifierType& mask) const;
    bool WindowManagerRuns() const;

    GtkWidget* window_ = nullptr;
    GtkWidget* area_ = nullptr;
    cairo_surface_t* image_ = nullptr;
    std::deque<WindowEvent> events_;
    bool pressedSincePoll_ = false;
    bool cursorHidden_ = false;
    bool fullScreen_ = false;
    // Paint statistics for measuring the real painted rate.
    uint64_t paints_ = 0;
    uint32_t firstPaintMs_ = 0, lastPaintMs_ = 0;
    std::vector<uint64_t>* paintLog_ = nullptr;
};

}  // namespace platform
