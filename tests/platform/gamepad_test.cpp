// Pads through SDL's game controller API, played with SDL's virtual
// joysticks: no device file is needed.
#include "platform/gamepad.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Gamepads;
using platform::KeyEvent;
using platform::VirtualPad;

// Joins the events with spaces as key/button, with a star after a repeat, so a held right arrow
// reads "Right/dpright*" and a button without a key reads "/back". No events give an empty string,
// which is how the tests assert silence.
std::string Describe(const std::vector<KeyEvent>& keys) {
    std::string s;
    for (const KeyEvent& k : keys) {
        if (!s.empty()) s += ' ';
        s += k.key + "/" + k.padButton + (k.repeat ? "*" : "");
    }
    return s;
}

class Pad : public ::testing::Test {
protected:
    // The pad must exist before the first poll, because it is a poll that finds and opens it. A
    // failed ASSERT here keeps the test body from running.
    void SetUp() override {
        pad = std::make_unique<VirtualPad>();
        ASSERT_TRUE(pad->Attached());
        Poll();
        ASSERT_EQ(pads.OpenCount(), 1u) << "the plugged-in pad is opened";
    }
    // The pads' events at virtual time now.
    std::string Poll(bool deliver = true) {
        std::vector<KeyEvent> keys;
        pads.Poll(now, keys, deliver);
        return Describe(keys);
    }
    // Presses and releases at the same virtual time, so no repeat can fall due in between. A
    // release should bring no event; if one did, it would be appended after " | " and the caller's
    // comparison would fail.
    std::string Tap(const char* button) {
        pad->SetButton(button, true);
        std::string s = Poll();
        pad->SetButton(button, false);
        const std::string after = Poll();
        return after.empty() ? s : s + " | " + after;
    }

    // Virtual milliseconds, moved only by the tests, so the repeat timing does not depend on how
    // fast they run.
    uint32_t now = 5000;
    Gamepads pads;
    std::unique_ptr<VirtualPad> pad;
};

TEST_F(Pad, EachButtonArrivesAsTheKeyItStandsFor) {
    const struct {
        const char* button;
        const char* events;
    } cases[] = {
        {"a", "Return/a"},
        {"b", "BackSpace/b"},
        {"x", "Tab/x"},
        {"y", "R/y"},
        {"start", "Return/start"},
        {"leftshoulder", "Page_Up/leftshoulder"},
        {"rightshoulder", "Page_Down/rightshoulder"},
        {"dpup", "Up/dpup"},
        {"dpdown", "Down/dpdown"},
        {"dpleft", "Left/dpleft"},
        {"dpright", "Right/dpright"},
        // No key, but still a button the game hears.
        {"back", "/back"},
    };
    for (const auto& c : cases) EXPECT_EQ(Tap(c.button), c.events) << c.button;
}

// The due times are 400, 520, 640, 760 and 880. With polls at multiples of 16, 520 is seen at 528
// and 760 at 768. Counting from the poll instead would put the third repeat at 656, not 640.
TEST_F(Pad, AHeldButtonRepeatsAfter400MsThenEvery120Ms) {
    pad->SetButton("dpright", true);
    EXPECT_EQ(Poll(), "Right/dpright");
    std::vector<uint32_t> repeats;
    for (uint32_t t = 16; t <= 1000; t += 16) {
        now = 5000 + t;
        if (Poll() == "Right/dpright*") repeats.push_back(t);
    }
    // Frames of 16 ms: the first poll at or after each due time, and the
    // next one counted from when it was due.
    EXPECT_EQ(repeats, (std::vector<uint32_t>{400, 528, 640, 768, 880}));
    pad->SetButton("dpright", false);
    now += 16;
    EXPECT_EQ(Poll(), "");
    now += 2000;
    EXPECT_EQ(Poll(), "") << "a released button repeats no more";
}

TEST_F(Pad, TheLeftStickIsTheDPadOutsideItsDeadZoneAlongItsLongerAxis) {
    const struct {
        int16_t x, y;
        const char* events;
    } cases[] = {
        {8000, 0, ""},  // the edge of the dead zone is still dead
        {8001, 0, "Right/dpright"},
        {-32768, 0, "Left/dpleft"},
        {0, -20000, "Up/dpup"},
        {3000, 20000, "Down/dpdown"},
        {-20000, 19000, "Left/dpleft"},
    };
    // The larger magnitude picks the axis and its sign the direction, with negative y meaning up:
    // (-20000, 19000) is left. -32768 is worth a case because its magnitude does not fit in 16
    // bits.
    for (const auto& c : cases) {
        pad->SetStick(c.x, c.y);
        EXPECT_EQ(Poll(), c.events) << c.x << "," << c.y;
        pad->SetStick(0, 0);
        EXPECT_EQ(Poll(), "");
    }
}

TEST_F(Pad, TheStickHeldRepeatsAndTurningItIsANewPress) {
    pad->SetStick(30000, 0);
    EXPECT_EQ(Poll(), "Right/dpright");
    now += 200;
    // A move within the same direction must not restart the delay: the repeat below comes 400 ms
    // after the first press, not 400 ms after this move.
    pad->SetStick(31000, 1000);  // moved, but the same way
    EXPECT_EQ(Poll(), "");
    now += 200;
    EXPECT_EQ(Poll(), "Right/dpright*");
    pad->SetStick(0, 30000);
    EXPECT_EQ(Poll(), "Down/dpdown");
    now += 399;
    EXPECT_EQ(Poll(), "") << "the new direction waits its own delay";
    now += 1;
    EXPECT_EQ(Poll(), "Down/dpdown*");
    pad->SetStick(0, 0);
    now += 1000;
    EXPECT_EQ(Poll(), "");
}

TEST_F(Pad, PressesWhileNotDeliveringAreNotedButNeverArrive) {
    pad->SetButton("a", true);
    // A poll that does not deliver still records the button as down. Otherwise the first
    // delivering poll would take the held button for a new press.
    EXPECT_EQ(Poll(false), "");
    now += 1000;
    EXPECT_EQ(Poll(false), "");
    EXPECT_EQ(Poll(), "") << "the held button neither arrives nor repeats later";
    pad->SetButton("a", false);
    EXPECT_EQ(Poll(), "");
    EXPECT_EQ(Tap("a"), "Return/a");
}

TEST_F(Pad, UnpluggedThePadIsClosedAndItsHeldButtonStops) {
    pad->SetButton("dpleft", true);
    EXPECT_EQ(Poll(), "Left/dpleft");
    pad.reset();
    EXPECT_EQ(Poll(), "");
    EXPECT_EQ(pads.OpenCount(), 0u);
    now += 1000;
    EXPECT_EQ(Poll(), "") << "no repeat of a button on a pad that is gone";
    // Plugged in again, it plays at once.
    pad = std::make_unique<VirtualPad>();
    // This poll opens the new pad, as in SetUp; the tap below relies on it.
    Poll();
    EXPECT_EQ(pads.OpenCount(), 1u);
    EXPECT_EQ(Tap("b"), "BackSpace/b");
}

}  // namespace
