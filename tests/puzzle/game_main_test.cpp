// The play scene frame by frame, reading the board off the presented
// picture.
#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/balloon.h"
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
    EXPECT_LE(firstMove, 1000u + 17u) << "the first frame past the second";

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
    EXPECT_LE(p.Ms() - ready, 1500u + 17u);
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

constexpr Point kGiveUp{560, 336};
constexpr Point kSolve{560, 272};
constexpr Point kShuffleAgain{560, 224};

void PlayUntilPlaying(PlayGame& p) {
    ASSERT_TRUE(p.RunUntil([&] { return p.State() == 0x00; }));
}

// The frames of one slide: the animation runs until the direction is gone.
void FinishSlide(PlayGame& p) { ASSERT_TRUE(p.RunUntil([&] { return (p.State() & 0x0F) == 0; })); }

// A cell in the empty cell's row, next to it, so a click there slides one panel.
Point NextToBlank(const puzzle::Board& b) {
    const int32_t column = b.blankColumn > 0 ? b.blankColumn - 1 : b.blankColumn + 1;
    return cellPoint(b, b.blankRow, column);
}

TEST(GameMain, TheSolverFinishesTheGameAndItsFirstClipIsNotRepeated) {
    PlayGame p;
    p.StartGame(3, 3);
    PlayUntilPlaying(p);

    // Hovering offers help; the click starts the solver with its clip.
    p.g.fe.MovePointer(kSolve);
    p.Frame();
    p.Click(kSolve);
    EXPECT_EQ(p.State(), 0x40);
    EXPECT_EQ(p.lastVoice, "ganbaruzo");
    EXPECT_EQ(p.g.game.play.main.AutoSolveUsed, 1);

    // One move per finished animation, each with its click, at the fast
    // speed: the next move comes in the frame the last animation ends.
    ASSERT_TRUE(p.RunUntil([&] { return (p.State() & 0x0F) != 0; }, 3));
    EXPECT_TRUE(p.lastClick);
    int shortest = 1000;
    int since = 0;
    Point blank{p.Board().blankColumn, p.Board().blankRow};
    for (int i = 0; i < 100; ++i) {
        p.Frame();
        ++since;
        const Point now{p.Board().blankColumn, p.Board().blankRow};
        if (now != blank) {
            EXPECT_TRUE(p.lastClick);
            shortest = std::min(shortest, since);
            since = 0;
        }
        blank = now;
    }
    EXPECT_EQ(shortest, 149 / 20 + 1);

    // Shuffle again, then the solver again: no second "ganbaruzo".
    p.Click(kShuffleAgain);
    EXPECT_EQ(p.State(), 0x80);
    EXPECT_EQ(p.lastVoice, "mazemaze");
    PlayUntilPlaying(p);
    p.Click(kSolve);
    EXPECT_EQ(p.State(), 0x40);
    EXPECT_EQ(p.lastVoice, "");

    // A click on solve while it slides cuts the animation short: the
    // screen shows the slide's result at once, and no clip plays.
    ASSERT_TRUE(p.RunUntil([&] { return (p.State() & 0x0F) != 0; }));
    p.Frame();
    ASSERT_NE(p.State() & 0x0F, 0);
    p.Click(kSolve);
    EXPECT_EQ(p.State(), 0x40);
    EXPECT_EQ(p.lastVoice, "");
    const auto result = p.ModelArrangement();
    p.Frame();
    EXPECT_EQ(p.ShownArrangement(), result);

    const uint16_t clockAtSolve = p.g.game.play.gameClock.value & 0x0FFF;
    ASSERT_TRUE(p.RunUntil([&] { return p.State() == 0x30; }));
    EXPECT_GT(p.g.game.play.gameClock.value & 0x0FFF, clockAtSolve) << "the clock runs on while solving";
    ASSERT_TRUE(p.RunUntil([&] { return p.g.game.shell.CurrentScene == SceneId::GameClear; }));
    EXPECT_TRUE(puzzle::IsSolved(p.Board()));
    EXPECT_EQ(p.g.game.play.main.AutoSolveUsed, 1) << "so the clear scene records no time";
    EXPECT_EQ(p.State(), 0x80);
}

