#include <gtest/gtest.h>

#include "gfx/draw.h"
#include "resources/menu.h"
#include "scene/dispatch.h"
#include "scene/restore.h"
#include "support/scratch_dir.h"
#include "support/headless_game.h"

namespace {

using shared::SceneId;

using testing_support::HeadlessGame;
using testing_support::SlotPlays;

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
    g.game.shell.options.screenEffects = false;  // the scene is entered at once
    scene::ChangeScene(g.game, SceneId::Start);
    const uint32_t seed = g.game.random.seed;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(scene::ChangeScene(g.game, SceneId::Start), SceneId::Start);
    EXPECT_EQ(g.game.random.seed, seed);
}

TEST(ChangeScene, EffectsOnCompletionFrameStillReturnsNine) {
    HeadlessGame g;
    ASSERT_TRUE(g.Start());
    int frames = 0;
    while (g.game.scenes.EnteredScene != SceneId::Select && frames < 600) {
        ASSERT_EQ(scene::ChangeScene(g.game, SceneId::Select), SceneId::TransitionFrame) << "frame " << frames;
        ++frames;
    }
    EXPECT_GT(frames, 1) << "effect " << int{g.game.scenes.TransitionNumber};
    EXPECT_EQ(g.game.scenes.TransitionActive, 1u) << "the completing frame keeps the change under way";
    EXPECT_EQ(scene::ChangeScene(g.game, SceneId::Select), SceneId::Select);
    EXPECT_EQ(g.game.scenes.TransitionActive, 0u);
}

TEST(ChangeScene, EveryChangeDrawsItsEffectAndTheClearSceneFallsInBlocks) {
    HeadlessGame g;
    ASSERT_TRUE(g.Start());
    shared::Random expected = g.game.random;
    const uint8_t number = static_cast<uint8_t>(shared::NextRandom(expected) % 17 + 1);
    scene::ChangeScene(g.game, SceneId::Start);
    EXPECT_EQ(g.game.scenes.TransitionNumber, number);
    while (scene::ChangeScene(g.game, SceneId::Start) != SceneId::Start) {
    }
    // The very first falling blocks start one step in: 248 frames (249 when
    // the title's effect was the falling blocks already).
    int frames = 0;
    while (scene::ChangeScene(g.game, SceneId::GameClear) == SceneId::TransitionFrame) ++frames;
    EXPECT_EQ(frames, number == 17 ? 249 : 248);
    EXPECT_EQ(g.game.scenes.transitions.fallingBlocks, 0);
}

TEST(ChangeScene, WithoutTheOutgoingScreenTheChangeIsMadeAtOnce) {
    // No effect could start from a missing picture and finish.
    HeadlessGame g;
    ASSERT_TRUE(g.Start());
    g.game.display.WorkSurface.reset();
    EXPECT_EQ(scene::ChangeScene(g.game, SceneId::Start), SceneId::Start);
    EXPECT_EQ(g.game.scenes.EnteredScene, SceneId::Start);
}

// Asked for another scene while a change is under way (the demonstration
// ending, or a press ending it), the game enters that scene with its own
// entry, also when it is the scene the change was leaving: its call is
// heard and no other scene's background stays behind it.
TEST(ChangeScene, ARedirectedChangeRunsTheEntryOfTheSceneItEndsIn) {
    testing_support::ScratchDir dir{testing_support::ScratchDir::kSound};
    for (SceneId first : {SceneId::GameSelect, SceneId::Select}) {
        HeadlessGame g;
        ASSERT_TRUE(g.Start());
        g.FramesThroughChange();
        ASSERT_EQ(g.game.scenes.EnteredScene, SceneId::Start);
        g.game.shell.CurrentScene = first;
        g.Frame();
        ASSERT_EQ(g.game.shell.TransitionBusy, 1u);
        ASSERT_FALSE(SlotPlays(g.game.sound, g.game.sound.EffectSlot1, "Sound/pomuruPanelEco.wav"))
            << "the entry of " << shared::SceneNumber(first) << " loaded its own clips";
        const uint8_t number = g.game.scenes.TransitionNumber;
        const uint32_t seed = g.game.random.seed;

        g.game.shell.CurrentScene = SceneId::Start;
        g.Frame();
        EXPECT_EQ(g.game.scenes.TransitionNumber, number) << "the effect is not drawn again";
        EXPECT_EQ(g.game.random.seed, seed) << "nor anything else random: no picture is registered";
        g.FramesThroughChange();
        EXPECT_EQ(g.game.scenes.EnteredScene, SceneId::Start);
        EXPECT_TRUE(SlotPlays(g.game.sound, g.game.sound.EffectSlot1, "Sound/pomuruPanelEco.wav"));
        // No picture is registered: the title's background is black, where
        // the set-up scene's would carry its blue wash.
        EXPECT_EQ(g.game.display.SceneSurface->PixelAt(100, 300) & 0xFFFFFF, 0u);
    }
}

