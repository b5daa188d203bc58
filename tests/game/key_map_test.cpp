// Keys as the pointer moves and presses a player would make, seen through
// the main menu: what a key shows and does against the mouse doing the same,
// the highlight's walk, the mouse taking over, and repeats.
#include "game/key_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "support/headless_game.h"

namespace {

using shared::Point;
using shared::SceneId;
using testing_support::HeadlessGame;

// The main menu's items, top to bottom, and where a key puts the pointer.
constexpr Point kPlay{272, 144}, kRegister{288, 208}, kScores{288, 272}, kOptions{272, 336}, kQuit{576, 448};

// Started, on the main menu, the effects off so that changes are instant.
void ToTheMenu(HeadlessGame& g) {
    ASSERT_TRUE(g.Start());
    g.game.shell.options.screenEffects = false;
    g.Frame();
    g.game.shell.CurrentScene = SceneId::Select;
    g.fe.MovePointer({40, 40});
    g.Frame();
    ASSERT_EQ(g.game.scenes.EnteredScene, SceneId::Select);
}

bool SameFrames(const platform::Surface& a, const platform::Surface& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int32_t y = 0; y < a.Height(); ++y) {
        for (int32_t x = 0; x < a.Width(); ++x) {
            if (a.PixelAt(x, y) != b.PixelAt(x, y)) return false;
        }
    }
    return true;
}

TEST(KeysInTheMenu, EachKeyShowsAndDoesWhatTheMouseWould) {
    testing_support::ScratchDir dir{testing_support::ScratchDir::kSound};
    HeadlessGame keys(7), mouse(7);
    ToTheMenu(keys);
    ToTheMenu(mouse);
    auto both = [&](const char* what) {
        keys.Frame();
        mouse.Frame();
        SCOPED_TRACE(what);
        EXPECT_EQ(keys.game.input.PointerPos, mouse.game.input.PointerPos);
        EXPECT_EQ(keys.game.input.ButtonState, mouse.game.input.ButtonState);
        EXPECT_EQ(keys.game.shell.CurrentScene, mouse.game.shell.CurrentScene);
        EXPECT_EQ(keys.game.files.panel.HoverTickArmed, mouse.game.files.panel.HoverTickArmed);
        ASSERT_TRUE(keys.fe.LastFrame() && mouse.fe.LastFrame());
        EXPECT_TRUE(SameFrames(*keys.fe.LastFrame(), *mouse.fe.LastFrame()))
            << "the highlight, the pointer and the hint as the mouse shows them";
    };
    keys.fe.PressKey("Down");
    mouse.fe.MovePointer(kPlay);
    both("onto the first item");
    keys.fe.PressKey("Down");
    mouse.fe.MovePointer(kRegister);
    both("onto the next");
    for (int i = 0; i < 20; ++i) both("resting there");
    keys.fe.PressKey("Return");
    mouse.fe.ButtonDown();
    both("the press");
    mouse.fe.ButtonUp();
    both("the release");
    EXPECT_EQ(keys.game.scenes.EnteredScene, SceneId::FileList);
}

TEST(KeysInTheMenu, UpAndDownWalkTheItemsDownTheScreenAndStopAtTheEnds) {
    const struct {
        std::vector<const char*> keys;
        Point at;
    } cases[] = {
        {{"Down"}, kPlay},
        {{"Up"}, kQuit},  // none highlighted yet: Up takes the last
        {{"Down", "Down", "Down"}, kScores},
        {{"Down", "Down", "Down", "Down", "Down", "Down", "Down"}, kQuit},
        {{"Up", "Up"}, kOptions},
        {{"Down", "Up", "Up", "Up"}, kPlay},
    };
    testing_support::ScratchDir dir{testing_support::ScratchDir::kSound};
    HeadlessGame g;
    ToTheMenu(g);
    int away = 0;
    for (const auto& c : cases) {
        // The mouse moved away over no item: nothing highlighted.
        g.fe.MovePointer({40 + ++away, 40});
        g.Frame();
        for (const char* key : c.keys) {
            g.fe.PressKey(key);
            g.Frame();
        }
        EXPECT_EQ(g.game.input.PointerPos, c.at) << c.keys.size() << " keys, the first " << c.keys[0];
        EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Select);
    }
}

TEST(KeysInTheMenu, TheHighlightStartsFromTheItemUnderTheMouse) {
    testing_support::ScratchDir dir{testing_support::ScratchDir::kSound};
    HeadlessGame g;
    ToTheMenu(g);
    g.fe.MovePointer({200, 260});  // over the scores
    g.Frame();
    g.fe.PressKey("Down");
    g.Frame();
    EXPECT_EQ(g.game.input.PointerPos, kOptions);
    g.fe.PressKey("Return");
    g.Frame();
    g.Frame();
    EXPECT_EQ(g.game.scenes.EnteredScene, SceneId::Option);
}

TEST(KeysInTheMenu, TheMouseTakesOverWhenItMovesOrPresses) {
    testing_support::ScratchDir dir{testing_support::ScratchDir::kSound};
    HeadlessGame g;
    ToTheMenu(g);
    g.fe.PressKey("Down");
    g.Frame();
    ASSERT_EQ(g.game.input.PointerPos, kPlay);
    for (int i = 0; i < 5; ++i) g.Frame();
    EXPECT_EQ(g.game.input.PointerPos, kPlay) << "a still mouse leaves the keys' pointer alone";

    g.fe.MovePointer({41, 40});
    g.Frame();
    EXPECT_EQ(g.game.input.PointerPos, (Point{41, 40}));

    // A press where the mouse is, without a move, is the mouse's too.
    g.fe.PressKey("Down");
    g.Frame();
    ASSERT_EQ(g.game.input.PointerPos, kPlay);
    g.fe.ButtonDown();
    g.Frame();
    g.fe.ButtonUp();
    EXPECT_EQ(g.game.input.PointerPos, (Point{41, 40}));
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Select) << "the press landed where the mouse is, on no item";
}

// A held key repeats, and a repeat never presses: a held Return leaves a
// scene or asks the quit question once.
TEST(KeysInTheMenu, ARepeatNeverPressesAButton) {
    testing_support::ScratchDir dir{testing_support::ScratchDir::kSound};
    HeadlessGame g;
    ToTheMenu(g);
    g.fe.PressKey("Down");
    g.Frame();
    for (int i = 0; i < 5; ++i) {
        g.fe.PressKey("Return", true);
        g.Frame();
    }
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Select);

    // Moving the highlight is no press: it repeats.
    for (int i = 0; i < 4; ++i) {
        g.fe.PressKey("Down", true);
        g.Frame();
    }
    ASSERT_EQ(g.game.input.PointerPos, kQuit);

    g.fe.QueueAnswer(platform::MessageAnswer::Cancel);
    g.fe.PressKey("Return");
    for (int i = 0; i < 10; ++i) {
        g.fe.PressKey("Return", true);
        g.Frame();
    }
    EXPECT_EQ(g.fe.Messages().size(), 1u) << "one question, not answered by the held key";
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Select);
}

}  // namespace