TEST(GameMain, ClicksDuringTheShuffleTheReadyCallAndAnAnimationAreDropped) {
    PlayGame p;
    p.StartGame(3, 3);
    // The wait before the shuffle: the board and the solve button stay put.
    p.Click(NextToBlank(p.Board()));
    EXPECT_EQ(p.State(), 0x80);
    EXPECT_TRUE(puzzle::IsSolved(p.Board()));
    p.Click(kSolve);
    EXPECT_EQ(p.State(), 0x80);
    EXPECT_EQ(p.g.game.play.main.AutoSolveUsed, 0);

    // Mid-shuffle: a click on the board moves nothing beyond the shuffle's
    // own slide, which starts only when the last one has ended.
    ASSERT_TRUE(p.RunUntil([&] { return p.State() != 0x80; }));
    ASSERT_EQ(p.State() & 0xF0, 0x80);
    const puzzle::Board before = p.Board();
    p.Click(NextToBlank(p.Board()));
    EXPECT_EQ(p.Board().cells, before.cells);

    // The ready call: clicks and the solve button do nothing.
    ASSERT_TRUE(p.RunUntil([&] { return p.State() == 0x10; }));
    const puzzle::Board ready = p.Board();
    p.Click(NextToBlank(p.Board()));
    p.Click(kSolve);
    EXPECT_EQ(p.State(), 0x10);
    EXPECT_EQ(p.Board().cells, ready.cells);
    EXPECT_EQ(p.g.game.play.main.AutoSolveUsed, 0);

    // Play: a click during a slide's animation is dropped, not queued.
    PlayUntilPlaying(p);
    p.Click(NextToBlank(p.Board()));
    ASSERT_NE(p.State() & 0x0F, 0);
    const puzzle::Board sliding = p.Board();
    p.Click(NextToBlank(p.Board()));
    EXPECT_EQ(p.Board().cells, sliding.cells);
    FinishSlide(p);
    p.Frame();
    EXPECT_EQ(p.Board().cells, sliding.cells);
    EXPECT_EQ(p.State(), 0x00);

    // A click outside the empty cell's row and column is no move.
    const puzzle::Board& b = p.Board();
    const Point off = cellPoint(b, (b.blankRow + 1) % 3, (b.blankColumn + 1) % 3);
    p.Click(off);
    EXPECT_EQ(p.State(), 0x00);
    EXPECT_FALSE(p.lastClick);
}

// Each phase the player can be in when pressing a button.
enum class Phase { Waiting, Shuffling, Ready, Playing, Sliding, Solving, ClearPause };

void Reach(PlayGame& p, Phase phase) {
    switch (phase) {
        case Phase::Waiting:
            return;
        case Phase::Shuffling:
            ASSERT_TRUE(p.RunUntil([&] { return (p.State() & 0x0F) != 0; }));
            return;
        case Phase::Ready:
            ASSERT_TRUE(p.RunUntil([&] { return p.State() == 0x10; }));
            return;
        case Phase::Playing:
            PlayUntilPlaying(p);
            return;
        case Phase::Sliding:
            PlayUntilPlaying(p);
            p.Click(NextToBlank(p.Board()));
            return;
        case Phase::Solving:
            PlayUntilPlaying(p);
            p.Click(kSolve);
            p.Frame();
            return;
        case Phase::ClearPause:
            PlayUntilPlaying(p);
            p.Click(kSolve);
            ASSERT_TRUE(p.RunUntil([&] { return p.State() == 0x30; }));
            return;
    }
}

TEST(GameMain, GiveUpLeavesForTheSetUpFromEveryPhase) {
    for (Phase phase : {Phase::Waiting, Phase::Shuffling, Phase::Ready, Phase::Playing, Phase::Sliding,
                        Phase::Solving, Phase::ClearPause}) {
        SCOPED_TRACE(static_cast<int>(phase));
        PlayGame p;
        p.StartGame(3, 3);
        Reach(p, phase);
        p.Click(kGiveUp);
        EXPECT_EQ(p.g.game.shell.CurrentScene, SceneId::GameSelect);
        EXPECT_EQ(p.State(), 0x80);
        EXPECT_EQ(p.lastVoice, "uwaaEco");
    }
}

