// A front end without a display: a virtual clock that only moves when the
// game sleeps or a test advances it, and input set by the caller.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/gamepad.h"

namespace platform {

class HeadlessFrontEnd : public FrontEnd {
public:
    // The virtual boot clock starts well away from 0, which the game reads
    // as "not started".
    explicit HeadlessFrontEnd(uint32_t bootMs = 1000000, uint32_t calendarSeconds = 0)
        : now_(bootMs), boot_(bootMs), calendar_(calendarSeconds) {}

    uint32_t NowMs() override { return now_; }
    void SleepMs(uint32_t ms) override { now_ += ms; slept_ += ms; }
    // Virtual time moves in whole milliseconds; a wait sleeps the whole
    // milliseconds up to the moment, as a millisecond timer would.
    uint64_t MonotonicMicros() override { return static_cast<uint64_t>(now_ - boot_) * 1000u + bootMicros_; }
    void SleepUntilMicros(uint64_t when) override {
        const uint64_t at = MonotonicMicros();
        if (when > at) SleepMs(static_cast<uint32_t>((when - at) / 1000u));
    }
    uint32_t CalendarSeconds() override { return calendar_; }
    uint16_t PollLeftButton() override;
    bool CursorPos(Point& out) override;
    PixelFormat WindowFormat() const override { return windowFormat_; }
    bool CreateMainWindow(const std::string& title, const Menu& menu,
                          std::span<const std::span<const uint8_t>> iconPngs) override;
    void ShowMainWindow() override;
    void DestroyMainWindow() override { windowExists_ = false; }
    void SetMenuBar(const Menu* menu) override;
    void LoadAccelerators(const std::vector<Accelerator>& table) override { accelerators_ = table; }
    void SetFullScreen(bool fullScreen) override { fullScreen_ = fullScreen; }
    void MoveWindowTopLeft() override { ++movesTopLeft_; }
    Result Present(const Surface& frame) override;
    void ShowSystemCursor(bool show) override { cursorShown_ = show; }
    void AcceptDrops(bool accept) override { acceptDrops_ = accept; }
    void RaiseMainWindow() override { ++raised_; }
    MessageAnswer MessageBox(const std::string& text, const std::string& caption, MessageButtons buttons) override;
    int32_t TrackPopupMenu(const MenuItem& popup, Point at) override;
    int32_t DialogBox(const DialogTemplate& dialog, const DialogProc& procedure) override;
    bool ChooseFiles(const FileChooser& chooser, std::vector<std::string>& chosen) override;
    bool OpenInBrowser(const std::string& absolutePath) override;
    bool PollEvent(WindowEvent& out) override;
    // Nothing else can queue an event, so waiting only lets virtual time
    // pass, a frame's worth at a time.
    void WaitEvent() override {
        if (events_.empty()) now_ += 16;
    }

    // Pictures are ready in the frame that asks for them, unless a
    // benchmark lets them arrive later as on the desktop.
    bool LoadsWithinFrame() const override { return loadsWithinFrame_; }
    void SetLoadsWithinFrame(bool within) { loadsWithinFrame_ = within; }

    // Scripted input and inspection.
    void Advance(uint32_t ms) { now_ += ms; }
    void SetCalendarSeconds(uint32_t s) { calendar_ = s; }
    void MovePointer(Point p) { pointer_ = p; }
    void ButtonDown() { held_ = true; pressedSincePoll_ = true; }
    void ButtonUp();
    void Queue(WindowEvent event) { events_.push_back(std::move(event)); }
    // A drop as a file manager hands it over, a text/uri-list, decoded as
    // the desktop front end decodes it. Nothing is queued when no item is
    // a local file, or while the window takes no drops: on the desktop such
    // a drag finds no drop site.
    void DropUris(const std::vector<std::string>& uris);
    void QueueAnswer(MessageAnswer answer) { answers_.push_back(answer); }
    // A key press: a shortcut of the loaded table becomes its command, as
    // the desktop's accelerators do; any other key arrives as a key. A
    // repeat is the desktop's auto-repeat of a held key.
    void PressKey(const std::string& name, bool repeat = false);
    // A pad through SDL, as a device is: a virtual one plugged in (on first
    // use), its buttons and its left stick, read when events are polled.
    bool PlugPad();
    void UnplugPad();
    bool PadButton(std::string_view name, bool down);
    void PadStick(int16_t x, int16_t y);
    // The player picks an item of the menu bar; nothing happens without a
    // menu bar (full screen) or when the bar has no such item.
    bool ChooseMenuItem(int32_t command);
    // A right-button press at p; the popup menu that it opens is answered
    // with command (0: dismissed without a choice).
    void RightClick(Point p, int32_t command);
    // How the player answers the next dialog: the marks wanted on its
    // buttons (each one that differs is clicked, in order), then the button
    // pressed (or endWithClose for the close box). Unscripted dialogs are
    // answered with their default button.
    struct DialogAnswer {
        std::vector<std::pair<int32_t, bool>> marks;
        int32_t button = 0;  // 0: the default push button
        bool endWithClose = false;
    };
    void QueueDialogAnswer(DialogAnswer answer) { dialogAnswers_.push_back(std::move(answer)); }
    // How the player answers the next file chooser that opens: the items
    // picked, or none for a cancel. Only what the desktop's chooser of
    // that kind can hand back is handed back: existing files other than
    // folders from the file chooser, one folder from the folder chooser;
    // with nothing left the chooser is cancelled. Unscripted choosers are
    // cancelled.
    void QueueChooserAnswer(std::vector<std::string> picked) { chooserAnswers_.push_back(std::move(picked)); }
    void FailBrowser(bool fail) { failBrowser_ = fail; }
    void SetWindowFormat(PixelFormat f) { windowFormat_ = f; }
    void FailWindowCreation(bool fail) { failWindow_ = fail; }
    void LoseNextPresent() { loseNextPresent_ = true; }
    // Virtual time a present takes; without any cost every frame would start
    // in the same millisecond and the pacing would never sleep.
    void SetPresentCost(uint32_t ms) { presentCostMs_ = ms; }

