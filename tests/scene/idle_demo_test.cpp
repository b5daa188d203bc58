#include "scene/idle_demo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game.h"
#include "puzzle/board.h"
#include "puzzle/solver.h"
#include "support/scratch_dir.h"
#include "support/headless_game.h"
#include "support/picture_files.h"

namespace {

using shared::SceneId;
using testing_support::HeadlessGame;

struct Click {
    int frame;
    shared::Point at;
};

// Runs the demonstration's own sequence for a fixed scene, until it moves
// on, and records the frames that click and where.
std::vector<Click> ClicksIn(game::Game& game, SceneId s, int frames, SceneId& last) {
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

// However the demonstration ends, by its last clear or by a press, the
// title has the menus' tune again; that tune, already playing, plays on.
TEST(IdleTiming, TheDemonstrationEndsWithTheMenusTune) {
    testing_support::ScratchDir dir{testing_support::ScratchDir::kFileFolder | testing_support::ScratchDir::kAssets};
    for (bool pressed : {true, false}) {
        for (const char* tune : {"MIDI/bgm_.mid", "MIDI/bgm.mid"}) {
            HeadlessGame g;
            audio::SwitchMusic(g.game.music, g.game.trace, g.game.shell.options, tune);
            const audio::MusicSegment* before = g.game.music.CurrentMusic.get();
            ASSERT_TRUE(before);
            scene::IdleDemo& demo = g.game.scenes.idleDemo;
            g.game.shell.CurrentScene = SceneId::GameClear;
            demo.IdleDemoActive = 1;
            demo.DemoRunning = 1;
            demo.DemoStep = 1;  // the last puzzle, its clear about to be clicked
            demo.DemoCountdown = 0;
            g.game.input.ButtonState = pressed ? 0x8001 : 0;
            scene::RunIdleTiming(g.game);
            ASSERT_EQ(g.game.shell.CurrentScene, SceneId::Start) << pressed;
            ASSERT_TRUE(g.game.music.CurrentMusic);
            EXPECT_EQ(g.game.music.CurrentMusic->midi, testing_support::ReadBytes("MIDI/bgm.mid"))
                << tune << (pressed ? ", pressed" : "");
            if (std::string(tune) == "MIDI/bgm.mid") {
                EXPECT_EQ(g.game.music.CurrentMusic.get(), before) << "not loaded again";
            }
        }
    }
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

// ---- The whole course through the real scenes, effects on ----------------

namespace {

using testing_support::Colour;

// What the demonstration did to one frame, as the scene ticks saw it.
struct DemoFrame {
    SceneId scene;      // the current scene after the demonstration's step
    bool transition;    // the frame was spent on a change
    bool click;         // a synthesised click
    shared::Point at;
};

class DemoCourse : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory("file");
        const std::string warm = dir.Path("warm.bmp");
        const std::string cool = dir.Path("cool.bmp");
        testing_support::WriteBmp(warm, 640, 480, [](int x, int y) {
            return Colour{static_cast<uint8_t>(x * 255 / 639), static_cast<uint8_t>(y * 255 / 479), 60};
        });
        testing_support::WriteBmp(cool, 512, 512, [](int x, int y) {
            return Colour{40, static_cast<uint8_t>((x ^ y) & 0xFF), static_cast<uint8_t>(y / 2)};
        });
        testing_support::WritePathList({warm, cool});
        ASSERT_TRUE(g.Start());
        ASSERT_TRUE(g.game.shell.options.screenEffects);
    }
    DemoFrame Frame() {
        g.Frame();
        const game::Game& game = g.game;
        return {game.shell.CurrentScene, game.shell.TransitionBusy != 0, game.input.ButtonState == 0x8001,
                game.input.PointerPos};
    }
    // Frames on the title until the demonstration starts; the frames run.
    int WaitOnTheTitle(int limit = 3000) {
        int frames = 0;
        while (g.game.scenes.idleDemo.IdleDemoActive == 0 && frames < limit) {
            // Moving the pointer over the title does not restart the wait.
            g.fe.MovePointer({100 + frames % 200, 100});
            Frame();
            ++frames;
        }
        return frames;
    }
    bool TitleShowing() const {
        return g.game.scenes.EnteredScene == SceneId::Start && g.game.shell.CurrentScene == SceneId::Start &&
               g.game.scenes.TransitionActive == 0;
    }

    testing_support::ScratchDir dir{testing_support::ScratchDir::kSound};
    HeadlessGame g{20261218};
};

TEST_F(DemoCourse, FromTheTitleThroughScoresAndPuzzlesBackToTheTitle) {
    Frame();
    ASSERT_EQ(g.game.shell.CurrentScene, SceneId::Start);
    const uint32_t waitFrom = g.game.scenes.idleDemo.IdleSince;
    WaitOnTheTitle();
    ASSERT_EQ(g.game.scenes.idleDemo.IdleDemoActive, 1);
    const uint32_t waited = (g.game.frameClock.ms + 60000 - waitFrom) % 60000;
    EXPECT_GT(waited, 30000u);
    EXPECT_LT(waited, 30100u);
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Score) << "the first frame goes straight to the scores";

    // The score list: fourteen clicks on the next-page button, 31 frames
    // apart; those that reach a tick turn the page.
    std::vector<DemoFrame> frames;
    while (g.game.shell.CurrentScene == SceneId::Score && frames.size() < 1000) frames.push_back(Frame());
    std::vector<size_t> clicks;
    int turned = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!frames[i].click) continue;
        EXPECT_EQ(frames[i].at, (shared::Point{520, 352}));
        clicks.push_back(i);
        if (!frames[i].transition) ++turned;
    }
    ASSERT_EQ(clicks.size(), 14u);
    for (size_t k = 1; k < clicks.size(); ++k) EXPECT_EQ(clicks[k] - clicks[k - 1], 31u);
    EXPECT_GE(turned, 12) << "the change into the list takes at most two clicks";
    EXPECT_EQ(g.game.files.score.ScorePage, std::min(turned, 13));
    const int puzzles = g.game.scenes.idleDemo.DemoStep;
    ASSERT_GE(puzzles, 1);
    ASSERT_LE(puzzles, 5);

    // Each puzzle: set up by seven clicks, played by the solver, cleared.
    int played = 0;
    int games = 0;
    std::vector<DemoFrame> setUp, play, clearClicks;
    std::vector<int> solveFrames;
    int startFrame = 0;
    SceneId previous = SceneId::GameSelect;
    for (int f = 0; f < 60000 && g.game.scenes.idleDemo.IdleDemoActive != 0; ++f) {
        const DemoFrame d = Frame();
        // The scene the frame began in is the one the click was made for.
        if (previous == SceneId::GameSelect && d.click) setUp.push_back(d);
        if (previous == SceneId::GameMain && d.click) {
            play.push_back(d);
            solveFrames.push_back(f);
        }
        if (previous == SceneId::GameSelect && d.scene == SceneId::GameMain) startFrame = f;
        if (previous == SceneId::GameClear && d.click) clearClicks.push_back(d);
        if (d.scene == SceneId::GameMain && previous == SceneId::GameSelect) {
            ++games;
            // Four random pictures, the two counts, then start.
            ASSERT_EQ(setUp.size(), 7u) << "game " << games;
            for (int k = 0; k < 4; ++k) EXPECT_EQ(setUp[k].at, (shared::Point{326, 416}));
            EXPECT_EQ(setUp[4].at.y, 10);
            EXPECT_EQ(setUp[5].at.x, 605);
            EXPECT_EQ(setUp[6].at, (shared::Point{480, 416}));
            const uint8_t counts = g.game.play.gameSelect.PieceCounts;
            EXPECT_EQ(counts & 0x0F, (setUp[4].at.x - 300) / 12);
            EXPECT_EQ(counts >> 4, (setUp[5].at.y - 70) / 12);
            setUp.clear();
        }
        if (d.scene == SceneId::GameClear && previous == SceneId::GameMain) {
            ++played;
            ASSERT_FALSE(play.empty());
            for (const DemoFrame& c : play) EXPECT_EQ(c.at, (shared::Point{512, 256}));
            // The solver is asked 1024 frames after the start, then every
            // 513 frames while it plays.
            ASSERT_FALSE(solveFrames.empty());
            EXPECT_EQ(solveFrames[0] - startFrame, 1025);
            for (size_t k = 1; k < solveFrames.size(); ++k) EXPECT_EQ(solveFrames[k] - solveFrames[k - 1], 513);
            solveFrames.clear();
            EXPECT_EQ(g.game.play.main.AutoSolveUsed, 1);
            EXPECT_EQ(g.game.play.main.GameState, 0x80);
            play.clear();
        }
        previous = d.scene;
    }
    // Every click on the clear screen counts a puzzle, also one made while
    // the falling blocks still run, which no tick sees: the next puzzle
    // then waits for the next click, and fewer puzzles than counted may be
    // played. The last click ends the demonstration wherever it falls.
    ASSERT_EQ(clearClicks.size(), static_cast<size_t>(puzzles));
    const auto seen = std::count_if(clearClicks.begin(), clearClicks.end() - 1,
                                    [](const DemoFrame& c) { return !c.transition; });
    EXPECT_EQ(games, 1 + seen);
    EXPECT_EQ(played, games);
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Start);
    EXPECT_EQ(g.game.scenes.idleDemo.DemoRunning, 0);
    EXPECT_EQ(g.game.scenes.idleDemo.IdleSince, 0u);
    EXPECT_FALSE(std::filesystem::exists("file/score.ini")) << "a solver's game records nothing";

    // Back on the title the next wait starts the demonstration again from
    // the scores.
    while (!TitleShowing()) Frame();
    WaitOnTheTitle();
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Score);
}

