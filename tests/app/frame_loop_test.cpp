#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/frame_loop.h"
#include "app/window.h"
#include "game/scenes_state.h"
#include "resources/startup_dialog.h"
#include "shared/random.h"
#include "support/headless_game.h"

namespace {

using shared::SceneId;

using testing_support::HeadlessGame;

TEST(Random, SequenceAfterSeedZero) {
    shared::Random r;
    shared::SeedRandom(r, 0);
    EXPECT_EQ(shared::NextRandom(r), 38u);
    EXPECT_EQ(shared::NextRandom(r), 7719u);
    EXPECT_EQ(shared::NextRandom(r), 21238u);
}

TEST(FrameClock, SixtyThousandStaysAndSixtyThousandOneWraps) {
    HeadlessGame g;
    app::UpdateFrameClock(g.game);  // starts the clock
    EXPECT_EQ(g.game.frameClock.ms, 0u);
    g.fe.Advance(60000);
    app::UpdateFrameClock(g.game);
    EXPECT_EQ(g.game.frameClock.ms, 60000u);
    EXPECT_EQ(g.game.frameClock.minutes, 0u);
    g.fe.Advance(1);
    app::UpdateFrameClock(g.game);
    EXPECT_EQ(g.game.frameClock.ms, 1u);
    EXPECT_EQ(g.game.frameClock.minutes, 1u);
}

TEST(FrameClock, LongGapSubtractsOneMinuteAFrame) {
    HeadlessGame g;
    app::UpdateFrameClock(g.game);
    g.fe.Advance(150000);
    app::UpdateFrameClock(g.game);
    EXPECT_EQ(g.game.frameClock.ms, 90000u);
    app::UpdateFrameClock(g.game);
    EXPECT_EQ(g.game.frameClock.ms, 30000u);
    EXPECT_EQ(g.game.frameClock.minutes, 2u);
}

TEST(FrameClock, SystemTimerWrapStillAddsTheGap) {
    platform::HeadlessFrontEnd fe(0xFFFFFFF0u);
    game::Game game(fe);
    app::UpdateFrameClock(game);
    fe.Advance(0x20);  // the 32-bit timer wraps to 0x10
    app::UpdateFrameClock(game);
    EXPECT_EQ(game.frameClock.ms, 0x20u);
}

TEST(LimitFrameRate, PacingCases) {
    struct Case {
        uint32_t frameMs;  // time the frame was busy since the previous one
        float measured;
        uint32_t slept;
    };
    const Case cases[] = {
        {5, 200.0f, 11},        // tops a short frame up to 16.67 ms, truncated
        {16, 62.5f, 0},         // 16.67 - 16 truncates to 0
        {17, 1000.0f / 17, 0},  // a late frame does not sleep
        {40, 25.0f, 0},
    };
    for (const Case& c : cases) {
        HeadlessGame g;
        EXPECT_FLOAT_EQ(app::LimitFrameRate(g.game, 60), 60.0f) << "first frame";
        EXPECT_EQ(g.fe.SleptMs(), 0u) << "first frame does not sleep";
        g.fe.Advance(c.frameMs);
        EXPECT_FLOAT_EQ(app::LimitFrameRate(g.game, 60), c.measured) << c.frameMs;
        EXPECT_EQ(g.fe.SleptMs(), c.slept) << c.frameMs;
    }
}

TEST(LimitFrameRate, SameMillisecondMeasuresSixtyAndTargetZeroNeverSleeps) {
    HeadlessGame g;
    app::LimitFrameRate(g.game, 60);
    EXPECT_FLOAT_EQ(app::LimitFrameRate(g.game, 60), 60.0f);
    EXPECT_EQ(g.fe.SleptMs(), 0u);
    g.fe.Advance(2);
    EXPECT_FLOAT_EQ(app::LimitFrameRate(g.game, 0), 500.0f);
    EXPECT_EQ(g.fe.SleptMs(), 0u);
}

TEST(LimitFrameRate, SteadyFramesAverageSixtyAndMeasureIt) {
    for (uint32_t work : {1u, 5u, 12u}) {
        HeadlessGame g;
        app::LimitFrameRate(g.game, 60);
        const uint32_t start = g.fe.NowMs();
        float last = 0;
        for (int i = 0; i < 600; ++i) {
            g.fe.Advance(work);
            last = app::LimitFrameRate(g.game, 60);
        }
        // 600 frames in ten seconds, whatever each frame costs below the budget.
        EXPECT_NEAR(static_cast<double>(g.fe.NowMs() - start), 10000.0, 17.0) << work;
        EXPECT_NEAR(last, 60.0f, 3.0f) << work;
    }
}

TEST(LimitFrameRate, ALateFrameIsMadeUpByTheNextOnes) {
    HeadlessGame g;
    app::LimitFrameRate(g.game, 60);
    const uint32_t start = g.fe.NowMs();
    for (int i = 0; i < 120; ++i) {
        g.fe.Advance(i == 30 ? 25 : 2);  // one frame runs 8 ms over its budget
        app::LimitFrameRate(g.game, 60);
    }
    EXPECT_NEAR(static_cast<double>(g.fe.NowMs() - start), 2000.0, 17.0);
}

TEST(StartUp, SeedsFromCalendarAndBuildsSceneZeroSurfaces) {
    HeadlessGame g(1234);
    ASSERT_TRUE(g.Start());
    shared::Random expected;
    shared::SeedRandom(expected, 1234);
    EXPECT_EQ(g.game.random.seed, expected.seed);
    EXPECT_EQ(g.fe.Title(), "ぽむるパネル");
    const gfx::Display& d = g.game.display;
    ASSERT_TRUE(d.BackBuffer && d.SceneSurface && d.WorkSurface && d.AtlasSurface);
    EXPECT_EQ(d.BackBuffer->Format(), platform::PixelFormat::Xrgb8888);
    EXPECT_EQ(d.SceneSurface->PixelAt(100, 100), 0u);
    EXPECT_EQ(d.WorkSurface->PixelAt(639, 479), 0u);
    EXPECT_NE(g.game.frameClock.lastTime, 0u);
    EXPECT_FALSE(g.fe.CursorShown());
    EXPECT_EQ(g.game.shell.AppActive, 1u);
}

TEST(StartUp, WindowFailureEndsBeforeAnyDisplayExists) {
    HeadlessGame g;
    g.fe.FailWindowCreation(true);
    EXPECT_FALSE(g.Start());
    EXPECT_TRUE(shared::TraceContains(g.game.trace, "Windowの生成に失敗しました。"));
    EXPECT_FALSE(g.game.display.DisplayDevice);
}

TEST(StartUp, SurfaceFailureIsTracedAndEnds) {
    HeadlessGame g;
    g.game.display.refuseSurfaces = 2;  // the primary, in video and then system memory
    EXPECT_FALSE(g.Start());
    EXPECT_TRUE(shared::TraceContains(g.game.trace, "DirectDrawの生成に失敗しました。"));
}

TEST(RunFrame, FramesRunAtSixtyAndPresentEachFrame) {
    HeadlessGame g;
    ASSERT_TRUE(g.Start());
    for (int i = 0; i < 60; ++i) g.Frame();
    EXPECT_EQ(g.fe.PresentCount(), 60u);
    // Each frame presents in 1 virtual ms and sleeps the rest of its budget.
    EXPECT_NEAR(g.fe.SleptMs(), 59 * (1000.0 / 60 - 1), 2.0);
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Start);
}

