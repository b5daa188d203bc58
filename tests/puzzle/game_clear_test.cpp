/*
 * Drives the scene that follows a solved puzzle and checks the score record it stores, what it
 * draws, how a click leaves it and how it copes with missing files. The fixture fills in the state
 * the play scene would leave, and EnterClear then runs one frame to enter the scene. Entry is what
 * writes the record, so clock, solver flag, board size and picture path must be set before it.
 * Results are read back from the score file, the trace and surface pixels. The drawing cases then
 * change the state and call DrawClearScreen directly, without another frame.
 */
#include "puzzle/game_clear.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "files/score_file.h"
#include "gfx/draw.h"
#include "scene/restore.h"
#include "support/headless_game.h"
#include "support/picture_files.h"
#include "support/scratch_dir.h"

namespace {

using shared::SceneId;
using testing_support::HeadlessGame;
using testing_support::ReadBytes;
using testing_support::ScratchDir;

// Row by row, with right and bottom excluded, so two results taken with the same rectangle compare
// pixel for pixel.
std::vector<uint32_t> Pixels(const platform::Surface& s, shared::Rect r) {
    std::vector<uint32_t> out;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        for (int32_t x = r.left; x < r.right; ++x) out.push_back(s.PixelAt(x, y));
    }
    return out;
}

// Columns of the rectangle in which the two surfaces differ.
std::vector<int32_t> ColumnsThatDiffer(const platform::Surface& a, const platform::Surface& b, shared::Rect r) {
    std::vector<int32_t> columns;
    for (int32_t x = r.left; x < r.right; ++x) {
        for (int32_t y = r.top; y < r.bottom; ++y) {
            if (a.PixelAt(x, y) != b.PixelAt(x, y)) {
                columns.push_back(x);
                // One differing pixel is enough: each column is listed once, in rising order, so
                // front() and back() give the extent of the change.
                break;
            }
        }
    }
    return columns;
}

// The moment the play scene's clear pause ends: a solved 3 by 3 board, the
// clock stopped, the picture's path in both places the play scene keeps it.
struct GameClearFixture : ::testing::Test {
    void SetUp() override {
        testing_support::WriteFlatBmp("sky.bmp", 64, 48, {40, 120, 200});
        ASSERT_TRUE(g.Start());
        // Scene changes are instant in these tests.
        g.game.shell.options.screenEffects = false;
        g.Frame();
        g.game.play.board.rows = 3;
        g.game.play.board.columns = 3;
        // A 480 by 480 region with exclusive right edge: its outermost columns are 78 and 557,
        // which the outline test reads.
        g.game.play.SourceRegion = {78, 0, 558, 480};
        g.game.scenes.GamePicturePath = "sky.bmp";
        g.game.scenes.BackgroundPath = "sky.bmp";
    }
    // GAMEMAIN hands over to the clear scene.
    void EnterClear(uint16_t clock, bool solverUsed = false) {
        g.game.play.gameClock.value = clock;
        g.game.play.main.AutoSolveUsed = solverUsed ? 1 : 0;
        g.game.shell.CurrentScene = SceneId::GameClear;
        ASSERT_EQ(g.Frame(), SceneId::GameClear);
    }
    std::vector<uint8_t> Score() const { return ReadBytes(files::kScoreFilePath); }

    // Declared before the game, so the scratch folder is set up first and torn down last.
    ScratchDir dir{ScratchDir::kFileFolder | ScratchDir::kAssets};
    HeadlessGame g;
};

TEST_F(GameClearFixture, TheFirstClearIsStoredAsANewBest) {
    EnterClear(0x1042);
    const std::vector<uint8_t> bytes = Score();
    ASSERT_EQ(bytes.size(), files::kScoreFileSize);
    // The low byte comes first: 0x1042 is stored as 0x42, 0x10, and the picture's name follows
    // from byte 2.
    EXPECT_EQ(bytes[0], 0x42);
    EXPECT_EQ(bytes[1], 0x10) << "the word as the clock left it";
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[2]), "sky.bmp");
    EXPECT_EQ(g.game.files.score.NewRecordFlag, 1);
}

TEST_F(GameClearFixture, BoardSizeIsAcrossByDown) {
    g.game.play.board.rows = 10;    // down
    g.game.play.board.columns = 4;  // across
    EnterClear(0x55);
    // The low byte of the time for 4 across by 10 down. The two sizes differ so that swapping rows
    // and columns would show.
    EXPECT_EQ(Score().at(2730), 0x55);
}

