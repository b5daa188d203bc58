// The play scene frame by frame, reading the board off the presented
// picture.
#include <gtest/gtest.h>

#include "puzzle/board_view.h"
#include "puzzle/play_fixture.h"
#include "puzzle/solver.h"

namespace {

using play_fixture::PlayGame;
using puzzle::cellPoint;
using shared::Point;
using shared::SceneId;

int32_t ClockSeconds(uint16_t value) {
    return (value >> 8 & 0xF) * 100 + (value >> 4 & 0xF) * 10 + (value & 0xF);
}

// The point a player clicks next to bring the board home, worked out from
// the board as it stands (the solver's rules on a copy; a rule that names
// the empty cell itself is no click and is asked again).
Point NextPlayerClick(const puzzle::Board& board, puzzle::Solver& solver) {
    for (int tries = 0; tries < 4; ++tries) {
        Point p;
        if (puzzle::SolverStep(solver, board, p) != 0x40) break;
        if (!shared::PointInRect(p, board.BlankRect)) return p;
    }
    ADD_FAILURE() << "no click found";
    return {};
}

// A whole game on a 4 by 4 board, played by clicks.
TEST(GameMain, AWholeGameFromTheShuffleToTheClearScene) {
    PlayGame p;
    p.StartGame(4, 4);
    const uint32_t entered = p.Ms();
    EXPECT_EQ(p.State(), 0x80);
    EXPECT_FALSE(p.lastClick);

    // A second on the whole picture with the bottom-right panel missing.
    const auto whole = p.ShownArrangement();
    for (int32_t i = 0; i < 4; ++i) {
        for (int32_t j = 0; j < 4; ++j) {
            const Point expected = (i == 3 && j == 3) ? Point{-1, -1} : Point{j, i};
            EXPECT_EQ(whole[i][j], expected) << i << "," << j;
        }
    }
    const Point home{3, 3};
    ASSERT_TRUE(p.RunUntil([&] { return Point{p.Board().blankColumn, p.Board().blankRow} != home; }));
    const uint32_t firstMove = p.Ms() - entered;
    EXPECT_GT(firstMove, 1000u);
    EXPECT_LT(firstMove, 1000u + 17u);

    // Exactly 64 random slides, each with its click, the last followed by
    // the ready call.
    int moves = 1;
    int clicks = p.lastClick ? 1 : 0;
    Point blank{p.Board().blankColumn, p.Board().blankRow};
    while (p.State() & 0x80) {
        p.Frame();
        const Point now{p.Board().blankColumn, p.Board().blankRow};
        if (now != blank) {
            ++moves;
            clicks += p.lastClick ? 1 : 0;
        }
        blank = now;
        ASSERT_LT(moves, 100);
    }
    EXPECT_EQ(moves, 64);
    EXPECT_EQ(clicks, 64);
    EXPECT_EQ(p.lastVoice, "junnbihaii");
    EXPECT_EQ(p.State() & 0xF0, 0x10);

    // 1.5 seconds of the ready call, then play begins.
    const uint32_t ready = p.Ms();
    ASSERT_TRUE(p.RunUntil([&] { return p.State() == 0x00; }));
    EXPECT_GE(p.Ms() - ready, 1500u);
    EXPECT_LT(p.Ms() - ready, 1500u + 17u);
    EXPECT_EQ(p.lastVoice, "hazime");
    const uint32_t playStart = p.Ms();

    // The shown panels are the model's arrangement.
    EXPECT_EQ(p.ShownArrangement(), p.ModelArrangement());

    // Play by clicks until the picture is whole again.
    puzzle::Solver planner;
    int playerMoves = 0;
    while (p.State() == 0x00) {
        const Point at = NextPlayerClick(p.Board(), planner);
        p.Click(at);
        ASSERT_TRUE(p.lastClick) << "a player's slide clicks";
        ++playerMoves;
        ASSERT_TRUE(p.RunUntil([&] { return (p.State() & 0x0F) == 0; }));
        ASSERT_LT(playerMoves, 2000);
    }
    EXPECT_EQ(p.State(), 0x30) << "solved for one frame, then the clear pause";
    const uint32_t solvedAt = p.Ms();
    EXPECT_EQ(ClockSeconds(p.g.game.play.gameClock.value), static_cast<int32_t>((solvedAt - playStart) / 1000));
    EXPECT_EQ(p.g.game.play.main.AutoSolveUsed, 0);

    // The bottom-right panel is shown in its place.
    const auto done = p.ShownArrangement();
    EXPECT_EQ(done[3][3], (Point{3, 3}));
    EXPECT_EQ(done[0][0], (Point{0, 0}));

    // A second's pause, then the clear scene.
    ASSERT_TRUE(p.RunUntil([&] { return p.g.game.shell.CurrentScene != SceneId::GameMain; }, 200));
    EXPECT_EQ(p.g.game.shell.CurrentScene, SceneId::GameClear);
    EXPECT_GT(p.Ms() - solvedAt, 1000u);
    EXPECT_LT(p.Ms() - solvedAt, 1000u + 34u);
    EXPECT_EQ(p.lastSlot1, "yoshaaEco");
    EXPECT_EQ(p.State(), 0x80);
    EXPECT_EQ(p.g.game.scenes.BackgroundPath, p.picture_);
}

}  // namespace