TEST(RunFrame, DisabledLeftButtonReadsZero) {
    HeadlessGame g;
    ASSERT_TRUE(g.Start());
    g.fe.ButtonDown();
    g.game.shell.LeftButtonEnabled = 0;
    g.Frame();
    EXPECT_EQ(g.game.input.ButtonState, 0);
    g.fe.ButtonUp();  // the release re-enables the button
    g.Frame();
    EXPECT_EQ(g.game.shell.LeftButtonEnabled, 1u);
}

TEST(RunFrame, ButtonStateReportsPressSincePollAndHeld) {
    HeadlessGame g;
    ASSERT_TRUE(g.Start());
    g.fe.ButtonDown();
    g.Frame();
    EXPECT_EQ(g.game.input.ButtonState, 0x8001);
    g.Frame();
    EXPECT_EQ(g.game.input.ButtonState, 0x8000);
    g.fe.ButtonUp();
    g.Frame();
    EXPECT_EQ(g.game.input.ButtonState, 0);
}

TEST(RunFrame, QuitRequestReleasesEverythingAndReturnsZero) {
    HeadlessGame g;
    ASSERT_TRUE(g.Start());
    g.Frame();
    g.game.shell.CurrentScene = SceneId::Quit;
    EXPECT_EQ(g.Frame(), SceneId::Quit);
    EXPECT_FALSE(g.game.display.BackBuffer);
    EXPECT_FALSE(g.game.display.DisplayDevice);
    app::ReleaseAllResources(g.game);  // a second release does nothing
    EXPECT_TRUE(g.game.shell.released);
}