TEST_F(GameClearFixture, ASolvedByTheSolverGameWritesNothingAndShowsNoHiscore) {
    EnterClear(0x30);
    ASSERT_EQ(g.game.files.score.NewRecordFlag, 1);
    const std::vector<uint8_t> before = Score();
    // A frame back in the play scene makes the next EnterClear a real change of scene. The time
    // 0x10 would beat the stored 0x30, so only the solver flag can keep the file as it was.
    g.game.shell.CurrentScene = SceneId::GameMain;
    g.Frame();
    EnterClear(0x10, true);
    EXPECT_EQ(Score(), before);
    EXPECT_EQ(g.game.files.score.NewRecordFlag, 0);
}

// Whether "HISCORE!!" stands at (280, 272): the frame with the flag set
// against the same frame without it.
TEST_F(GameClearFixture, HiscoreIsDrawnOnlyForANewBestOfThePlayer) {
    EnterClear(0x42);
    const shared::Rect words{270, 265, 420, 300};
    const platform::Surface& back = *g.game.display.BackBuffer;
    // No frame runs between the three draws and the point passed is the same, so the record and
    // solver flags alone can account for a difference.
    puzzle::DrawClearScreen(g.game, {600, 20});
    const std::vector<uint32_t> withFlag = Pixels(back, words);
    g.game.files.score.NewRecordFlag = 0;
    puzzle::DrawClearScreen(g.game, {600, 20});
    const std::vector<uint32_t> withoutFlag = Pixels(back, words);
    EXPECT_NE(withFlag, withoutFlag);
    g.game.files.score.NewRecordFlag = 1;
    g.game.play.main.AutoSolveUsed = 1;
    puzzle::DrawClearScreen(g.game, {600, 20});
    EXPECT_EQ(Pixels(back, words), withoutFlag);
}

TEST_F(GameClearFixture, SlowerClearsAreNotANewBestEqualOnesAre) {
    EnterClear(0x42);
    // Each time meets the best so far: 50 loses to 42, 42 ties and counts, 39 wins. As whole words
    // 0x3039 is larger than 0x0042, so this also shows that the clock's top four bits take no part
    // in the comparison.
    for (const auto& [clock, best] : {std::pair{0x1050, 0}, std::pair{0x0042, 1}, std::pair{0x3039, 1}}) {
        g.game.shell.CurrentScene = SceneId::GameMain;
        g.Frame();
        EnterClear(static_cast<uint16_t>(clock));
        EXPECT_EQ(g.game.files.score.NewRecordFlag, best) << std::hex << clock;
    }
    EXPECT_EQ(Score()[0], 0x39);
}

// The digits of 083 at 272, 304 and 336: one changed digit changes only its
// own 32 columns, and the clock's flags change nothing.
TEST_F(GameClearFixture, TheClearTimeShowsItsThreeDigitsWhateverTheFlags) {
    EnterClear(0x083);
    platform::Surface& back = *g.game.display.BackBuffer;
    const auto frameOf = [&](uint16_t clock) {
        g.game.play.gameClock.value = clock;
        puzzle::DrawClearScreen(g.game, {600, 20});
        // The back buffer is overwritten by the next draw, so each frame is kept as a copy.
        platform::SurfacePtr copy = gfx::CreateOffscreenSurface(g.game.display, platform::MemoryPlacement::System);
        copy->BltFast(0, 0, back, nullptr, false);
        return copy;
    };
    const platform::SurfacePtr shown = frameOf(0x083);
    const shared::Rect all{0, 0, 640, 480};
    EXPECT_TRUE(ColumnsThatDiffer(*frameOf(0x7083), *shown, all).empty());
    // Against 083, 084 changes the units (columns 336 to 367), 093 the tens (304 to 335) and 183
    // the hundreds (272 to 303).
    for (const auto& [clock, left] : {std::pair{0x084, 336}, std::pair{0x093, 304}, std::pair{0x183, 272}}) {
        const std::vector<int32_t> columns = ColumnsThatDiffer(*frameOf(static_cast<uint16_t>(clock)), *shown, all);
        ASSERT_FALSE(columns.empty()) << std::hex << clock;
        EXPECT_GE(columns.front(), left);
        EXPECT_LT(columns.back(), left + 32);
    }
}

TEST_F(GameClearFixture, ThePlayedRegionIsOutlinedInRed) {
    EnterClear(0x42);
    const platform::Surface& back = *g.game.display.BackBuffer;
    // The colour constant has red in its low byte; converting it to the surface's own format makes
    // it comparable with PixelAt.
    const uint32_t red = gfx::ColorToPixel(*g.game.display.BackBuffer, 0x0000FF);
    EXPECT_EQ(back.PixelAt(78, 200), red);
    EXPECT_EQ(back.PixelAt(557, 200), red);
    // The left line is one pixel wide: the next column is already picture.
    EXPECT_NE(back.PixelAt(79, 200), red);
}