// Cancelling: a real press ends the demonstration wherever it is.
class DemoCancel : public DemoCourse {
protected:
    void Press() {
        g.fe.ButtonDown();
        Frame();
        g.fe.ButtonUp();
        g.fe.MovePointer({630, 470});
    }
    template <typename Done>
    bool RunUntil(Done done, int limit = 6000) {
        for (int i = 0; i < limit && !done(); ++i) Frame();
        return done();
    }
    bool Showing(SceneId id) const {
        return g.game.scenes.EnteredScene == id && g.game.shell.CurrentScene == id &&
               g.game.scenes.TransitionActive == 0;
    }
    void ClickAt(shared::Point at) {
        g.fe.MovePointer(at);
        g.fe.ButtonDown();
        Frame();
        g.fe.ButtonUp();
        g.fe.MovePointer({630, 470});
        Frame();
    }
};

TEST_F(DemoCancel, APressInTheScoresGoesBackToTheTitleAndTheNextWaitStartsAfresh) {
    WaitOnTheTitle();
    ASSERT_TRUE(RunUntil([&] { return Showing(SceneId::Score); }));
    for (int i = 0; i < 100; ++i) Frame();
    ASSERT_GT(g.game.scenes.idleDemo.DemoStep, 0);
    Press();
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Start);
    const scene::IdleDemo& demo = g.game.scenes.idleDemo;
    EXPECT_EQ(demo.IdleDemoActive, 0);
    EXPECT_EQ(demo.DemoRunning, 0);
    EXPECT_EQ(demo.DemoStep, 0);
    ASSERT_TRUE(RunUntil([&] { return Showing(SceneId::Start); }));
    const int waited = WaitOnTheTitle();
    EXPECT_GT(waited, 1700) << "a whole new wait";
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Score);
    // The paging starts again from the first click, on the 31st frame of
    // the demonstration.
    int frames = 0;
    while (g.game.input.ButtonState != 0x8001 && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames + 1, 31);
    EXPECT_EQ(demo.DemoStep, 1);
}