// A change into the clear scene left during its falling blocks leaves them
// at the top for the next clear.
TEST(ChangeScene, FallingBlocksLeftHalfwayStartFromTheTopNextTime) {
    testing_support::ScratchDir dir{testing_support::ScratchDir::kSound};
    HeadlessGame g;
    ASSERT_TRUE(g.Start());
    while (scene::ChangeScene(g.game, SceneId::Start) != SceneId::Start) {
    }
    for (int i = 0; i < 100; ++i) ASSERT_EQ(scene::ChangeScene(g.game, SceneId::GameClear), SceneId::TransitionFrame);
    while (scene::ChangeScene(g.game, SceneId::Start) != SceneId::Start) {
    }
    int frames = 0;
    while (scene::ChangeScene(g.game, SceneId::GameClear) == SceneId::TransitionFrame) ++frames;
    EXPECT_EQ(frames, 249) << "the whole fall, from the top";
}

// The share of the presented frame that still shows the colour.
double ShareOf(const platform::Surface& frame, uint32_t pixel) {
    int64_t n = 0;
    for (int32_t y = 0; y < 480; y += 4)
        for (int32_t x = 0; x < 640; x += 4) n += frame.PixelAt(x, y) == pixel ? 1 : 0;
    return static_cast<double>(n) / (160.0 * 120.0);
}

TEST(RunFrame, TransitionFramesSetBusyAndRunNoTick) {
    HeadlessGame g;
    ASSERT_TRUE(g.Start());
    EXPECT_EQ(g.game.scenes.EnteredScene, SceneId::Quit);
    // The first frame enters the title with a transition from the blank screen.
    EXPECT_GT(g.FramesThroughChange(), 2);
    EXPECT_EQ(g.game.scenes.EnteredScene, SceneId::Start);
    EXPECT_EQ(g.game.shell.TransitionBusy, 0u);

    // The outgoing screen is red; a menu command asks for the main menu.
    gfx::Display& d = g.game.display;
    gfx::FillSurfaceRect(*d.BackBuffer, nullptr, 0x0000FF);
    const uint32_t red = d.BackBuffer->PixelAt(0, 0);
    g.fe.MovePointer({630, 470});
    g.game.shell.CurrentScene = SceneId::Select;
    EXPECT_EQ(g.Frame(), SceneId::Select);
    EXPECT_EQ(g.game.shell.TransitionBusy, 1u);
    // Every effect still shows most of the outgoing screen on its first
    // frame; a tick would have drawn the main menu over the whole of it.
    ASSERT_NE(g.fe.LastFrame(), nullptr);
    EXPECT_GT(ShareOf(*g.fe.LastFrame(), red), 0.5) << "effect " << int{g.game.scenes.TransitionNumber};
    int frames = 1;
    while (g.game.scenes.EnteredScene != SceneId::Select && frames < 600) {
        EXPECT_EQ(g.Frame(), SceneId::Select);
        EXPECT_EQ(g.game.shell.TransitionBusy, 1u) << "frame " << frames;
        ++frames;
    }
    EXPECT_EQ(g.game.shell.TransitionBusy, 1u) << "the completing frame";
    g.Frame();
    EXPECT_EQ(g.game.shell.TransitionBusy, 0u);
    EXPECT_EQ(g.game.scenes.TransitionActive, 0u);
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Select);
}

TEST(RunFrame, MenuCommandsWaitForTheChangeToEnd) {
    HeadlessGame g;
    ASSERT_TRUE(g.Start());
    platform::WindowEvent command;
    command.kind = platform::WindowEvent::Kind::Command;
    command.value = resources::kCmdSelect;
    g.Frame();  // the first frame begins the change into the title
    ASSERT_EQ(g.game.shell.TransitionBusy, 1u);
    g.fe.Queue(command);
    g.Frame();
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Start) << "ignored during the transition";
    for (int frames = 0; g.game.shell.TransitionBusy != 0 && frames < 600; ++frames) g.Frame();
    g.fe.Queue(command);
    g.Frame();
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Select);
}

TEST(EnterScene, OutgoingScreenBecomesTheWorkSurface) {
    HeadlessGame g;
    ASSERT_TRUE(g.Start());
    gfx::FillSurfaceRect(*g.game.display.BackBuffer, nullptr, 0x0000FF);
    gfx::FillSurfaceRect(*g.game.display.SceneSurface, nullptr, 0x00FF00);
    scene::EnterScene(g.game, SceneId::Select);
    EXPECT_EQ(g.game.display.WorkSurface->PixelAt(10, 10), 0xFF0000u);
    ASSERT_TRUE(g.game.display.SceneSurface);
    EXPECT_NE(g.game.display.SceneSurface->PixelAt(10, 10), 0x00FF00u)
        << "replaced for a scene other than OPTION or SCORE";
}

// Returning to OPTION keeps the surface it finds; SCORE's entry takes a new
// random picture in its place.
TEST(EnterScene, OptionKeepsTheBackgroundAndScoreReplacesIt) {
    for (SceneId id : {SceneId::Option, SceneId::Score}) {
        HeadlessGame g;
        ASSERT_TRUE(g.Start());
        gfx::FillSurfaceRect(*g.game.display.SceneSurface, nullptr, 0x00FF00);
        const uint32_t green = g.game.display.SceneSurface->PixelAt(600, 100);
        platform::Surface* before = g.game.display.SceneSurface.get();
        scene::EnterScene(g.game, id);
        ASSERT_TRUE(g.game.display.SceneSurface);
        if (id == SceneId::Option) {
            EXPECT_EQ(g.game.display.SceneSurface.get(), before);
        } else {
            EXPECT_NE(g.game.display.SceneSurface.get(), before);
            EXPECT_NE(g.game.display.SceneSurface->PixelAt(600, 100), green) << "no longer the old picture";
        }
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