TEST_F(GameClearFixture, AClickOnTheScreenGoesBackToTheSetUpWithTheMenuMusic) {
    EnterClear(0x42);
    g.fe.MovePointer({700, 100});  // a window larger than the screen
    g.fe.ButtonDown();
    EXPECT_EQ(g.Frame(), SceneId::GameClear);
    // The release gets a frame of its own, so that the second ButtonDown counts as a new press. It
    // lands on (639, 479), the last pixel inside the screen.
    g.fe.ButtonUp();
    g.Frame();
    g.fe.MovePointer({639, 479});
    g.fe.ButtonDown();
    EXPECT_EQ(g.Frame(), SceneId::GameSelect);
    ASSERT_TRUE(g.game.music.CurrentMusic);
    const audio::Segment menuSong = audio::LoadMusic(g.game.music, g.game.trace, "MIDI/bgm.mid");
    ASSERT_TRUE(menuSong);
    EXPECT_EQ(g.game.music.CurrentMusic->midi, menuSong->midi);
    ASSERT_TRUE(g.game.sound.EffectSlot1);
    EXPECT_TRUE(g.game.sound.EffectSlot1->IsPlaying());
    const audio::SoundBuffer voice = audio::LoadSoundEffect(g.game.sound, "Sound/Let'sPanelEco.wav");
    ASSERT_TRUE(voice);
    // The playing clip is recognised by its length, compared with a fresh load of the expected
    // file.
    EXPECT_EQ(g.game.sound.EffectSlot1->Frames(), voice->Frames());
}

TEST_F(GameClearFixture, WithoutTheFileFolderTheSceneRunsUnrecorded) {
    // This removal works only on an empty folder, so it has to come before any score is written.
    std::filesystem::remove("file");
    // Set beforehand, so the 0 below proves that a failed write clears a flag left from an earlier
    // game.
    g.game.files.score.NewRecordFlag = 1;
    EnterClear(0x42);
    EXPECT_EQ(g.game.files.score.NewRecordFlag, 0);
    EXPECT_TRUE(shared::TraceContains(g.game.trace, "ファイルオープンに失敗しました。"));
    EXPECT_TRUE(shared::TraceContains(g.game.trace, "GameClearTimeTextOut:クリア情報ファイルの書き込みに失敗"));
    EXPECT_EQ(g.Frame(), SceneId::GameClear);
}

TEST_F(GameClearFixture, ARebuildWritesTheSameRecordAgainAndRedrawsThePicture) {
    EnterClear(0x42);
    const std::vector<uint8_t> before = Score();
    ASSERT_EQ(scene::RestoreSurfacesDraw(g.game, SceneId::GameClear), 1);
    EXPECT_EQ(Score(), before);
    // The rebuild records the time again, and it ties with the best just stored; because a tie
    // counts as a new best, the flag survives.
    EXPECT_EQ(g.game.files.score.NewRecordFlag, 1);
    // The picture is back under the tint: not the black of a blank surface.
    EXPECT_NE(g.game.display.SceneSurface->PixelAt(320, 240), 0u);
}

TEST_F(GameClearFixture, AMissingPictureGivesABlackScreenAndNoName) {
    std::filesystem::remove("sky.bmp");
    EnterClear(0x42);
    EXPECT_TRUE(shared::TraceContains(g.game.trace, "GAMECLEAR:サーフェイス①の読みこみに失敗"));
    EXPECT_EQ(g.game.play.clear.PictureName, "");
    // A zero at the start of the name field is an empty string, while the time before it is still
    // recorded.
    EXPECT_EQ(Score()[2], 0) << "recorded without a name";
}

TEST(GameClearColours, TintFollowsTheClockAndClickPleasePulses) {
    // The clock's low byte 0xAB becomes the middle byte of the tint; the hundreds digit 1 leaves
    // no trace in it.
    EXPECT_EQ(puzzle::ClearTint(0x1AB), 0x64AB64u);
    EXPECT_EQ(puzzle::ClickPleaseColour(0), 0u);
    // 0x1FE is 510 ms. Two milliseconds later the colour is black, so the pulse drops at once
    // instead of fading.
    EXPECT_EQ(puzzle::ClickPleaseColour(0x1FE), 0xDFFFu) << "yellow at the top of the pulse";
    EXPECT_EQ(puzzle::ClickPleaseColour(0x200), 0u) << "black again 512 ms later";
}

}  // namespace
