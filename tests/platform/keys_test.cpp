/*
 * Checks that key names are parsed into a key with its modifiers, that the parsed result is
 * written back in one fixed form, and that other spellings are refused. Accepted names go through
 * ParseKeyName and then KeyName, so the two functions are held to each other. Pad button names
 * have a separate check, an exact lookup.
 */
#include "platform/keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gamepad.h"

namespace {

using platform::KeyEvent;

// The written form can differ from the name read: "Shift+Ctrl+Up" comes back as "Ctrl+Shift+Up",
// so two spellings of one combination end up equal.
TEST(KeyNames, ReadAsTheDesktopNamesThemAndWrittenBackInOneOrder) {
    const struct {
        const char* name;
        const char* key;
        bool ctrl, alt, shift;
        const char* written;
    } cases[] = {
        {"Return", "Return", false, false, false, "Return"},
        {"space", "space", false, false, false, "space"},
        {"Shift+Right", "Right", false, false, true, "Shift+Right"},
        {"Ctrl+Left", "Left", true, false, false, "Ctrl+Left"},
        {"Shift+Ctrl+Up", "Up", true, false, true, "Ctrl+Shift+Up"},
        {"Alt+Return", "Return", false, true, false, "Alt+Return"},
        // plus is a key, not only a joint.
        {"plus", "plus", false, false, false, "plus"},
        {"Shift+plus", "plus", false, false, true, "Shift+plus"},
        {"KP_Add", "KP_Add", false, false, false, "KP_Add"},
        {"Page_Down", "Page_Down", false, false, false, "Page_Down"},
        {"R", "R", false, false, false, "R"},
        {"F1", "F1", false, false, false, "F1"},
        {"F12", "F12", false, false, false, "F12"},
        {"7", "7", false, false, false, "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new event for each name, so that no modifier is carried over from the case before.
        KeyEvent key;
        ASSERT_TRUE(platform::ParseKeyName(c.name, key));
        EXPECT_EQ(key.key, c.key);
        EXPECT_EQ(key.ctrl, c.ctrl);
        EXPECT_EQ(key.alt, c.alt);
        EXPECT_EQ(key.shift, c.shift);
        EXPECT_EQ(platform::KeyName(key), c.written);
    }
}

// Matching is exact, with no aliases or case folding. Function keys stop at F12 and take no
// leading zero, a modifier may not be given twice, and one with nothing after it is no key.
TEST(KeyNames, NamesTheDesktopNeverGivesAreRefused) {
    // Letters come upper-case; a modifier names a key only before one.
    for (const char* name : {"", "r", "return", "Enter", "Space", "F0", "F13", "F01", "Ctrl+", "Ctrl+Ctrl+T",
                             "Hyper+A", "Shift", "Left+", "+"}) {
        KeyEvent key;
        EXPECT_FALSE(platform::ParseKeyName(name, key)) << "'" << name << "'";
    }
}

TEST(PadButtons, SdlsOwnNamesAreKnown) {
    for (const char* name : {"a", "b", "x", "y", "start", "back", "leftshoulder", "rightshoulder", "dpup", "dpdown",
                             "dpleft", "dpright"})
        EXPECT_TRUE(platform::PadButtonKnown(name)) << name;
    for (const char* name : {"", "select", "l1", "dpad_up"}) EXPECT_FALSE(platform::PadButtonKnown(name)) << name;
}

}  // namespace
