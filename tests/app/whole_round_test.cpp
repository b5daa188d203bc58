// One whole round as a player goes through it on the headless front end,
// with the screen effects on: set-up, play by clicks, the clear screen with
// its record written, and the click back to the set-up scene. The way from
// the title to the set-up scene is the menu's; the test enters it directly,
// as the main menu's command does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/path_list.h"
#include "game/game.h"
#include "puzzle/board.h"
#include "puzzle/solver.h"
#include "support/headless_game.h"
#include "support/picture_files.h"
#include "support/scratch_dir.h"

namespace {

using shared::Point;
using shared::SceneId;
using testing_support::ReadString;

class WholeRound : public ::testing::Test {
protected:
    SceneId Frame() {
        g.fe.Advance(16);
        return g.Frame();
    }
    template <typename Done>
    bool RunUntil(Done done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void Click(Point at) {
        g.fe.MovePointer(at);
        g.fe.ButtonDown();
        Frame();
        g.fe.ButtonUp();
        g.fe.MovePointer({630, 470});
        Frame();
    }
    // The scene whose own tick ran in the last frame.
    bool Showing(SceneId id) {
        return g.game.scenes.EnteredScene == id && g.game.scenes.TransitionActive == 0 &&
               g.game.shell.CurrentScene == id;
    }
    const puzzle::Board& Board() const { return g.game.play.board; }

    testing_support::ScratchDir dir;
    testing_support::HeadlessGame g;
};

// The click that brings the board one step nearer home: the solver's rule
// on a copy of the board (a rule naming the empty cell itself is asked
// again).
Point NextPlayerClick(const puzzle::Board& board, puzzle::Solver& planner) {
    for (int tries = 0; tries < 4; ++tries) {
        Point p;
        if (puzzle::SolverStep(planner, board, p) != 0x40) break;
        if (!shared::PointInRect(p, board.BlankRect)) return p;
    }
    ADD_FAILURE() << "no click found";
    return {};
}

TEST_F(WholeRound, SetUpPlayClearRecordAndBackToTheSetUp) {
    const std::string picture = dir.Touch("花火 夏.bmp");
    testing_support::WriteBmp(picture, 800, 600, [](int x, int y) {
        return testing_support::Colour{static_cast<uint8_t>(x * 255 / 799), static_cast<uint8_t>(y * 255 / 599), 90};
    });
    testing_support::WritePathList({picture});
    ASSERT_TRUE(g.Start());
    ASSERT_TRUE(g.game.shell.options.screenEffects);
    ASSERT_TRUE(RunUntil([&] { return Showing(SceneId::Start); }));

    // Set-up: the picture is selected, 4 across and 3 down, the gold frame.
    g.game.shell.CurrentScene = SceneId::GameSelect;
    ASSERT_TRUE(RunUntil([&] { return Showing(SceneId::GameSelect); }));
    Frame();
    EXPECT_EQ(g.game.files.panel.PreviewSource, picture);
    Click({312 + 4, 20});   // the columns slider's second step
    Click({336, 368});      // frame style 1
    EXPECT_EQ(g.game.play.gameSelect.PieceCounts, 0x01);
    Click({540, 430});      // start
    ASSERT_TRUE(RunUntil([&] { return Showing(SceneId::GameMain); }));
    EXPECT_EQ(Board().rows, 3);
    EXPECT_EQ(Board().columns, 4);
    EXPECT_EQ(g.game.play.FrameStyle, 1);
    EXPECT_EQ(g.game.scenes.GamePicturePath, picture);

    // Play: wait out the shuffle and the ready call, then click panels home.
    ASSERT_TRUE(RunUntil([&] { return g.game.play.main.GameState == 0x00; }));
    puzzle::Solver planner;
    int clicks = 0;
    while (g.game.play.main.GameState == 0x00 && clicks < 2000) {
        Click(NextPlayerClick(Board(), planner));
        ++clicks;
        ASSERT_TRUE(RunUntil([&] { return (g.game.play.main.GameState & 0x0F) == 0; }));
    }
    ASSERT_TRUE(puzzle::IsSolved(Board()));
    const uint16_t clearTime = g.game.play.gameClock.value;

    // The clear scene: the record is written on the way in.
    ASSERT_TRUE(RunUntil([&] { return Showing(SceneId::GameClear); }));
    const std::string scores = ReadString("file/score.ini");
    ASSERT_EQ(scores.size(), 25480u);
    const size_t record = 130 * (14 * (4 - 3) + (3 - 3));
    EXPECT_EQ(static_cast<uint8_t>(scores[record]) | static_cast<uint8_t>(scores[record + 1]) << 8, clearTime);
    EXPECT_EQ(std::string(scores.c_str() + record + 2), "花火 夏.bmp");
    EXPECT_EQ(g.game.files.score.NewRecordFlag, 1);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(Showing(SceneId::GameClear)) << "the clear screen waits for a click";

    // A click anywhere goes back to the set-up scene, the same picture
    // selected again.
    Click({100, 100});
    ASSERT_TRUE(RunUntil([&] { return Showing(SceneId::GameSelect); }));
    Frame();
    EXPECT_EQ(g.game.files.panel.PreviewSource, picture);
    EXPECT_EQ(g.game.play.gameSelect.PieceCounts, 0x00) << "the counts start again at 3 by 3";
    EXPECT_EQ(g.game.play.FrameStyle, 1) << "the frame style is kept";
}

}  // namespace