// Keys and pad buttons end it as a press does, bound in the scene on show
// or not, and none of them acts in the scene itself.
TEST_F(DemoCancel, AnyKeyOrPadButtonEndsItAsAPressDoes) {
    const struct {
        const char* key;  // or else a pad button
        const char* pad;
    } cases[] = {{"Right", nullptr}, {"F5", nullptr}, {nullptr, "back"}, {nullptr, "a"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key ? c.key : c.pad);
        WaitOnTheTitle();
        ASSERT_TRUE(RunUntil([&] { return Showing(SceneId::Score); }));
        for (int i = 0; i < 40; ++i) Frame();
        const uint8_t page = g.game.files.score.ScorePage;
        if (c.key) {
            g.fe.PressKey(c.key);
        } else {
            ASSERT_TRUE(g.fe.PadButton(c.pad, true));
        }
        Frame();
        if (c.pad) g.fe.PadButton(c.pad, false);
        EXPECT_EQ(g.game.scenes.idleDemo.IdleDemoActive, 0);
        EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Start);
        ASSERT_TRUE(RunUntil([&] { return Showing(SceneId::Start); }));
        EXPECT_EQ(g.game.files.score.ScorePage, page) << "the key did not turn a page";
    }
}

// The press that closes the right-button menu is the menu's: the button
// stays off for the game, and the demonstration goes on, until the button
// has been released over the window once.
TEST_F(DemoCancel, APressWhileTheButtonIsOffAfterThePopupMenuDoesNotCancel) {
    WaitOnTheTitle();
    ASSERT_TRUE(RunUntil([&] { return Showing(SceneId::Score); }));
    g.fe.RightClick({100, 100}, 0);  // dismissed
    g.fe.ButtonDown();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(g.game.shell.LeftButtonEnabled, 0);
    EXPECT_EQ(g.game.scenes.idleDemo.IdleDemoActive, 1);
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Score);
    g.fe.ButtonUp();
    Frame();
    EXPECT_EQ(g.game.shell.LeftButtonEnabled, 1);
    EXPECT_EQ(g.game.scenes.idleDemo.IdleDemoActive, 1);
    Press();
    EXPECT_EQ(g.game.scenes.idleDemo.IdleDemoActive, 0);
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Start);
}

