#include <gtest/gtest.h>

#include "gfx/draw.h"
#include "scene/dispatch.h"
#include "scene/restore.h"
#include "support/headless_game.h"

namespace {

using shared::SceneId;

using testing_support::HeadlessGame;

TEST(ChangeScene, EffectsOffRunsTheNewTickInTheSameFrame) {
    HeadlessGame g;
    ASSERT_TRUE(g.Start());
    g.game.shell.options.screenEffects = false;
    EXPECT_EQ(scene::ChangeScene(g.game, SceneId::Start), SceneId::Start);
    EXPECT_EQ(g.game.scenes.EnteredScene, SceneId::Start);
    EXPECT_EQ(g.game.scenes.TransitionActive, 0u);
    EXPECT_EQ(scene::ChangeScene(g.game, SceneId::Select), SceneId::Select);
}

TEST(ChangeScene, StayingCostsNothingAndDrawsNoRandom) {
    HeadlessGame g;
    ASSERT_TRUE(g.Start());
    scene::ChangeScene(g.game, SceneId::Start);
    const uint32_t seed = g.game.random.seed;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(scene::ChangeScene(g.game, SceneId::Start), SceneId::Start);
    EXPECT_EQ(g.game.random.seed, seed);
}

TEST(ChangeScene, EffectsOnCompletionFrameStillReturnsNine) {
    HeadlessGame g;
    ASSERT_TRUE(g.Start());
    shared::Random expected = g.game.random;
    const uint8_t number = static_cast<uint8_t>(shared::NextRandom(expected) % 17 + 1);
    // The entry frame is also the frame this effect completes on.
    EXPECT_EQ(scene::StepSceneChange(g.game, SceneId::Select, true), SceneId::TransitionFrame);
    EXPECT_EQ(g.game.scenes.TransitionNumber, number);
    EXPECT_EQ(g.game.scenes.EnteredScene, SceneId::Select);
    EXPECT_EQ(scene::StepSceneChange(g.game, SceneId::Select, true), SceneId::Select);
    EXPECT_EQ(g.game.scenes.TransitionActive, 0u);
}

TEST(ChangeScene, EntryRunsOncePerChangeEvenIfTheRequestChanges) {
    HeadlessGame g;
    ASSERT_TRUE(g.Start());
    g.game.scenes.TransitionActive = 1;  // a change already under way
    g.game.scenes.TransitionNumber = 5;
    const uint32_t seed = g.game.random.seed;
    scene::StepSceneChange(g.game, SceneId::Score, true);
    EXPECT_EQ(g.game.random.seed, seed) << "no new effect is drawn";
    EXPECT_EQ(g.game.scenes.TransitionNumber, 5);
}

TEST(RunFrame, FirstFrameEntersTheTitleAndTransitionFramesSetBusy) {
    HeadlessGame g;
    ASSERT_TRUE(g.Start());
    EXPECT_EQ(g.game.scenes.EnteredScene, SceneId::Quit);
    EXPECT_EQ(g.Frame(), SceneId::Start);
    EXPECT_EQ(g.game.scenes.EnteredScene, SceneId::Start);
    EXPECT_EQ(g.game.shell.TransitionBusy, 0u);
}

TEST(EnterScene, OutgoingScreenBecomesTheWorkSurface) {
    HeadlessGame g;
    ASSERT_TRUE(g.Start());
    gfx::FillSurfaceRect(*g.game.display.BackBuffer, nullptr, 0x0000FF);
    scene::EnterScene(g.game, SceneId::Select);
    EXPECT_EQ(g.game.display.WorkSurface->PixelAt(10, 10), 0xFF0000u);
    EXPECT_FALSE(g.game.display.SceneSurface) << "released for a scene other than OPTION or SCORE";
}

TEST(EnterScene, OptionAndScoreKeepTheBackground) {
    for (SceneId id : {SceneId::Option, SceneId::Score}) {
        HeadlessGame g;
        ASSERT_TRUE(g.Start());
        platform::Surface* before = g.game.display.SceneSurface.get();
        scene::EnterScene(g.game, id);
        EXPECT_EQ(g.game.display.SceneSurface.get(), before);
    }
}

TEST(RestoreSurfacesDraw, SceneZeroGivesBlackSurfacesAndAKeyedAtlas) {
    HeadlessGame g;
    ASSERT_TRUE(g.Start());
    gfx::FillSurfaceRect(*g.game.display.BackBuffer, nullptr, 0xFFFFFF);
    EXPECT_EQ(scene::RestoreSurfacesDraw(g.game, SceneId::Quit), 1);
    const gfx::Display& d = g.game.display;
    EXPECT_EQ(d.BackBuffer->PixelAt(5, 5), 0u);
    EXPECT_EQ(d.SceneSurface->PixelAt(5, 5), 0u);
    EXPECT_EQ(d.WorkSurface->PixelAt(5, 5), 0u);
    ASSERT_TRUE(d.AtlasSurface);
    ASSERT_TRUE(d.AtlasSurface->ColorKey().has_value());
    EXPECT_EQ(*d.AtlasSurface->ColorKey(), d.AtlasSurface->PixelAt(0, 0));
}

TEST(RestoreSurfacesDraw, FailuresNameTheSurface) {
    const struct {
        int32_t grant, refuse;
        int result;
        const char* text;
    } cases[] = {
        {0, 2, 0, "RestoreSurfacesDraw:サーフェイス③の読みこみに失敗"},
        // The atlas and then its blank fallback are both refused.
        {1, 4, 0, "RestoreSurfacesDraw:サーフェイス②の読みこみに失敗"},
        {2, 2, 0, "default:サーフェイス①の読みこみに失敗"},
        {1, 2, 1, nullptr},  // only the atlas resource: a blank atlas stands in
    };
    for (const auto& c : cases) {
        HeadlessGame g;
        ASSERT_TRUE(g.Start());
        g.game.display.grantBeforeRefusing = c.grant;
        g.game.display.refuseSurfaces = c.refuse;
        EXPECT_EQ(scene::RestoreSurfacesDraw(g.game, SceneId::Quit), c.result) << c.grant << "/" << c.refuse;
        if (c.text) {
            EXPECT_TRUE(shared::TraceContains(g.game.trace, c.text)) << c.text;
        } else {
            ASSERT_TRUE(g.game.display.AtlasSurface);
            EXPECT_EQ(g.game.display.AtlasSurface->PixelAt(0, 0), 0u);
        }
    }
}

}  // namespace
