// The play scene by keys: the arrows on every edge and corner of the empty
// cell, the buttons' keys, and the keys ignored where a click is.
#include <gtest/gtest.h>

#include <string>

#include "puzzle/board.h"
#include "puzzle/play_fixture.h"

namespace {

using play_fixture::PlayGame;
using shared::Point;
using shared::SceneId;

void PlayUntilPlaying(PlayGame& p) { ASSERT_TRUE(p.RunUntil([&] { return p.State() == 0x00; })); }
void FinishSlide(PlayGame& p) { ASSERT_TRUE(p.RunUntil([&] { return (p.State() & 0x0F) == 0; })); }

// Brings the empty cell to (row, column) by clicks, first along its row.
void BlankTo(PlayGame& p, int32_t row, int32_t column) {
    if (p.Board().blankColumn != column) {
        p.Click(puzzle::cellPoint(p.Board(), p.Board().blankRow, column));
        FinishSlide(p);
    }
    if (p.Board().blankRow != row) {
        p.Click(puzzle::cellPoint(p.Board(), row, column));
        FinishSlide(p);
    }
    ASSERT_EQ((Point{p.Board().blankColumn, p.Board().blankRow}), (Point{column, row}));
}

// A key's press and the frame after it, its release.
void Key(PlayGame& p, const char* key, bool repeat = false) {
    p.g.fe.PressKey(key, repeat);
    p.Frame();
    p.Frame();
}

// An arrow moves the panel on the empty cell's far side into it, in the
// arrow's way; with Shift, the whole run to the board's edge. Where no
// panel lies that way, nothing moves and nothing clicks.
TEST(PlayKeys, ArrowsOnEveryEdgeAndCornerOfTheEmptyCell) {
    PlayGame p;
    p.StartGame(4, 4);
    PlayUntilPlaying(p);
    const Point gaps[] = {{0, 0}, {3, 0}, {0, 3}, {3, 3}, {1, 0}, {0, 2}, {3, 1}, {2, 3}, {1, 1}, {2, 2}};
    const struct {
        const char* key;
        // The empty cell's new column and row from the old ones (x, y) on a
        // 4 by 4 board.
        Point (*moved)(Point);
    } keys[] = {
        {"Left", [](Point g) { return g.x < 3 ? Point{g.x + 1, g.y} : g; }},
        {"Right", [](Point g) { return g.x > 0 ? Point{g.x - 1, g.y} : g; }},
        {"Up", [](Point g) { return g.y < 3 ? Point{g.x, g.y + 1} : g; }},
        {"Down", [](Point g) { return g.y > 0 ? Point{g.x, g.y - 1} : g; }},
        {"Shift+Left", [](Point g) { return Point{3, g.y}; }},
        {"Shift+Right", [](Point g) { return Point{0, g.y}; }},
        {"Shift+Up", [](Point g) { return Point{g.x, 3}; }},
        {"Shift+Down", [](Point g) { return Point{g.x, 0}; }},
    };
    for (const Point gap : gaps) {
        for (const auto& k : keys) {
            SCOPED_TRACE(std::string(k.key) + " with the empty cell at column " + std::to_string(gap.x) + ", row " +
                         std::to_string(gap.y));
            BlankTo(p, gap.y, gap.x);
            const Point to = k.moved(gap);
            // The panels between move as a click on the farthest of them
            // moves them.
            puzzle::Board expected = p.Board();
            if (to != gap) puzzle::SlideAtPoint(expected, puzzle::cellPoint(expected, to.y, to.x));
            p.g.fe.PressKey(k.key);
            p.Frame();
            EXPECT_EQ(p.lastClick, to != gap) << "the slide's click";
            FinishSlide(p);
            EXPECT_EQ((Point{p.Board().blankColumn, p.Board().blankRow}), to);
            EXPECT_EQ(p.Board().cells, expected.cells);
            EXPECT_EQ(p.State(), 0x00);
        }
    }
    EXPECT_EQ(p.ShownArrangement(), p.ModelArrangement()) << "the screen shows what the keys did";
}

// A key is dropped wherever the click it stands for would be: the shuffle,
// the ready call, a slide still moving.
TEST(PlayKeys, IgnoredDuringTheShuffleTheReadyCallAndASlide) {
    PlayGame p;
    p.StartGame(3, 3);
    ASSERT_TRUE(p.RunUntil([&] { return (p.State() & 0x8F) > 0x80; }));
    const puzzle::Board shuffling = p.Board();
    Key(p, "Left");
    Key(p, "Shift+Up");
    Key(p, "S");
    EXPECT_EQ(p.Board().cells, shuffling.cells) << "only the shuffle's own slide";
    EXPECT_EQ(p.g.game.play.main.AutoSolveUsed, 0);

    ASSERT_TRUE(p.RunUntil([&] { return p.State() == 0x10; }));
    const puzzle::Board ready = p.Board();
    for (const char* key : {"Left", "Right", "Up", "Down", "S"}) Key(p, key);
    EXPECT_EQ(p.Board().cells, ready.cells);
    EXPECT_EQ(p.g.game.play.main.AutoSolveUsed, 0);

    // A second arrow while the first slide moves is dropped, not kept.
    PlayUntilPlaying(p);
    BlankTo(p, 1, 1);
    Key(p, "Left");
    ASSERT_NE(p.State() & 0x0F, 0);
    const puzzle::Board sliding = p.Board();
    Key(p, "Right");
    p.Frame();
    FinishSlide(p);
    for (int i = 0; i < 10; ++i) p.Frame();
    EXPECT_EQ(p.Board().cells, sliding.cells);

}

// The solver's moves are its own: arrows pressed all through them leave its
// course exactly as it runs without them.
TEST(PlayKeys, ArrowsChangeNothingOfTheSolversCourse) {
    PlayGame keys, alone;
    for (PlayGame* p : {&keys, &alone}) {
        p->StartGame(3, 3);
        PlayUntilPlaying(*p);
        p->Click({560, 272});
        ASSERT_EQ(p->State() & 0xF0, 0x40);
    }
    ASSERT_EQ(keys.Board().cells, alone.Board().cells);
    const char* arrows[] = {"Up", "Shift+Left", "Right", "Shift+Down"};
    for (int frame = 0; (alone.State() & 0xF0) == 0x40 && frame < 5000; ++frame) {
        keys.g.fe.PressKey(arrows[frame % 4]);
        keys.Frame();
        alone.Frame();
        ASSERT_EQ(keys.Board().cells, alone.Board().cells) << "frame " << frame;
        ASSERT_EQ(keys.State(), alone.State());
    }
    EXPECT_TRUE(puzzle::IsSolved(keys.Board()));
}

// S is the solver, R shuffles again and BackSpace gives up; on a pad X, Y
// and B.
TEST(PlayKeys, TheButtonsKeysAndTheirPadButtons) {
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "the pad" : "the keys");
        PlayGame p;
        p.StartGame(3, 3);
        auto press = [&](const char* key, const char* button) {
            if (!pad) return Key(p, key);
            ASSERT_TRUE(p.g.fe.PadButton(button, true));
            p.Frame();
            p.g.fe.PadButton(button, false);
            p.Frame();
        };
        PlayUntilPlaying(p);
        press("S", "x");
        EXPECT_EQ(p.State() & 0xF0, 0x40);
        EXPECT_EQ(p.g.game.play.main.AutoSolveUsed, 1);
        press("R", "y");
        EXPECT_EQ(p.State() & 0xF0, 0x80) << "shuffling again";
        PlayUntilPlaying(p);
        press("BackSpace", "b");
        EXPECT_EQ(p.g.game.shell.CurrentScene, SceneId::GameSelect);
    }
}

// The clear screen goes on to the set-up on Return or space, as on its
// click; a repeat of a key held from the play does not.
TEST(PlayKeys, TheClearScreenGoesOnByReturnOrSpaceButNotByARepeat) {
    PlayGame p;
    p.StartGame(3, 3);
    PlayUntilPlaying(p);
    Key(p, "S");
    ASSERT_TRUE(p.RunUntil([&] { return p.g.game.scenes.EnteredScene == SceneId::GameClear; }));
    p.Frame();
    Key(p, "Return", true);
    Key(p, "space", true);
    EXPECT_EQ(p.g.game.shell.CurrentScene, SceneId::GameClear);
    Key(p, "space");
    EXPECT_EQ(p.g.game.shell.CurrentScene, SceneId::GameSelect);
}

}  // namespace