TEST(GameMain, ShuffleAgainStartsOverFromEveryPhase) {
    for (Phase phase : {Phase::Waiting, Phase::Shuffling, Phase::Ready, Phase::Playing, Phase::Sliding,
                        Phase::Solving, Phase::ClearPause}) {
        SCOPED_TRACE(static_cast<int>(phase));
        PlayGame p;
        p.StartGame(3, 3);
        Reach(p, phase);
        p.Click(kShuffleAgain);
        EXPECT_EQ(p.g.game.shell.CurrentScene, SceneId::GameMain);
        EXPECT_EQ(p.State(), 0x80);
        EXPECT_EQ(p.lastVoice, "mazemaze");
        EXPECT_EQ(p.g.game.play.gameClock.value, 0);

        // A full shuffle of 27 moves again, then play with the clock from 0.
        int moves = 0;
        Point blank{p.Board().blankColumn, p.Board().blankRow};
        while (p.State() & 0x80) {
            p.Frame();
            const Point now{p.Board().blankColumn, p.Board().blankRow};
            if (now != blank) ++moves;
            blank = now;
            ASSERT_LT(moves, 60);
        }
        // The count runs on from where it was: a shuffle cut short makes only
        // the moves it had left.
        EXPECT_EQ(moves, phase == Phase::Shuffling ? 26 : 27);
        PlayUntilPlaying(p);
        p.Frame();
        EXPECT_EQ(p.g.game.play.gameClock.value, 0x1000);
    }
}

TEST(GameMain, ARebuildMidGameShowsTheSameArrangementAndClock) {
    PlayGame p;
    p.StartGame(4, 4);
    PlayUntilPlaying(p);
    for (int i = 0; i < 3; ++i) {
        p.Click(NextToBlank(p.Board()));
        FinishSlide(p);
    }
    ASSERT_TRUE(p.RunUntil([&] { return p.g.game.play.gameClock.value & 0xF; }, 200));
    const auto arrangement = p.ModelArrangement();
    const uint16_t clock = p.g.game.play.gameClock.value & 0x0FFF;
    const platform::Clip* voice = p.g.game.sound.EffectSlot2.get();

    // The screen is taken away: the next present fails, every surface is
    // rebuilt, and the frame after shows the game again.
    p.g.game.display.SceneSurface->MarkLost();
    p.g.game.display.WorkSurface->MarkLost();
    p.g.fe.LoseNextPresent();
    p.Frame();
    p.Frame();
    EXPECT_EQ(p.State(), 0x00);
    EXPECT_EQ(p.ModelArrangement(), arrangement);
    EXPECT_EQ(p.ShownArrangement(), arrangement);
    EXPECT_EQ(p.g.game.play.gameClock.value & 0x0FFF, clock);
    EXPECT_EQ(p.g.game.sound.EffectSlot2.get(), voice) << "a rebuild plays nothing";
    // The clock's wash is laid again.
    EXPECT_NE(p.g.game.display.WorkSurface->PixelAt(527, 417), 0u);
}

TEST(GameMain, AMissingPictureGivesABlackBoardAndTheGameGoesOn) {
    PlayGame p;
    ASSERT_EQ(puzzle::HandOverPuzzle(p.g.game, {16, 16, 464, 464}, 3, 3, "no such picture.jpg"), 1);
    p.g.game.shell.CurrentScene = SceneId::GameMain;
    p.Frame();
    EXPECT_TRUE(shared::TraceContains(p.g.game.trace, "GAMEMAIN:サーフェイス①の読みこみに失敗"));
    EXPECT_EQ(p.g.game.play.main.PictureName, "");
    EXPECT_EQ(p.g.game.scenes.BackgroundPath, "no such picture.jpg");
    PlayUntilPlaying(p);
}

