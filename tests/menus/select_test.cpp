/*
 * Exercises the main menu in a headless game: which scene and voice a click gives, where the click
 * areas end, when the hover tick is armed, and how quitting is confirmed. The fixture comes in
 * from the title by holding the button, then releases it and runs a frame, so the menu starts with
 * the button up. ClickAt runs a single frame and releases the button without running another, so
 * the sound slots are read just as the click left them.
 */
#include <gtest/gtest.h>

#include "gfx/balloon.h"
#include "support/scratch_dir.h"
#include "support/headless_game.h"
#include "support/held_sound.h"

namespace {

using shared::SceneId;
using testing_support::ScratchDir;
using testing_support::HeadlessGame;
using testing_support::SlotPlays;

// The main menu, reached from the title by holding the button.
struct SelectFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(g.Start());
        // Scene changes are instant in these tests.
        g.game.shell.options.screenEffects = false;
        g.Frame();
        g.fe.MovePointer({320, 240});
        g.fe.ButtonDown();
        ASSERT_EQ(g.Frame(), SceneId::Select);
        g.fe.ButtonUp();
        ASSERT_EQ(g.Frame(), SceneId::Select);
    }
    SceneId ClickAt(shared::Point p) {
        g.fe.MovePointer(p);
        g.fe.ButtonDown();
        const SceneId next = g.Frame();
        g.fe.ButtonUp();
        return next;
    }
    uint8_t Armed() const { return g.game.files.panel.HoverTickArmed; }

    ScratchDir dir{ScratchDir::kSound};
    HeadlessGame g;
};

TEST_F(SelectFixture, EachItemPlaysItsVoiceAndLeadsToItsScene) {
    struct Case {
        shared::Point p;
        SceneId scene;
        const char* voice;
    } cases[] = {
        {{192, 128}, SceneId::GameSelect, "Sound/Let'sPanelEco.wav"},
        {{384, 224}, SceneId::FileList, "Sound/pashepae_2.wav"},
        {{300, 256}, SceneId::Score, "Sound/kakoEco.wav"},
        {{352, 352}, SceneId::Option, "Sound/mairimasuEco.wav"},
    };
    for (const Case& c : cases) {
        // The click before this one left another scene current, so the menu is put back and given
        // a frame with the button up.
        g.game.shell.CurrentScene = SceneId::Select;  // back, as a menu command would
        g.Frame();
        EXPECT_EQ(ClickAt(c.p), c.scene) << c.voice;
        EXPECT_TRUE(SlotPlays(g.game.sound, g.game.sound.EffectSlot1, c.voice)) << c.voice;
    }
}

// Together with the Play click at x = 192 in the test above, these points place its area from 192
// to 352 with both ends inside: 191 and 353 miss, 352 hits. The click that leaves the menu comes
// last.
TEST_F(SelectFixture, HitRectanglesIncludeTheirEdgesAndNothingElse) {
    EXPECT_EQ(ClickAt({353, 160}), SceneId::Select);
    EXPECT_EQ(ClickAt({300, 176}), SceneId::Select) << "the gap between Play and Register";
    EXPECT_EQ(ClickAt({191, 140}), SceneId::Select);
    EXPECT_TRUE(g.fe.Messages().empty());
    EXPECT_EQ(ClickAt({352, 160}), SceneId::GameSelect);
}

TEST_F(SelectFixture, TheTickIsArmedOnlyInAFrameWithNoItemHovered) {
    g.fe.MovePointer({300, 40});
    g.Frame();
    ASSERT_EQ(Armed(), 1);
    {
        const testing_support::HeldSound held(g.game.sound);
        g.fe.MovePointer({250, 140});  // Play
        g.Frame();
        EXPECT_EQ(Armed(), 0);
        EXPECT_TRUE(SlotPlays(g.game.sound, g.game.sound.EffectSlot1, "Sound/ti.wav"));
    }
    // No frame runs over empty ground between the two items, so the tick stays disarmed.
    g.fe.MovePointer({250, 200});  // straight onto Register
    g.Frame();
    EXPECT_EQ(Armed(), 0) << "no second tick";
    g.fe.MovePointer({570, 450});  // and onto Quit
    g.Frame();
    EXPECT_EQ(Armed(), 0);
    g.fe.MovePointer({250, 176});  // the gap
    g.Frame();
    EXPECT_EQ(Armed(), 1);
}

TEST_F(SelectFixture, TheHintShowsAtOnceAtThePointer) {
    const shared::Point p{250, 330};  // Options: 7 x 2, below
    g.fe.MovePointer(p);
    g.Frame();
    const gfx::BalloonGeometry geometry = gfx::MessageBalloonGeometry(p.x, p.y, gfx::BalloonSize(7, 2), 2);
    const shared::Rect body = geometry.body[0];
    EXPECT_GT(body.top, p.y);
    // The bottom edge is exclusive, so the last row is bottom - 1. The mask drops the top byte and
    // leaves the colour.
    EXPECT_EQ(g.fe.LastFrame()->PixelAt(body.left + body.Width() / 2, body.bottom - 1) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(SelectFixture, QuitAsksFirstAndCancelKeepsTheMenu) {
    // Queued first, as the question is asked during the click's frame.
    g.fe.QueueAnswer(platform::MessageAnswer::Cancel);
    EXPECT_EQ(ClickAt({576, 448}), SceneId::Select);
    ASSERT_EQ(g.fe.Messages().size(), 1u);
    EXPECT_EQ(g.fe.Messages()[0].text, "終了します。いいですか？");
    EXPECT_EQ(g.fe.Messages()[0].caption, "終了");
    EXPECT_EQ(g.fe.Messages()[0].buttons, platform::MessageButtons::OkCancel);
    EXPECT_TRUE(SlotPlays(g.game.sound, g.game.sound.EffectSlot2, "Sound/baibai.wav"))
        << "the goodbye has already played";
    EXPECT_FALSE(g.game.shell.quitPosted);
    EXPECT_EQ(g.Frame(), SceneId::Select);

    g.fe.QueueAnswer(platform::MessageAnswer::Ok);
    g.fe.MovePointer({544, 464});
    g.fe.ButtonDown();
    g.Frame();
    // Cancel changed neither of these; Ok has to change both.
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Quit);
    EXPECT_TRUE(g.game.shell.quitPosted);
}

}  // namespace
