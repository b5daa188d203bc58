#include "scene/idle_demo.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/headless_game.h"

namespace {

using shared::SceneId;
using testing_support::HeadlessGame;

struct Click {
    int frame;
    shared::Point at;
};

// Runs the demonstration's own sequence for a fixed scene, until it moves
// on, and records the frames that click and where.
std::vector<Click> ClicksIn(app::Game& game, SceneId s, int frames, SceneId& last) {
    std::vector<Click> clicks;
    for (int f = 0; f < frames; ++f) {
        shared::Point p{1, 1};
        uint16_t buttons = 0;
        last = scene::RunIdleDemo(game, s, p, buttons);
        if (buttons == 0x8001) clicks.push_back({f, p});
        if (last != s) break;
    }
    return clicks;
}

TEST(IdleDemo, PagesTheScoresFourteenTimesThenSetsUpAPuzzle) {
    HeadlessGame g;
    SceneId last = SceneId::Quit;
    // The first frame is the title's; it moves to the score list at once.
    shared::Point p;
    uint16_t buttons = 0;
    EXPECT_EQ(scene::RunIdleDemo(g.game, SceneId::Start, p, buttons), SceneId::Score);
    EXPECT_EQ(p, (shared::Point{520, 352}));
    std::vector<Click> clicks = ClicksIn(g.game, SceneId::Score, 20 * 31, last);
    ASSERT_EQ(clicks.size(), 14u);
    for (size_t k = 0; k < clicks.size(); ++k) {
        EXPECT_EQ(clicks[k].at, (shared::Point{520, 352}));
        if (k > 0) {
            EXPECT_EQ(clicks[k].frame - clicks[k - 1].frame, 31) << k;
        }
    }
    EXPECT_EQ(last, SceneId::GameSelect);
    const uint8_t puzzles = g.game.scenes.idleDemo.DemoStep;
    EXPECT_GE(puzzles, 1);
    EXPECT_LE(puzzles, 5);
    EXPECT_EQ(g.game.scenes.idleDemo.DemoCountdown, 255);
}

TEST(IdleDemo, SetUpClicksThenTheStartThenTheSolverEvery513Frames) {
    HeadlessGame g;
    scene::IdleDemo& demo = g.game.scenes.idleDemo;
    demo.DemoRunning = 1;
    demo.DemoCountdown = 255;
    g.game.frameClock.ms = 0x1005;  // t AND 0x3F = 5
    SceneId last = SceneId::Quit;
    const std::vector<Click> setUp = ClicksIn(g.game, SceneId::GameSelect, 255, last);
    const std::vector<shared::Point> expected = {{326, 416}, {326, 416}, {326, 416}, {326, 416},
                                                 {305, 10},  {605, 75},  {480, 416}};
    ASSERT_EQ(setUp.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(setUp[k].at, expected[k]) << k;
    EXPECT_EQ(setUp.front().frame, 255 - 224 - 1);
    EXPECT_EQ(demo.DemoCountdown, 1024);
    const std::vector<Click> solver = ClicksIn(g.game, SceneId::GameMain, 1025 + 2 * 513, last);
    ASSERT_EQ(solver.size(), 3u);
    EXPECT_EQ(solver[0].frame, 1024);
    EXPECT_EQ(solver[1].frame - solver[0].frame, 513);
    EXPECT_EQ(solver[0].at, (shared::Point{512, 256}));
}

TEST(IdleDemo, EachClearCountsAPuzzleAndTheLastEndsTheDemonstration) {
    HeadlessGame g;
    scene::IdleDemo& demo = g.game.scenes.idleDemo;
    demo.DemoRunning = 1;
    demo.DemoStep = 2;
    demo.DemoCountdown = 3;
    SceneId last = SceneId::Quit;
    std::vector<Click> clicks = ClicksIn(g.game, SceneId::GameClear, 4, last);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(last, SceneId::GameClear);
    EXPECT_EQ(demo.DemoStep, 1);
    clicks = ClicksIn(g.game, SceneId::GameClear, 256, last);
    EXPECT_EQ(last, SceneId::Quit);
    EXPECT_EQ(demo.DemoRunning, 0);
    // Any other scene passes through untouched.
    shared::Point p{7, 7};
    uint16_t buttons = 0;
    demo.DemoRunning = 1;
    EXPECT_EQ(scene::RunIdleDemo(g.game, SceneId::FileList, p, buttons), SceneId::FileList);
    EXPECT_EQ(p, (shared::Point{7, 7}));
    EXPECT_EQ(buttons, 0);
}

TEST(IdleTiming, ThirtySecondsOnTheTitleAcrossTheClockWrapAndOnlyLeavingResets) {
    const struct {
        uint32_t since, now;
        bool active;
    } cases[] = {
        {1000, 31000, false}, {1000, 31001, true}, {50000, 20000, false}, {50000, 20001, true},
    };
    for (const auto& c : cases) {
        HeadlessGame g;
        g.game.shell.CurrentScene = SceneId::Start;
        g.game.scenes.idleDemo.IdleSince = c.since;
        g.game.frameClock.ms = c.now;
        scene::RunIdleTiming(g.game);
        EXPECT_EQ(g.game.scenes.idleDemo.IdleDemoActive != 0, c.active) << c.since << " " << c.now;
    }
    HeadlessGame g;
    g.game.shell.CurrentScene = SceneId::Start;
    g.game.frameClock.ms = 500;
    scene::RunIdleTiming(g.game);
    EXPECT_EQ(g.game.scenes.idleDemo.IdleSince, 500u);
    g.game.shell.CurrentScene = SceneId::Select;
    scene::RunIdleTiming(g.game);
    EXPECT_EQ(g.game.scenes.idleDemo.IdleSince, 0u);
}

TEST(IdleTiming, ARealPressCancelsAndResetsTheSequence) {
    HeadlessGame g;
    scene::IdleDemo& demo = g.game.scenes.idleDemo;
    g.game.shell.CurrentScene = SceneId::Score;
    demo.IdleDemoActive = 1;
    demo.DemoRunning = 1;
    demo.DemoStep = 6;
    g.game.input.ButtonState = 0x8001;
    scene::RunIdleTiming(g.game);
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Start);
    EXPECT_EQ(demo.IdleDemoActive, 0);
    EXPECT_EQ(demo.DemoRunning, 0);
    EXPECT_EQ(demo.DemoStep, 0);
    EXPECT_EQ(demo.IdleSince, 0u);
}

}  // namespace