TEST(RunFrame, LostPrimaryIsRebuiltInTheSameFrame) {
    HeadlessGame g;
    ASSERT_TRUE(g.Start());
    g.Frame();
    g.game.display.WorkSurface->ColorFill(nullptr, 0x123456);
    g.fe.LoseNextPresent();
    g.Frame();
    EXPECT_EQ(g.game.display.WorkSurface->PixelAt(0, 0), 0u) << "rebuilt black";
    EXPECT_FALSE(g.game.display.PrimarySurface->IsLost());
    g.Frame();
    EXPECT_EQ(g.fe.PresentCount(), 2u);

    g.game.display.BackBuffer->MarkLost();
    g.Frame();
    g.Frame();
    EXPECT_EQ(g.fe.PresentCount(), 3u) << "a lost back buffer comes back with the primary";
}

TEST(MessageLoop, InactiveWindowRunsNoFrameAndTheGapLandsAtOnce) {
    HeadlessGame g;
    ASSERT_TRUE(g.Start());
    g.Frame();
    const uint32_t msBefore = g.game.frameClock.ms;
    platform::WindowEvent inactive;
    inactive.kind = platform::WindowEvent::Kind::Activate;
    inactive.value = 0;
    g.fe.Queue(inactive);
    g.PumpEvents();
    EXPECT_EQ(g.game.shell.AppActive, 0u);
    g.fe.Advance(5000);
    EXPECT_EQ(g.game.frameClock.ms, msBefore);
    platform::WindowEvent active = inactive;
    active.value = 1;
    g.fe.Queue(active);
    g.Frame();
    EXPECT_GE(g.game.frameClock.ms, msBefore + 5000);
}

TEST(MessageLoop, CloseEndsTheLoopCleanly) {
    HeadlessGame g;
    platform::WindowEvent close;
    close.kind = platform::WindowEvent::Kind::Close;
    ASSERT_TRUE(g.Start());
    g.fe.Queue(close);
    g.fe.QueueAnswer(platform::MessageAnswer::Ok);  // the quit question
    app::MessageLoop(g.game);
    EXPECT_TRUE(g.game.shell.quitPosted);
    EXPECT_TRUE(g.game.shell.released);
    EXPECT_FALSE(g.fe.WindowExists());
}

TEST(Trace, KeepsTextsInMemory) {
    shared::Trace trace;
    trace.echo = false;
    shared::DiagnosticTrace(trace, "ロックに失敗しました。");
    EXPECT_TRUE(shared::TraceContains(trace, "ロックに失敗しました。"));
    EXPECT_FALSE(shared::TraceContains(trace, "other"));
}

}  // namespace

namespace {

using shared::SceneId;

// Start-up opens the sound device and starts the menu music when the music
// option is on; with it off the song is loaded but silent.
TEST(StartUp, MenuMusicPlaysFromTheStartWhenTheOptionIsOn) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(POMURU_SOURCE_DIR "/assets");
    for (bool musicOn : {true, false}) {
        HeadlessGame g;
        // The player sets the music in the startup dialog.
        g.fe.QueueDialogAnswer({{{resources::kIdMusic, musicOn}}, resources::kIdOk, false});
        ASSERT_TRUE(g.Start());
        EXPECT_TRUE(g.game.music.CurrentMusic) << "MIDI/bgm.mid is loaded";
        EXPECT_EQ(g.game.music.playingSerial != 0, musicOn);
        app::ReleaseAllResources(g.game);
        EXPECT_EQ(g.game.music.playingSerial, 0u);
    }
    std::filesystem::current_path(previous);
}

}  // namespace

namespace {

using shared::SceneId;

int WhitePixelsNearTopLeft(const platform::Surface& s) {
    int count = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 110; ++x) count += s.PixelAt(x, y) == 0xFFFFFFu ? 1 : 0;
    return count;
}

TEST(RunFrame, FrameRateTextOnlyWithItsOption) {
    for (bool on : {false, true}) {
        HeadlessGame g;
        g.fe.QueueDialogAnswer({{{resources::kIdFps, on}}, resources::kIdOk, false});
        ASSERT_TRUE(g.Start());
        g.fe.MovePointer({600, 400});
        g.Frame();
        g.Frame();
        ASSERT_NE(g.fe.LastFrame(), nullptr);
        EXPECT_EQ(WhitePixelsNearTopLeft(*g.fe.LastFrame()) > 20, on);
    }
}

}  // namespace
