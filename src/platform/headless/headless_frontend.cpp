/*
 * Plays the desktop's part from scripted input. Input calls append window events to one queue that
 * PollEvent hands out oldest first, while message boxes, popup menus, dialogs and file choosers
 * take their answers from queues of their own. Those modal calls return at once, so an answer has
 * to be queued before the game asks; without one a default applies. What the game showed is
 * recorded for inspection. Pad keys join the same event queue through PollPads, which reads the
 * virtual clock that Present also moves.
 */
#include "platform/headless/headless_frontend.h"

#include <algorithm>

#include "platform/drop_uri.h"
#include "platform/folder_search.h"

namespace platform {

namespace {

// Searches the submenus too, depth first. A popup's own id never matches, since only a Command
// item can be picked.
bool MenuHas(const std::vector<MenuItem>& items, int32_t command) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Command && item.id == command) return true;
        if (item.kind == MenuItem::Kind::Popup && MenuHas(item.items, command)) return true;
    }
    return false;
}

// Check marks of a dialog's buttons, with auto radio buttons that clear the
// rest of their group when one is clicked.
class HeadlessDialog : public DialogHost {
public:
    explicit HeadlessDialog(const DialogTemplate& dialog) : dialog_(dialog) {}
    void SetCheck(int32_t id, bool checked) override { checks_[id] = checked; }
    bool GetCheck(int32_t id) const override {
        const auto it = checks_.find(id);
        return it != checks_.end() && it->second;
    }
    // Only records the end; the procedure runs on until it returns, and DialogBox looks at Ended
    // between messages. A later call replaces the result.
    void EndDialog(int32_t result) override {
        ended_ = true;
        result_ = result;
    }
    bool Ended() const { return ended_; }
    int32_t Result() const { return result_; }

    // What a click on the control does to the check marks.
    void Click(int32_t id) {
        const auto& cs = dialog_.controls;
        const auto it = std::find_if(cs.begin(), cs.end(), [&](const DialogControl& c) { return c.id == id; });
        if (it == cs.end()) return;
        if (it->kind == DialogControlKind::CheckBox) checks_[id] = !GetCheck(id);
        if (it->kind != DialogControlKind::RadioButton) return;
        // Walks back to the control that starts the group, then forward to the next start. With A
        // (start), B, C and D (start), all radio buttons, a click on C goes back to A, clears A
        // and B, checks C and stops at D.
        auto first = it;
        while (first != cs.begin() && !first->startsGroup) --first;
        for (auto c = first; c != cs.end() && (c == first || !c->startsGroup); ++c)
            if (c->kind == DialogControlKind::RadioButton) checks_[c->id] = c->id == id;
    }
    bool Has(int32_t id) const {
        return std::any_of(dialog_.controls.begin(), dialog_.controls.end(),
                           [&](const DialogControl& c) { return c.id == id; });
    }
    int32_t DefaultButton() const {
        for (const DialogControl& c : dialog_.controls)
            if (c.kind == DialogControlKind::DefaultPushButton) return c.id;
        return 0;
    }

private:
    const DialogTemplate& dialog_;
    std::map<int32_t, bool> checks_;
    bool ended_ = false;
    // What DialogBox returns when the procedure never calls EndDialog, not even on Close.
    int32_t result_ = -1;
};

}  // namespace

// The high bit tells that the button is down now, the low bit that it went down since the last
// poll; reading clears the low bit. A click that begins and ends between two polls gives 0x0001
// once, then 0; a held button gives 0x8001, then 0x8000.
uint16_t HeadlessFrontEnd::PollLeftButton() {
    uint16_t state = held_ ? 0x8000 : 0;
    if (pressedSincePoll_) state |= 0x0001;
    pressedSincePoll_ = false;
    return state;
}

// Leaves pressedSincePoll_ alone, so that a click shorter than the polling interval is still seen.
void HeadlessFrontEnd::ButtonUp() {
    held_ = false;
    WindowEvent up;
    up.kind = WindowEvent::Kind::LeftButtonUp;
    up.point = pointer_;
    events_.push_back(up);
}

