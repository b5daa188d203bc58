#include "platform/headless/headless_frontend.h"

namespace platform {

uint16_t HeadlessFrontEnd::PollLeftButton() {
    uint16_t state = held_ ? 0x8000 : 0;
    if (pressedSincePoll_) state |= 0x0001;
    pressedSincePoll_ = false;
    return state;
}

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

bool HeadlessFrontEnd::CreateMainWindow(const std::string& title) {
    if (failWindow_) return false;
    title_ = title;
    windowExists_ = true;
    return true;
}

Result HeadlessFrontEnd::Present(const Surface& frame) {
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

bool HeadlessFrontEnd::PollEvent(WindowEvent& out) {
    if (events_.empty()) return false;
    out = std::move(events_.front());
    events_.pop_front();
    return true;
}

}  // namespace platform