TEST(GameMain, TheButtonsTickOnceOnTheWayInAndShowTheirBalloons) {
    PlayGame p;
    p.StartGame(3, 3);
    PlayUntilPlaying(p);
    const platform::Surface& work = *p.g.game.display.WorkSurface;
    struct Case {
        Point at;
        uint16_t size;
    } cases[] = {{kGiveUp, gfx::BalloonSize(2, 13)}, {kSolve, gfx::BalloonSize(10, 2)},
                 {kShuffleAgain, gfx::BalloonSize(9, 2)}};
    for (const Case& c : cases) {
        // A pixel of the balloon's body below its text, left of the pointer.
        const shared::Rect r1 = gfx::MessageBalloonGeometry(c.at.x, c.at.y, c.size, gfx::kBalloonLeft).body[0];
        const Point balloonPixel{r1.left + 1, r1.bottom - 1};
        p.g.fe.MovePointer(PlayGame::kAway);
        p.Frame();
        platform::Clip* tick = p.g.game.sound.EffectSlot1.get();
        ASSERT_NE(tick, nullptr);
        p.g.fe.MovePointer(c.at);
        uint64_t heard = 0;
        {
            platform::MixerHold hold(*p.g.game.sound.SoundDevice);
            p.g.Frame();
            heard = hold.Frame();
            EXPECT_TRUE(tick->IsPlaying()) << "entering a button ticks";
        }
        ASSERT_TRUE(audio_fixtures::WaitForFrame(*p.g.game.sound.SoundDevice, heard + tick->Frames() + 2048));
        {
            platform::MixerHold hold(*p.g.game.sound.SoundDevice);
            p.g.Frame();
            EXPECT_FALSE(tick->IsPlaying()) << "staying on it does not tick again";
        }
        EXPECT_EQ(p.Shown().PixelAt(balloonPixel.x, balloonPixel.y), 0xFFFFFFu) << "its balloon";
        EXPECT_NE(work.PixelAt(balloonPixel.x, balloonPixel.y), 0xFFFFFFu);
    }
}

// Something that writes the scene directly (the idle demonstration's
// cancel) may take the player out in the middle of a slide; the next game
// still starts with the second's wait and the full shuffle.
TEST(GameMain, ANewGameAfterLeavingMidSlideStartsFromTheShuffle) {
    PlayGame p;
    p.StartGame(3, 3);
    PlayUntilPlaying(p);
    p.Click(NextToBlank(p.Board()));
    ASSERT_NE(p.State() & 0x0F, 0);
    p.g.game.shell.CurrentScene = SceneId::Select;
    p.Frame();
    ASSERT_EQ(p.g.game.scenes.EnteredScene, SceneId::Select);

    p.StartGame(3, 3);
    EXPECT_EQ(p.State(), 0x80);
    EXPECT_TRUE(puzzle::IsSolved(p.Board()));
    const uint32_t entered = p.Ms();
    ASSERT_TRUE(p.RunUntil([&] { return p.State() != 0x80; }));
    EXPECT_GT(p.Ms() - entered, 1000u);
    p.Frame();
    EXPECT_EQ(p.g.game.play.main.view.SlideOffset, 149 - 20) << "the first slide animates from its start";
}

TEST(GameMain, WithoutAnySurfaceForThePictureTheGameStillRuns) {
    PlayGame p;
    ASSERT_EQ(puzzle::HandOverPuzzle(p.g.game, {16, 16, 464, 464}, 5, 4, "missing.jpg"), 1);
    p.g.game.display.refuseSurfaces = 2;
    p.g.game.shell.CurrentScene = SceneId::GameMain;
    p.Frame();
    EXPECT_FALSE(p.g.game.display.SceneSurface);
    EXPECT_EQ(p.g.game.play.board.cellSize, 448 / 5) << "the board is laid out all the same";
    PlayUntilPlaying(p);
    p.Click(NextToBlank(p.Board()));
    FinishSlide(p);
}

// The shuffle's chatter speaks only on frames whose clock reading hits
// its two marks exactly.
TEST(GameMain, TheShuffleChatterSpeaksOnItsTwoMarks) {
    PlayGame p;
    p.StartGame(4, 4);
    // The next frame's reading is the present one plus the time passed since.
    auto frameAt = [&](uint32_t mark) {
        game::FrameClock& c = p.g.game.frameClock;
        const uint32_t next = c.ms + (p.g.fe.NowMs() - c.lastTime);
        p.g.fe.Advance((mark - next) & 0x1FF);
        p.Frame();
        EXPECT_EQ(p.g.game.frameClock.ms & 0x1FF, mark);
    };
    ASSERT_TRUE(p.RunUntil([&] { return (p.State() & 0xF0) == 0x80 && p.Board().ShuffleCounter < 60; }));
    frameAt(1);
    EXPECT_EQ(p.lastVoice, "mazemaze");
    frameAt(32);
    EXPECT_EQ(p.lastVoice, "orya");
    frameAt(100);
    EXPECT_EQ(p.lastVoice, "");
    ASSERT_EQ(p.State() & 0xF0, 0x80);
}

}  // namespace