void HeadlessFrontEnd::ShowMainWindow() {
    shown_ = true;
    // A shown window is activated, as a desktop would.
    WindowEvent active;
    active.kind = WindowEvent::Kind::Activate;
    active.value = 1;
    events_.push_back(active);
}

bool HeadlessFrontEnd::CursorPos(Point& out) {
    out = pointer_;
    return true;
}

bool HeadlessFrontEnd::CreateMainWindow(const std::string& title, const Menu& menu,
                                        std::span<const std::span<const uint8_t>> iconPngs) {
    if (failWindow_) return false;
    title_ = title;
    menuBar_ = menu;
    iconBytes_ = 0;
    for (const std::span<const uint8_t> png : iconPngs) iconBytes_ += png.size();
    windowExists_ = true;
    return true;
}

void HeadlessFrontEnd::SetMenuBar(const Menu* menu) {
    if (menu) {
        menuBar_ = *menu;
    } else {
        menuBar_.reset();
    }
}

void HeadlessFrontEnd::PressKey(const std::string& name, bool repeat) {
    WindowEvent e;
    e.kind = WindowEvent::Kind::Key;
    // A test may send a name the desktop never gives; it arrives as it is.
    if (!ParseKeyName(name, e.key)) e.key.key = name;
    // Set after the parse, which replaces the whole KeyEvent when it succeeds.
    e.key.repeat = repeat;
    for (const Accelerator& a : accelerators_) {
        if (AcceleratorName(a) != name) continue;
        e.kind = WindowEvent::Kind::Command;
        e.value = a.command;
        e.key = {};
        break;
    }
    events_.push_back(std::move(e));
}

// Calling it again adds no second pad. Success needs both ends: the virtual device attached and at
// least one pad opened by the poll.
bool HeadlessFrontEnd::PlugPad() {
    if (!pads_) pads_ = std::make_unique<Gamepads>();
    if (!pad_) pad_ = std::make_unique<VirtualPad>();
    // The pad is opened before any of its buttons can be pressed.
    PollPads();
    return pad_->Attached() && pads_->OpenCount() > 0;
}

void HeadlessFrontEnd::UnplugPad() {
    // The device has to go first, so that the poll after it finds the pad missing; pads_ stays for
    // the next plug.
    pad_.reset();
    PollPads();
}

bool HeadlessFrontEnd::PadButton(std::string_view name, bool down) {
    if (!pad_ && !PlugPad()) return false;
    return pad_->SetButton(name, down);
}

void HeadlessFrontEnd::PadStick(int16_t x, int16_t y) {
    if (!pad_ && !PlugPad()) return;
    pad_->SetStick(x, y);
}

void HeadlessFrontEnd::PollPads() {
    if (!pads_) return;
    std::vector<KeyEvent> keys;
    pads_->Poll(now_, keys);
    for (KeyEvent& key : keys) {
        WindowEvent e;
        e.kind = WindowEvent::Kind::Key;
        e.key = std::move(key);
        events_.push_back(std::move(e));
    }
}

bool HeadlessFrontEnd::ChooseMenuItem(int32_t command) {
    if (!windowExists_ || !menuBar_ || !MenuHas(menuBar_->popups, command)) return false;
    WindowEvent e;
    e.kind = WindowEvent::Kind::Command;
    e.value = command;
    events_.push_back(std::move(e));
    return true;
}

void HeadlessFrontEnd::RightClick(Point p, int32_t command) {
    pointer_ = p;
    WindowEvent e;
    e.kind = WindowEvent::Kind::RightButtonDown;
    e.point = p;
    events_.push_back(std::move(e));
    // Choices are matched to popups by order alone: one whose click opens no menu stays queued for
    // the next popup.
    popupChoices_.push_back(command);
}

int32_t HeadlessFrontEnd::TrackPopupMenu(const MenuItem& popup, Point) {
    popups_.push_back(popup);
    int32_t choice = 0;
    if (!popupChoices_.empty()) {
        choice = popupChoices_.front();
        popupChoices_.pop_front();
    }
    // A choice that this menu does not hold is used up all the same and counts as a dismissal.
    if (choice == 0 || !MenuHas(popup.items, choice)) return 0;
    // The item is picked with a left click that the menu, not the game,
    // receives; the press still shows in the button's state.
    pressedSincePoll_ = true;
    return choice;
}

