/*
 * Checks the score list in three layers: the helpers for ratings, sway and line texts, the screen
 * driven by pointer and button in a headless game, and a played 3 by 3 game whose record must show
 * up in the list. The fixture writes a score file and one registered picture before the game
 * starts, but leaves entering the screen to the test, so state can be prepared first. One page of
 * fourteen lines is held in the score store at a time, and the tests follow page turns and
 * clearing through it.
 */
#include "menus/score.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/score_file.h"
#include "gfx/balloon.h"
#include "gfx/draw.h"
#include "platform/png.h"
#include "puzzle/play_fixture.h"
#include "puzzle/solver.h"
#include "scene/restore.h"
#include "support/headless_game.h"
#include "support/held_sound.h"
#include "support/picture_files.h"
#include "support/scratch_dir.h"

namespace {

using shared::Point;
using shared::SceneId;
using testing_support::HeadlessGame;
using testing_support::ScratchDir;

TEST(ScoreRating, FiguresFollowTheSecondsPerPanel) {
    struct Case {
        uint16_t time;
        int pieces;
        uint8_t figures;
    };
    // The expected figures fit this reading: the low three hex digits are decimal seconds, and the
    // rating is eleven less the seconds per panel rounded up, not below zero. 0x045 on 9 is 5
    // seconds, so 6; 0x150 on 48 is 3.125, rounded up to 4, so 7. The top digit of 0x1045 is
    // ignored, and a time of zero rates 0.
    for (const Case c : {Case{0x045, 9, 6}, Case{0x009, 9, 10}, Case{0x090, 9, 1}, Case{0x099, 9, 0},
                         Case{0x150, 9, 0}, Case{0x000, 9, 0}, Case{0x1045, 9, 6}, Case{0x150, 48, 7},
                         Case{0x999, 256, 7}}) {
        EXPECT_EQ(menus::ScoreRating(c.time, c.pieces), c.figures) << std::hex << c.time << std::dec << " on "
                                                                   << c.pieces;
    }
}

TEST(ScoreSway, EachLineIsAheadOfTheLastByItsNumberAndWraps) {
    // (ms >> 6) & 31 == 5
    const uint32_t ms = 5u << 6;
    const uint8_t expected[14] = {5, 6, 8, 11, 15, 20, 26, 2, 10, 19, 29, 9, 21, 3};
    for (int line = 0; line < 14; ++line) EXPECT_EQ(menus::SwayPhase(ms, line), expected[line]) << line;
    EXPECT_EQ(menus::SwayPhase(31u << 6, 1), 1) << "31 + 1 wraps to 1";
    EXPECT_EQ(menus::SwayPhase(32u << 6, 0), 0);
    // Units to the right while bit 4 is clear, coming back while it is set.
    EXPECT_EQ(menus::UnitsDigitX(0), 128);
    // 128 + 15 is 143 on the way out; on the way back 159 - 16 is 143 again and 159 - 31 is 128,
    // so the digit rests for one step at the turn and does not jump.
    EXPECT_EQ(menus::UnitsDigitX(15), 143);
    EXPECT_EQ(menus::UnitsDigitX(16), 143);
    EXPECT_EQ(menus::UnitsDigitX(31), 128);
}

TEST(ScoreLines, LabelsPadBothCountsAndEmptyRecordsShowNoData) {
    EXPECT_EQ(menus::ScoreLineLabel(3, 3), " 3 -  3");
    EXPECT_EQ(menus::ScoreLineLabel(4, 10), " 4 - 10");
    EXPECT_EQ(menus::ScoreLineLabel(16, 16), "16 - 16");
    files::ScoreStore score;
    ASSERT_TRUE(files::InitScoreStore(score));
    EXPECT_EQ(menus::ScoreLineName(score, 0), "NO_DATA");
    const std::vector<uint8_t> page = [] {
        std::vector<uint8_t> bytes(files::kScoreFileSize, 0);
        // Byte 130 opens the second record: two bytes of time, low one first, then the name from
        // byte 132. The zeros after the seven copied letters end the name.
        bytes[130] = 0x12;
        std::memcpy(&bytes[132], "dog.bmp", 7);
        return bytes;
    }();
    files::ReadScorePageBytes(page.data(), page.size(), 0, score);
    EXPECT_EQ(menus::ScoreLineName(score, 1), "dog.bmp");
    EXPECT_EQ(menus::ScoreLineName(score, 0), "NO_DATA");
    EXPECT_EQ(menus::ScoreRating(files::ScorePageTime(score, 0), 9), 0) << "an empty record has no figure";
}

// Whether a balloon of that size stands on that side of the anchor.
bool BalloonShown(const platform::Surface& s, Point at, uint16_t size, uint8_t side) {
    const gfx::BalloonGeometry g = gfx::MessageBalloonGeometry(at.x, at.y, size, side);
    const shared::Rect& dot = g.tail[2];
    const shared::Rect& body = g.body[0];
    return s.PixelAt((dot.left + dot.right) / 2, (dot.top + dot.bottom) / 2) == 0xFFFFFFu &&
           s.PixelAt((body.left + body.right) / 2, body.top) == 0xFFFFFFu;
}

// Stores the time low byte first, so 0x120 becomes 0x20, 0x01, and writes no end mark after the
// name. The buffer must therefore come zero-filled, and the name must be shorter than the record's
// space for it.
void PutRecord(std::vector<uint8_t>& file, int across, int down, uint16_t time, const std::string& name) {
    const size_t at = files::ScoreRecordIndex(across, down) * files::kScoreRecordSize;
    file[at] = static_cast<uint8_t>(time);
    file[at + 1] = static_cast<uint8_t>(time >> 8);
    std::memcpy(&file[at + 2], name.data(), name.size());
}

// The score list, reached from the main menu, over a file with a record on
// the first and the second page.
struct ScoreFixture : ::testing::Test {
    void SetUp() override {
        std::vector<uint8_t> file(files::kScoreFileSize, 0);
        PutRecord(file, 3, 3, 0x45, "cat.jpg");
        PutRecord(file, 4, 10, 0x120, "dog.bmp");
        testing_support::WriteBytes(files::kScoreFilePath, file);
        testing_support::WriteFlatBmp("sky.bmp", 64, 48, {250, 250, 250});
        // One registered picture, so every random background is this one.
        std::vector<uint8_t> list(260, 0);
        const std::string path = (dir.path() / "sky.bmp").string();
        // The entry is 260 bytes and the path must stay shorter, so that a zero is left to end it.
        std::memcpy(list.data(), path.data(), path.size());
        testing_support::WriteBytes("file/PathList.ini", list);
        ASSERT_TRUE(g.Start());
        // Scene changes are instant in these tests.
        g.game.shell.options.screenEffects = false;
        g.Frame();
    }
    void EnterFromTheMenu() {
        g.game.shell.CurrentScene = SceneId::Select;  // as the menu command would
        g.Frame();
        ASSERT_EQ(ClickAt({300, 270}), SceneId::Score);
        Rest({20, 470});
    }
    SceneId ClickAt(Point p) {
        g.fe.MovePointer(p);
        g.fe.ButtonDown();
        const SceneId next = g.Frame();
        g.fe.ButtonUp();
        g.Frame();
        return next;
    }
    void Rest(Point p, int frames = 1) {
        g.fe.MovePointer(p);
        for (int i = 0; i < frames; ++i) g.Frame();
    }
    const files::ScoreStore& Page() const { return g.game.files.score; }
    const platform::Clip* FreshClick() {
        // The slot owns the clip, so the pointer is good until the slot is loaded again; a later
        // check has to take a new one.
        audio::LoadEffect(g.game.sound, audio::Slot::Effect2, "Sound/pati.wav");
        return g.game.sound.EffectSlot2.get();
    }

