// The title, the options and the score list by keys: the highlight walks
// the buttons down the screen, Return presses, BackSpace goes back; Left and
// Right turn the score pages.
#include <gtest/gtest.h>

#include "support/scratch_dir.h"
#include "support/headless_game.h"

namespace {

using shared::SceneId;

class MenuKeys : public ::testing::Test {
protected:
    void Enter(SceneId scene) {
        ASSERT_TRUE(g.Start());
        g.game.shell.options.screenEffects = false;
        g.Frame();
        g.game.shell.CurrentScene = scene;
        g.fe.MovePointer({20, 470});
        g.Frame();
        ASSERT_EQ(g.game.scenes.EnteredScene, scene);
    }
    void Key(const char* key, bool repeat = false) {
        g.fe.PressKey(key, repeat);
        g.Frame();
        while (!g.game.input.keys.steps.empty()) g.Frame();
    }

    testing_support::ScratchDir dir{testing_support::ScratchDir::kSound};
    testing_support::HeadlessGame g;
};

TEST_F(MenuKeys, OptionsSwitchesByTheHighlightAndBackByBackSpace) {
    Enter(SceneId::Option);
    const shared::OptionFlags before = g.game.shell.options;
    Key("Down");
    Key("Return");
    EXPECT_NE(g.game.shell.options.screenEffects, before.screenEffects) << "the first switch";
    Key("Down");
    Key("space");
    EXPECT_NE(g.game.shell.options.frameRate, before.frameRate) << "the second";
    Key("space", true);
    EXPECT_NE(g.game.shell.options.frameRate, before.frameRate) << "not switched back by a repeat";
    Key("Up");
    Key("Up");
    Key("Return");
    EXPECT_EQ(g.game.shell.options.screenEffects, before.screenEffects) << "the first, back again";
    Key("Up");  // stays on the first
    EXPECT_EQ(g.game.input.PointerPos, (shared::Point{256, 144}));
    for (int i = 0; i < 6; ++i) Key("Down");
    EXPECT_EQ(g.game.input.PointerPos, (shared::Point{256, 432})) << "back, the last";
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Option);
    Key("BackSpace");
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Select);
}

TEST_F(MenuKeys, ScoresTurnByLeftAndRightAndStopAtTheEnds) {
    Enter(SceneId::Score);
    uint8_t& page = g.game.files.score.ScorePage;
    ASSERT_EQ(page, 0);
    Key("Left");
    EXPECT_EQ(page, 0);
    Key("Right");
    Key("Right");
    EXPECT_EQ(page, 2);
    Key("Right", true);
    EXPECT_EQ(page, 2) << "a page button takes no repeat";
    Key("Left");
    EXPECT_EQ(page, 1);
    // The highlight walks clear all, previous, next and back, top to
    // bottom, from the button Left left it on.
    Key("Down");
    Key("Return");
    EXPECT_EQ(page, 2) << "next, pressed from the highlight";
    g.fe.QueueAnswer(platform::MessageAnswer::Cancel);
    Key("Up");
    Key("Up");
    Key("Return");
    ASSERT_EQ(g.fe.Messages().size(), 1u) << "clear all asks first";
    Key("BackSpace");
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Select);
}

// The title leaves on Return, space or a pad's A or Start as on a held
// button, with its call; a repeat of a key held from before does not.
TEST_F(MenuKeys, TheTitleGoesOnByReturnSpaceOrThePad) {
    const struct {
        const char* key;
        const char* pad;
    } cases[] = {{"Return", nullptr}, {"space", nullptr}, {nullptr, "a"}, {nullptr, "start"}};
    Enter(SceneId::Start);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key ? c.key : c.pad);
        g.game.shell.CurrentScene = SceneId::Start;
        g.Frame();
        ASSERT_EQ(g.game.scenes.EnteredScene, SceneId::Start);
        Key("Return", true);
        EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Start) << "not on a repeat";
        if (c.key) {
            g.fe.PressKey(c.key);
        } else {
            ASSERT_TRUE(g.fe.PadButton(c.pad, true));
        }
        g.Frame();
        EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Select);
        EXPECT_TRUE(testing_support::SlotPlays(g.game.sound, g.game.sound.EffectSlot1, "Sound/ikuze.wav"));
        if (c.pad) g.fe.PadButton(c.pad, false);
        g.Frame();
    }
}

}  // namespace