int32_t HeadlessFrontEnd::DialogBox(const DialogTemplate& dialog, const DialogProc& procedure) {
    dialogs_.push_back(dialog.caption);
    HeadlessDialog host(dialog);
    // Comes first because the procedure may set its initial marks here, and the wanted marks are
    // compared with them.
    procedure(host, DialogMessage::InitDialog, 0);
    DialogAnswer answer;
    if (!dialogAnswers_.empty()) {
        answer = dialogAnswers_.front();
        dialogAnswers_.pop_front();
    }
    for (const auto& [id, wanted] : answer.marks) {
        if (host.Ended()) break;
        // A mark already as wanted gets no click, since a click would toggle a check box away from
        // it.
        if (!host.Has(id) || host.GetCheck(id) == wanted) continue;
        host.Click(id);
        // Sent after the marks have changed, so that GetCheck gives the procedure the new state.
        procedure(host, DialogMessage::Command, id);
    }
    if (!host.Ended()) {
        if (answer.endWithClose) {
            procedure(host, DialogMessage::Close, 0);
        } else {
            const int32_t button = answer.button != 0 ? answer.button : host.DefaultButton();
            procedure(host, DialogMessage::Command, button);
        }
    }
    // A procedure that does not end its dialog would leave a player stuck in
    // it; the close box always ends it.
    if (!host.Ended()) procedure(host, DialogMessage::Close, 0);
    return host.Result();
}

bool HeadlessFrontEnd::ChooseFiles(const FileChooser& chooser, std::vector<std::string>& chosen) {
    choosers_.push_back(chooser);
    if (chooserAnswers_.empty()) return false;
    const std::vector<std::string> picked = std::move(chooserAnswers_.front());
    chooserAnswers_.pop_front();
    chosen.clear();
    for (const std::string& path : picked) {
        const EntryKind kind = KindOfPath(path);
        const bool folder = kind == EntryKind::Folder || kind == EntryKind::LinkedFolder;
        // For a missing path, a folder and a file picked in that order, the folder chooser returns
        // the folder and the file chooser the file.
        if (chooser.kind == FileChooser::Kind::Folder) {
            if (!folder) continue;
            chosen.push_back(path);
            break;
        }
        if (!folder && kind != EntryKind::Missing) chosen.push_back(path);
    }
    return !chosen.empty();
}

bool HeadlessFrontEnd::OpenInBrowser(const std::string& absolutePath) {
    if (failBrowser_) return false;
    browsed_.push_back(absolutePath);
    return true;
}

Result HeadlessFrontEnd::Present(const Surface& frame) {
    // Loses one present only: the last frame, the count and the clock stay as they were.
    if (loseNextPresent_) {
        loseNextPresent_ = false;
        return Result::SurfaceLost;
    }
    if (!lastFrame_ || lastFrame_->Format() != frame.Format())
        lastFrame_ = std::make_unique<Surface>(frame.Width(), frame.Height(), frame.Format());
    lastFrame_->BltFast(0, 0, frame, nullptr, false);
    ++presents_;
    now_ += presentCostMs_;
    return Result::Ok;
}

MessageAnswer HeadlessFrontEnd::MessageBox(const std::string& text, const std::string& caption,
                                           MessageButtons buttons) {
    // Unscripted questions are cancelled, so nothing is lost by default.
    MessageAnswer answer = buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    messages_.push_back({text, caption, buttons, answer});
    return answer;
}

void HeadlessFrontEnd::DropUris(const std::vector<std::string>& uris) {
    if (!acceptDrops_) return;
    WindowEvent drop;
    drop.kind = WindowEvent::Kind::Drop;
    drop.paths = PathsFromUris(uris);
    if (!drop.paths.empty()) events_.push_back(std::move(drop));
}

bool HeadlessFrontEnd::PollEvent(WindowEvent& out) {
    // Pads are read only once the queue has run dry, so events queued earlier come out before new
    // pad keys.
    if (events_.empty()) PollPads();
    if (events_.empty()) return false;
    out = std::move(events_.front());
    events_.pop_front();
    return true;
}

}  // namespace platform