    const Surface* LastFrame() const { return lastFrame_.get(); }
    uint32_t PresentCount() const { return presents_; }
    uint32_t SleptMs() const { return slept_; }
    bool WindowExists() const { return windowExists_; }
    bool CursorShown() const { return cursorShown_; }
    bool AcceptingDrops() const { return acceptDrops_; }
    uint32_t RaiseCount() const { return raised_; }
    bool FullScreen() const { return fullScreen_; }
    const std::string& Title() const { return title_; }
    struct AskedMessage {
        std::string text, caption;
        MessageButtons buttons;
        MessageAnswer answer;
    };
    const std::vector<AskedMessage>& Messages() const { return messages_; }
    // Each popup menu shown: its items, in order, as the player saw them.
    const std::vector<MenuItem>& PopupsShown() const { return popups_; }
    const std::vector<std::string>& DialogsShown() const { return dialogs_; }
    const std::vector<std::string>& BrowserOpened() const { return browsed_; }
    // Each file chooser opened, as the game asked for it.
    const std::vector<FileChooser>& ChoosersShown() const { return choosers_; }
    const Menu* MenuBar() const { return menuBar_ ? &*menuBar_ : nullptr; }
    const std::vector<Accelerator>& Accelerators() const { return accelerators_; }
    size_t IconBytes() const { return iconBytes_; }
    bool Shown() const { return shown_; }
    uint32_t MovesTopLeft() const { return movesTopLeft_; }

private:
    uint32_t now_;
    uint32_t boot_;
    // Virtual monotonic time starts well past 0 as well.
    static constexpr uint64_t bootMicros_ = 1000000000u;
    uint32_t calendar_;
    uint32_t slept_ = 0;
    Point pointer_{320, 240};
    bool held_ = false;
    bool pressedSincePoll_ = false;
    PixelFormat windowFormat_ = PixelFormat::Xrgb8888;
    bool failWindow_ = false;
    bool windowExists_ = false;
    bool shown_ = false;
    bool fullScreen_ = false;
    bool cursorShown_ = true;
    bool acceptDrops_ = false;
    uint32_t raised_ = 0;
    bool loseNextPresent_ = false;
    std::string title_;
    std::unique_ptr<Surface> lastFrame_;
    uint32_t presents_ = 0;
    uint32_t presentCostMs_ = 1;
    std::deque<WindowEvent> events_;
    std::deque<MessageAnswer> answers_;
    std::vector<AskedMessage> messages_;
    std::optional<Menu> menuBar_;
    std::vector<Accelerator> accelerators_;
    size_t iconBytes_ = 0;
    std::deque<int32_t> popupChoices_;
    std::vector<MenuItem> popups_;
    std::deque<DialogAnswer> dialogAnswers_;
    std::vector<std::string> dialogs_;
    std::vector<std::string> browsed_;
    std::deque<std::vector<std::string>> chooserAnswers_;
    std::vector<FileChooser> choosers_;
    bool failBrowser_ = false;
    uint32_t movesTopLeft_ = 0;
    bool loadsWithinFrame_ = true;
    // The pads outlive the virtual pad, which they must see unplugged.
    std::unique_ptr<Gamepads> pads_;
    std::unique_ptr<VirtualPad> pad_;

    void PollPads();
};

}  // namespace platform
