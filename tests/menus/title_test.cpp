/*
 * Checks the title scene: the greeting picked from the uptime, the walking figure's poses, the
 * opening call, the balloon at the pointer and the area in which a held button opens the menu. The
 * first two are plain functions tested over their time ranges; the rest run a headless game, which
 * is given one frame after Start before the title is examined.
 */
#include "menus/title.h"

#include <gtest/gtest.h>

#include "gfx/balloon.h"
#include "scene/banner.h"
#include "support/scratch_dir.h"
#include "support/headless_game.h"

namespace {

using shared::SceneId;
using testing_support::ScratchDir;
using testing_support::HeadlessGame;
using testing_support::SlotPlays;

// The lower bound of a range belongs to it. The changes come at 30 minutes and at 1, 2, 4 and 12
// hours, in milliseconds; 1799999 still gives the first greeting and the largest 32-bit value
// still gives the last.
TEST(TitleGreeting, FollowsTheUptimeAcrossEveryBoundary) {
    struct Case {
        uint32_t t;
        std::string_view starts;
        uint8_t columns, lines;
    } cases[] = {
        {0, "今日は", 10, 1},
        {1799999, "今日は", 10, 1},
        {1800000, "あら", 10, 1},
        {3599999, "あら", 10, 1},
        {3600000, "無理", 9, 1},
        {7200000, "泥と尼", 14, 1},
        {14400000, "お風呂", 11, 2},
        {43199999, "お風呂", 11, 2},
        {43200000, "ウ・・・", 10, 2},
        {0xFFFFFFFFu, "ウ・・・", 10, 2},
    };
    for (const Case& c : cases) {
        const menus::Greeting g = menus::TitleGreeting(c.t);
        EXPECT_TRUE(g.text.starts_with(c.starts)) << c.t << ": " << g.text;
        EXPECT_EQ(g.columns, c.columns) << c.t;
        EXPECT_EQ(g.lines, c.lines) << c.t;
    }
}

TEST(WalkingFigure, TakesAStepEvery128MillisecondsOfASecondLongCycle) {
    const shared::Rect up{608, 160, 640, 192}, mid{608, 192, 640, 224}, down{608, 224, 640, 256};
    for (uint32_t ms = 0; ms < 2048; ms += 16) {
        const uint32_t inCycle = ms % 1024;
        // In one cycle the middle pose holds for 0-127, down for 128-511, middle again for 512-639
        // and up for 640-1023.
        const shared::Rect expected = inCycle >= 640 ? up : (inCycle < 128 || (inCycle >= 512 && inCycle < 640)) ? mid : down;
        EXPECT_EQ(scene::WalkingFigurePose(ms, ms), expected) << ms;
    }
}

struct TitleFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(g.Start());
        // Scene changes are instant in these tests.
        g.game.shell.options.screenEffects = false;
        ASSERT_EQ(g.Frame(), SceneId::Start);
    }
    ScratchDir dir{ScratchDir::kSound};
    HeadlessGame g;
};

TEST_F(TitleFixture, EntryPlaysTheTitleCallAtOnce) {
    EXPECT_TRUE(SlotPlays(g.game.sound, g.game.sound.EffectSlot1, "Sound/pomuruPanelEco.wav"));
    ASSERT_TRUE(g.game.display.SceneSurface);
}

// One game at a time: a process holds one sound device.
TEST(TitleScene, AHeldButtonInsideTheMarginGoesToTheMenu) {
    ScratchDir dir{ScratchDir::kSound};
    // The margin is 16 pixels on a 640 by 480 screen, and its inner edge counts as inside: 16 to
    // 624 across and 16 to 464 down.
    struct Case {
        shared::Point p;
        bool leaves;
    } cases[] = {
        {{10, 240}, false}, {{15, 16}, false}, {{16, 15}, false}, {{625, 464}, false}, {{624, 465}, false},
        {{16, 16}, true},   {{624, 464}, true}, {{320, 240}, true},
    };
    for (const Case& c : cases) {
        // Built anew for each case, since leaving the title changes the scene. The old game is
        // destroyed at the end of the pass, before the next one starts.
        HeadlessGame fresh;
        ASSERT_TRUE(fresh.Start());
        fresh.game.shell.options.screenEffects = false;
        fresh.Frame();
        fresh.fe.MovePointer(c.p);
        // The poll that follows takes up the new press, so the frame sees the button merely held.
        fresh.fe.ButtonDown();
        // A button held since before this frame (bit 15 alone) is enough.
        fresh.fe.PollLeftButton();
        fresh.Frame();
        const SceneId expected = c.leaves ? SceneId::Select : SceneId::Start;
        EXPECT_EQ(fresh.game.shell.CurrentScene, expected) << c.p.x << "," << c.p.y;
        if (c.leaves) {
            EXPECT_TRUE(SlotPlays(fresh.game.sound, fresh.game.sound.EffectSlot1, "Sound/ikuze.wav"));
        }
    }
}

TEST_F(TitleFixture, TheGreetingFollowsThePointerAbove) {
    g.fe.MovePointer({320, 300});
    g.Frame();
    const platform::Surface* frame = g.fe.LastFrame();
    ASSERT_TRUE(frame);
    const gfx::BalloonGeometry geometry =
        gfx::MessageBalloonGeometry(320, 300, gfx::BalloonSize(10, 1), gfx::kBalloonAbove);
    // The returned geometry carries the side it was laid out for; it must be above for the checks
    // below to mean anything.
    ASSERT_EQ(geometry.side, gfx::kBalloonAbove);
    const shared::Rect body = geometry.body[0];
    EXPECT_LT(body.bottom, 300);
    // The balloon is white where the text leaves room, at its top edge.
    EXPECT_EQ(frame->PixelAt(body.left + body.Width() / 2, body.top) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