    ScratchDir dir{ScratchDir::kFileFolder | ScratchDir::kAssets};
    HeadlessGame g;
};

TEST_F(ScoreFixture, EntryReadsTheKeptPageOverANewRandomPicture) {
    g.game.files.score.ScorePage = 1;
    gfx::FillSurfaceRect(*g.game.display.SceneSurface, nullptr, 0x00FF00);
    EnterFromTheMenu();
    EXPECT_EQ(g.game.scenes.BackgroundPath, (dir.path() / "sky.bmp").string());
    EXPECT_EQ(Page().ScorePage, 1);
    EXPECT_EQ(files::ScorePageTime(Page(), 7), 0x120);
    EXPECT_EQ(files::ScorePageName(Page(), 7), "dog.bmp");
    // The light picture under the blue wash, not the menu's background.
    const platform::Surface& shown = *g.fe.LastFrame();
    const platform::Rgb px = platform::RgbAt(shown, 600, 100);
    // The picture is flat 250 grey, so more blue than red shows the wash, and red above 150 shows
    // that the picture still comes through.
    EXPECT_GT(px.b, px.r);
    EXPECT_GT(px.r, 150);
}

TEST_F(ScoreFixture, NextAndPreviousTurnThePagesAndStopAtTheEnds) {
    EnterFromTheMenu();
    ASSERT_EQ(files::ScorePageTime(Page(), 0), 0x45);
    const Point next{540, 360};
    const Point previous{540, 300};
    const platform::Clip* click = FreshClick();
    {
        const testing_support::HeldSound held(g.game.sound);
        ClickAt(previous);
        EXPECT_EQ(Page().ScorePage, 0);
        EXPECT_TRUE(click->IsPlaying()) << "the click is heard at the end too";
    }
    EXPECT_EQ(files::ScorePageTime(Page(), 0), 0x45);
    ClickAt(next);
    EXPECT_EQ(Page().ScorePage, 1);
    EXPECT_EQ(files::ScorePageTime(Page(), 7), 0x120);
    EXPECT_EQ(files::ScorePageTime(Page(), 0), 0);
    // From page 1, fifteen turns would reach 16; the page stops at 13, the last of fourteen.
    for (int i = 0; i < 15; ++i) ClickAt(next);
    EXPECT_EQ(Page().ScorePage, 13);
    click = FreshClick();
    {
        const testing_support::HeldSound held(g.game.sound);
        ClickAt(next);
        EXPECT_EQ(Page().ScorePage, 13);
        EXPECT_TRUE(click->IsPlaying());
    }
    // One step back gives 12, so the surplus clicks were not counted.
    ClickAt(previous);
    EXPECT_EQ(Page().ScorePage, 12);
}

// At the ends the page buttons' hints say there is no more, in a one-line
// balloon; elsewhere they offer the next level in two lines above.
TEST_F(ScoreFixture, PageHintsSayWhenThereAreNoMorePages) {
    EnterFromTheMenu();
    const Point next{540, 360};
    const Point previous{540, 300};
    const uint16_t noMore = gfx::BalloonSize(10, 1);
    const uint16_t offer = gfx::BalloonSize(8, 2);
    Rest(previous, 32);
    EXPECT_TRUE(BalloonShown(*g.fe.LastFrame(), previous, noMore, gfx::kBalloonAbove));
    // Moving to another button starts the dwell over, so the 32 frames spent on the first do not
    // count.
    Rest(next, 30);
    EXPECT_FALSE(BalloonShown(*g.fe.LastFrame(), next, offer, gfx::kBalloonAbove)) << "not before the dwell";
    Rest(next, 2);
    EXPECT_TRUE(BalloonShown(*g.fe.LastFrame(), next, offer, gfx::kBalloonAbove));
    g.game.files.score.ScorePage = 13;
    // The pointer has not moved, so the dwell is already over and one frame is enough for the new
    // size and side.
    Rest(next, 1);
    EXPECT_TRUE(BalloonShown(*g.fe.LastFrame(), next, noMore, gfx::kBalloonRight));
}

TEST_F(ScoreFixture, ClearAllAsksFirstAndOnOkEmptiesThePage) {
    EnterFromTheMenu();
    const Point clearAll{540, 240};
    // The answer is queued before the click because the question comes up inside the click's own
    // frames.
    g.fe.QueueAnswer(platform::MessageAnswer::Cancel);
    ClickAt(clearAll);
    ASSERT_EQ(g.fe.Messages().size(), 1u);
    EXPECT_EQ(g.fe.Messages()[0].text, "スコアを初期化します。よろしいですか？");
    EXPECT_EQ(g.fe.Messages()[0].caption, "スコアの初期化");
    EXPECT_EQ(g.fe.Messages()[0].buttons, platform::MessageButtons::OkCancel);
    EXPECT_TRUE(std::filesystem::exists(files::kScoreFilePath));
    EXPECT_EQ(files::ScorePageTime(Page(), 0), 0x45);

    g.fe.QueueAnswer(platform::MessageAnswer::Ok);
    ClickAt(clearAll);
    EXPECT_FALSE(std::filesystem::exists(files::kScoreFilePath));
    // The page already in memory has to be emptied too, or old records would stay readable after
    // the file is gone.
    for (int line = 0; line < 14; ++line) {
        EXPECT_EQ(files::ScorePageTime(Page(), line), 0);
        EXPECT_EQ(files::ScorePageName(Page(), line), "");
    }
    EXPECT_EQ(g.Frame(), SceneId::Score);
}

TEST_F(ScoreFixture, BackGoesToTheMainMenu) {
    EnterFromTheMenu();
    g.fe.MovePointer({550, 430});
    g.fe.ButtonDown();
    EXPECT_EQ(g.Frame(), SceneId::Select);
    // The voice is recognised by its length: the expected file is loaded separately and the frame
    // counts are compared.
    const audio::SoundBuffer voice = audio::LoadSoundEffect(g.game.sound, "Sound/osha.wav");
    ASSERT_TRUE(voice && g.game.sound.EffectSlot1);
    EXPECT_EQ(g.game.sound.EffectSlot1->Frames(), voice->Frames());
}

// The three digits of a line sit where its sway phase puts them: the
// columns between two frames of different phase differ only inside the
// digits' 48-pixel span at each phase.
TEST_F(ScoreFixture, DigitsOfEachLineSwayWithTheirOwnPhase) {
    EnterFromTheMenu();
    const platform::Surface& shown = *g.fe.LastFrame();
    const int line = 3;
    const int32_t y = 24 + 32 * line;
    // Uses the clock value of the frame just shown, so it must be read before another frame runs.
    // Phase 5, for instance, puts the units at 133 and the three digits between 101 and 149.
    const uint8_t phase = menus::SwayPhase(g.game.frameClock.ms, line);
    const int32_t units = menus::UnitsDigitX(phase);
    // Digits are the only thing drawn left of x = 200 besides the label.
    int32_t first = 1000, last = -1;
    const uint32_t background = shown.PixelAt(80, y + 30);
    for (int32_t x = 80; x < 200; ++x) {
        for (int32_t dy = 0; dy < 32; ++dy) {
            if (shown.PixelAt(x, y + dy) != background) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    EXPECT_GE(first, units - 32);
    EXPECT_LT(last, units + 16);
    // A glyph may leave up to four empty columns at its left. If no digit was found, first is
    // still 1000 and this check fails.
    EXPECT_LE(first, units - 32 + 4);
}

TEST_F(ScoreFixture, ARebuildWashesTheBackgroundAgain) {
    EnterFromTheMenu();
    const uint32_t washed = g.game.display.SceneSurface->PixelAt(600, 100);
    ASSERT_EQ(scene::RestoreSurfacesDraw(g.game, SceneId::Score), 1);
    EXPECT_EQ(g.game.display.SceneSurface->PixelAt(600, 100), washed);
    EXPECT_EQ(g.Frame(), SceneId::Score);
}

// A 3 by 3 game played by clicks to the clear screen, then the score list.
TEST(ScorePage, ShowsTheClearOfAPlayedGame) {
    play_fixture::PlayGame p;
    std::filesystem::create_directory("file");
    p.StartGame(3, 3);
    puzzle::Solver planner;
    ASSERT_TRUE(p.RunUntil([&] { return p.State() == 0x00; }));
    // Makes one planned move per pass. The wait ends when the low four bits are zero, which is
    // either 0x00 again for another move or a different state that ends the loop.
    while (p.State() == 0x00) {
        Point at;
        for (int tries = 0; tries < 4; ++tries) {
            // A result of 0x40 with a point inside the empty cell gives nothing to slide, so the
            // solver is asked again, up to four times in all.
            if (puzzle::SolverStep(planner, p.Board(), at) != 0x40) break;
            if (!shared::PointInRect(at, p.Board().BlankRect)) break;
        }
        p.Click(at);
        ASSERT_TRUE(p.RunUntil([&] { return (p.State() & 0x0F) == 0; }));
    }
    ASSERT_TRUE(p.RunUntil([&] { return p.g.game.shell.CurrentScene == SceneId::GameClear; }, 200));
    p.Frame();
    const uint16_t clock = p.g.game.play.gameClock.value;
    EXPECT_EQ(p.g.game.files.score.NewRecordFlag, 1);

    p.g.game.shell.CurrentScene = SceneId::Score;  // as the demonstration would
    p.Frame();
    p.Frame();
    ASSERT_EQ(p.g.game.shell.CurrentScene, SceneId::Score);
    const files::ScoreStore& page = p.g.game.files.score;
    EXPECT_EQ(page.ScorePage, 0);
    EXPECT_EQ(files::ScorePageTime(page, 0), clock);
    EXPECT_EQ(files::ScorePageName(page, 0), "coded picture.bmp");
    EXPECT_EQ(files::ScorePageName(page, 1), "");
}

}  // namespace