// A press while the solver plays the demonstration's puzzle leaves the
// play scene shuffling, so the player's next game is shuffled, waits for
// the player and records the player's time.
TEST_F(DemoCancel, APressWhileThePuzzleSolvesLeavesTheNextGameToThePlayer) {
    WaitOnTheTitle();
    ASSERT_TRUE(RunUntil([&] {
        const uint8_t state = g.game.play.main.GameState;
        return Showing(SceneId::GameMain) && (state & 0xF0) == 0x40 && (state & 0x0F) != 0;
    }, 20000));
    Press();
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Start);
    EXPECT_EQ(g.game.play.main.GameState, 0x80) << "no way out of the play scene leaves it solving";
    ASSERT_TRUE(RunUntil([&] { return Showing(SceneId::Start); }));

    // The player's own game, by the title and the main menu.
    g.fe.MovePointer({320, 240});
    g.fe.ButtonDown();
    ASSERT_TRUE(RunUntil([&] { return Showing(SceneId::Select); }));
    g.fe.ButtonUp();
    Frame();
    ClickAt({192, 128});
    ASSERT_TRUE(RunUntil([&] { return Showing(SceneId::GameSelect); }));
    Frame();
    ClickAt({540, 430});  // start
    ASSERT_TRUE(RunUntil([&] { return Showing(SceneId::GameMain); }));
    EXPECT_EQ(g.game.play.main.GameState & 0xF0, 0x80);
    EXPECT_EQ(g.game.play.main.AutoSolveUsed, 0);
    ASSERT_TRUE(RunUntil([&] { return g.game.play.main.GameState == 0x00; }));
    EXPECT_FALSE(puzzle::IsSolved(g.game.play.board)) << "the board was shuffled";
    const puzzle::Board shuffled = g.game.play.board;
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_EQ(g.game.play.main.GameState, 0x00) << "the game waits for the player";
    EXPECT_EQ(shuffled.cells, g.game.play.board.cells) << "and nothing moves by itself";

    puzzle::Solver planner;
    for (int clicks = 0; g.game.play.main.GameState == 0x00 && clicks < 500; ++clicks) {
        shared::Point p;
        do {
            ASSERT_EQ(puzzle::SolverStep(planner, g.game.play.board, p), 0x40);
        } while (shared::PointInRect(p, g.game.play.board.BlankRect));
        ClickAt(p);
        ASSERT_TRUE(RunUntil([&] { return (g.game.play.main.GameState & 0x0F) == 0; }));
    }
    ASSERT_TRUE(RunUntil([&] { return Showing(SceneId::GameClear); }));
    EXPECT_EQ(g.game.play.main.AutoSolveUsed, 0);
    EXPECT_TRUE(std::filesystem::exists("file/score.ini")) << "the player's time is recorded";
    EXPECT_EQ(g.game.files.score.NewRecordFlag, 1);
}

}  // namespace
