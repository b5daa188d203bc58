// The surface rebuild of every scene, seen as the player sees it: two games
// run side by side with the same seed, the same clock and the same input;
// the second loses its screen (or switches the display mode) and rebuilds,
// and the frames after that must be the very frames the first one shows.
// The clock-tinted washes follow the frame clock at the time they are made,
// so the rebuild is timed to a clock reading with the same low byte as the
// scene's entry had.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "files/path_list.h"
#include "game/game.h"
#include "gfx/image.h"
#include "platform/drop_uri.h"
#include "platform/png.h"
#include "puzzle/board.h"
#include "puzzle/solver.h"
#include "scene/restore.h"
#include "support/scratch_dir.h"
#include "support/headless_game.h"
#include "support/picture_files.h"

namespace {

using shared::Point;
using shared::SceneId;
using testing_support::Colour;
using testing_support::HeadlessGame;

bool SameFrame(const platform::Surface* x, const platform::Surface* y) {
    if (!x || !y || x->Format() != y->Format()) return false;
    const size_t rowBytes = static_cast<size_t>(x->Width()) * x->BytesPerPixel();
    for (int32_t row = 0; row < x->Height(); ++row) {
        if (std::memcmp(x->Row(row), y->Row(row), rowBytes) != 0) return false;
    }
    return true;
}

// The frame clock's reading in the next frame if the clock is moved on by
// `extra` milliseconds first.
uint32_t NextReading(HeadlessGame& g, uint32_t extra) {
    uint32_t ms = g.game.frameClock.ms + (g.fe.NowMs() + extra - g.game.frameClock.lastTime);
    if (ms > 60000) ms -= 60000;
    return ms;
}

// A pixel of the atlas changed, so that a rebuild shows by its coming back.
uint32_t MarkAtlas(HeadlessGame& g) {
    platform::Surface& atlas = *g.game.display.AtlasSurface;
    const uint32_t marked = atlas.PixelAt(639, 479) ^ 0x00FF00FF;
    atlas.SetPixel(639, 479, marked);
    return marked;
}

class Twins : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory("file");
        first = dir.Path("first.bmp");
        second = dir.Path("second.bmp");
        testing_support::WriteBmp(first, 640, 480, [](int x, int y) {
            return Colour{static_cast<uint8_t>(x * 255 / 639), static_cast<uint8_t>(y * 255 / 479), 60};
        });
        testing_support::WriteBmp(second, 800, 600, [](int x, int y) {
            return Colour{40, static_cast<uint8_t>((x + y) & 0xFF), static_cast<uint8_t>(y * 255 / 599)};
        });
        testing_support::WritePathList({first, second});
        for (HeadlessGame* g : {&a, &b}) {
            ASSERT_TRUE(g->Start());
            // Changes are instant here, so the frame of a change is the
            // frame of the scene's entry.
            g->game.shell.options.screenEffects = false;
        }
        Frame();
        ASSERT_EQ(a.game.scenes.EnteredScene, SceneId::Start);
    }

    void Frame(uint32_t ms = 16) {
        const SceneId entered = a.game.scenes.EnteredScene;
        for (HeadlessGame* g : {&a, &b}) {
            g->fe.Advance(ms);
            g->Frame();
        }
        // A lost present costs the screen nothing, a presented one a
        // millisecond: the second game catches up.
        if (b.fe.NowMs() < a.fe.NowMs()) b.fe.Advance(a.fe.NowMs() - b.fe.NowMs());
        if (a.game.scenes.EnteredScene != entered) entryMs = a.game.frameClock.ms;
    }
    void Both(const std::function<void(HeadlessGame&)>& f) {
        f(a);
        f(b);
    }
    void Click(Point at) {
        Both([&](HeadlessGame& g) {
            g.fe.MovePointer(at);
            g.fe.ButtonDown();
        });
        Frame();
        Both([](HeadlessGame& g) { g.fe.ButtonUp(); });
        Frame();
    }
    void Rest(Point at) {
        Both([&](HeadlessGame& g) { g.fe.MovePointer(at); });
        Frame();
    }
    template <typename Done>
    bool RunUntil(Done done, int limit = 4000) {
        for (int i = 0; i < limit && !done(); ++i) Frame();
        return done();
    }
    bool Showing(SceneId id) const {
        for (const HeadlessGame* g : {&a, &b}) {
            if (g->game.scenes.EnteredScene != id || g->game.shell.CurrentScene != id) return false;
        }
        return true;
    }

    void ToSelect() {
        Both([](HeadlessGame& g) {
            g.fe.MovePointer({320, 240});
            g.fe.ButtonDown();
        });
        Frame();
        Both([](HeadlessGame& g) { g.fe.ButtonUp(); });
        Frame();
        ASSERT_TRUE(Showing(SceneId::Select));
    }
    void ToMenuItem(Point item, SceneId id) {
        ToSelect();
        Click(item);
        ASSERT_TRUE(RunUntil([&] { return Showing(id); }));
        Frame();
    }
    void ToGameMain() {
        ToMenuItem({192, 128}, SceneId::GameSelect);
        Click({540, 430});  // start, 3 by 3
        ASSERT_TRUE(RunUntil([&] { return Showing(SceneId::GameMain); }));
    }
    // Plays the puzzle home by the player's own clicks, as the solver would
    // choose them.
    void PlayHome() {
        ASSERT_TRUE(RunUntil([&] { return a.game.play.main.GameState == 0x00; }));
        puzzle::Solver planner;
        for (int clicks = 0; a.game.play.main.GameState == 0x00 && clicks < 500; ++clicks) {
            Point p;
            do {
                ASSERT_EQ(puzzle::SolverStep(planner, a.game.play.board, p), 0x40);
            } while (shared::PointInRect(p, a.game.play.board.BlankRect));
            Click(p);
            Rest({630, 470});
            ASSERT_TRUE(RunUntil([&] { return (a.game.play.main.GameState & 0x0F) == 0; }));
        }
    }

    // The second game rebuilds at the end of a frame whose clock has the
    // entry's low byte; the two then show the same frames and keep the
    // same state.
    // A lost screen is rebuilt at the end of the frame it was lost in;
    // window events (the display-mode switch) before the next frame, with
    // the clock still where the last frame left it.
    enum class When { EndOfFrame, BeforeNextFrame };
    void ExpectRebuildKeepsThePicture(SceneId id, const std::function<void()>& rebuild, When when,
                                      int frames = 40) {
        uint32_t extra = 0;
        while ((NextReading(a, 16 + extra) & 0xFF) != (entryMs & 0xFF)) ++extra;
        Both([&](HeadlessGame& g) { g.fe.Advance(extra); });
        if (when == When::BeforeNextFrame) Frame();
        rebuild();
        Frame();
        ASSERT_EQ(a.game.shell.CurrentScene, id);
        ASSERT_EQ(b.game.shell.CurrentScene, id);
        EXPECT_EQ(b.game.random.seed, a.game.random.seed) << "a rebuild picks no picture";
        for (int f = 0; f < frames; ++f) {
            Frame();
            if (!SameFrame(a.fe.LastFrame(), b.fe.LastFrame())) {
                if (const char* out = std::getenv("POMURU_REBUILD_SHOTS")) {
                    platform::WritePng(*a.fe.LastFrame(), std::string(out) + "/kept.png");
                    platform::WritePng(*b.fe.LastFrame(), std::string(out) + "/rebuilt.png");
                }
                FAIL() << "frame " << f << " after the rebuild differs";
            }
        }
        EXPECT_EQ(b.game.play.main.GameState, a.game.play.main.GameState);
        EXPECT_EQ(b.game.scenes.BackgroundPath, a.game.scenes.BackgroundPath);
        EXPECT_EQ(b.game.files.panel.PreviewSource, a.game.files.panel.PreviewSource);
        EXPECT_FALSE(shared::TraceContains(b.game.trace, "サーフェイス"));
    }
    void ExpectLostScreenKeepsThePicture(SceneId id, int frames = 40) {
        ExpectRebuildKeepsThePicture(id, [&] { b.fe.LoseNextPresent(); }, When::EndOfFrame, frames);
    }
    // Into full screen and back: two switches, two rebuilds.
    void ExpectModeSwitchesKeepThePicture(SceneId id, int frames = 40) {
        const uint32_t marked = MarkAtlas(b);
        ExpectRebuildKeepsThePicture(
            id,
            [&] {
                b.fe.PressKey("Alt+Return");
                b.fe.PressKey("Alt+Return");
            },
            When::BeforeNextFrame, frames);
        EXPECT_NE(b.game.display.AtlasSurface->PixelAt(639, 479), marked) << "the surfaces were made anew";
        EXPECT_EQ(b.game.shell.DisplayMode, a.game.shell.DisplayMode);
    }

    testing_support::ScratchDir dir{testing_support::ScratchDir::kSound};
    std::string first, second;
    HeadlessGame a, b;
    uint32_t entryMs = 0;
};

TEST_F(Twins, TitleAfterALostScreenAndAfterSwitchingTheDisplayMode) {
    Rest({100, 100});
    ExpectLostScreenKeepsThePicture(SceneId::Start);
    ExpectModeSwitchesKeepThePicture(SceneId::Start);
}

TEST_F(Twins, MainMenuAfterALostScreenWithTheTintOfItsEntry) {
    ToSelect();
    Rest({20, 20});
    ExpectLostScreenKeepsThePicture(SceneId::Select);
    ExpectModeSwitchesKeepThePicture(SceneId::Select);
}

TEST_F(Twins, OptionsAndScoresAfterALostScreen) {
    ToMenuItem({352, 352}, SceneId::Option);
    ExpectLostScreenKeepsThePicture(SceneId::Option);
    Both([](HeadlessGame& g) { g.game.shell.CurrentScene = SceneId::Score; });  // as the menu command does
    ASSERT_TRUE(RunUntil([&] { return Showing(SceneId::Score); }));
    Click({520, 352});  // the next page
    Rest({100, 100});
    ExpectLostScreenKeepsThePicture(SceneId::Score);
}

TEST_F(Twins, PictureListAndSetUpAfterALostScreen) {
    ToMenuItem({384, 224}, SceneId::FileList);
    Click({238 + 10, 202 + 10});  // one step down the list: the other preview
    Rest({450, 100});
    ExpectLostScreenKeepsThePicture(SceneId::FileList);
    Both([](HeadlessGame& g) { g.game.shell.CurrentScene = SceneId::GameSelect; });
    ASSERT_TRUE(RunUntil([&] { return Showing(SceneId::GameSelect); }));
    Click({312 + 4, 20});  // four across
    Click({336, 368});     // a frame style
    Rest({450, 100});
    ExpectLostScreenKeepsThePicture(SceneId::GameSelect);
    // (A display-mode switch leaves the wheel counter at 10, which the two
    // list scenes take for ten wheel steps when no wheel message follows:
    // there the switch itself moves the selection.)
}

TEST_F(Twins, PlaySceneWhileShufflingPlayingAndMidSlide) {
    ToGameMain();
    Rest({100, 100});
    ASSERT_TRUE(RunUntil([&] { return (a.game.play.main.GameState & 0xF0) == 0x80 && (a.game.play.main.GameState & 0x0F) != 0; }));
    ExpectLostScreenKeepsThePicture(SceneId::GameMain, 20);
    ASSERT_TRUE(RunUntil([&] { return a.game.play.main.GameState == 0x00; }));
    ExpectLostScreenKeepsThePicture(SceneId::GameMain, 20);
    ExpectModeSwitchesKeepThePicture(SceneId::GameMain, 20);
    // A slide of the player's that is still moving goes on moving.
    puzzle::Solver planner;
    Point p;
    do {
        ASSERT_EQ(puzzle::SolverStep(planner, a.game.play.board, p), 0x40);
    } while (shared::PointInRect(p, a.game.play.board.BlankRect));
    Both([&](HeadlessGame& g) {
        g.fe.MovePointer(p);
        g.fe.ButtonDown();
    });
    Frame();
    Both([](HeadlessGame& g) { g.fe.ButtonUp(); });
    ASSERT_NE(a.game.play.main.GameState & 0x0F, 0);
    ExpectLostScreenKeepsThePicture(SceneId::GameMain, 20);
}

TEST_F(Twins, ClearSceneWritesTheSameRecordAgainAndKeepsHiscore) {
    ToGameMain();
    PlayHome();
    ASSERT_TRUE(RunUntil([&] { return Showing(SceneId::GameClear); }));
    Rest({200, 200});
    const std::string before = testing_support::ReadString("file/score.ini");
    ASSERT_EQ(before.size(), 25480u);
    // Held open, the old file keeps its inode number from being reused
    // by the file that replaces it.
    std::ifstream held("file/score.ini", std::ios::binary);
    struct stat old{};
    ASSERT_EQ(::stat("file/score.ini", &old), 0);
    ExpectLostScreenKeepsThePicture(SceneId::GameClear);
    ExpectModeSwitchesKeepThePicture(SceneId::GameClear);
    struct stat now{};
    ASSERT_EQ(::stat("file/score.ini", &now), 0);
    EXPECT_NE(now.st_ino, old.st_ino) << "the record is written again";
    EXPECT_EQ(testing_support::ReadString("file/score.ini"), before) << "and changes nothing";
    EXPECT_EQ(b.game.files.score.NewRecordFlag, 1) << "HISCORE stays";
}

TEST_F(Twins, ClearSceneOfASolvedGameWritesNothing) {
    ToGameMain();
    ASSERT_TRUE(RunUntil([&] { return a.game.play.main.GameState == 0x00; }));
    Click({512, 256});  // the automatic solver
    ASSERT_TRUE(RunUntil([&] { return Showing(SceneId::GameClear); }));
    Rest({200, 200});
    ExpectLostScreenKeepsThePicture(SceneId::GameClear);
    EXPECT_FALSE(std::filesystem::exists("file/score.ini"));
    EXPECT_EQ(b.game.files.score.NewRecordFlag, 0);
}

// After a drop the dropped picture stands in for the background until a
// rebuild, which reloads the background the scene was entered with.
TEST_F(Twins, PictureListAfterADropShowsTheEntryBackgroundAgain) {
    const std::string green = dir.Path("green.bmp");
    testing_support::WriteFlatBmp(green, 640, 480, Colour{0, 255, 0});
    ToMenuItem({384, 224}, SceneId::FileList);
    Both([&](HeadlessGame& g) { g.fe.DropUris({platform::UriFromPath(green)}); });
    Rest({100, 460});
    Rest({100, 460});
    const Point open{450, 380};  // neither panel nor wash
    const uint32_t greenPixel = a.fe.LastFrame()->PixelAt(open.x, open.y);
    b.fe.LoseNextPresent();
    Frame();
    Frame();
    EXPECT_EQ(a.fe.LastFrame()->PixelAt(open.x, open.y), greenPixel);
    gfx::SurfacePtr entry = gfx::LoadImageToSurface(b.game.display, b.game.scenes.BackgroundPath,
                                                   platform::MemoryPlacement::Video);
    ASSERT_TRUE(entry);
    EXPECT_NE(b.game.scenes.BackgroundPath, green);
    EXPECT_EQ(b.fe.LastFrame()->PixelAt(open.x, open.y), entry->PixelAt(open.x, open.y));
    // The list and its preview are the same in both.
    const shared::Rect preview{277, 38, 602, 267};
    bool same = true;
    for (int32_t y = preview.top; y < preview.bottom; ++y) {
        for (int32_t x = preview.left; x < preview.right; ++x) {
            same = same && a.fe.LastFrame()->PixelAt(x, y) == b.fe.LastFrame()->PixelAt(x, y);
        }
    }
    EXPECT_TRUE(same);
}

}  // namespace

namespace {

// Clearing the whole list rebuilds the scene's surfaces: the preview goes
// black, the background comes back from its file.
TEST_F(Twins, PictureListClearAllRebuildsWithABlackPreview) {
    ToMenuItem({384, 224}, SceneId::FileList);
    Rest({100, 460});
    const uint32_t marked = MarkAtlas(a);
    const uint32_t before = a.fe.LastFrame()->PixelAt(450, 380);
    Both([](HeadlessGame& g) { g.fe.QueueAnswer(platform::MessageAnswer::Ok); });
    Click({384 + 20, 432 + 16});
    Rest({100, 460});
    EXPECT_EQ(std::filesystem::file_size("file/PathList.ini"), 0u);
    EXPECT_NE(a.game.display.AtlasSurface->PixelAt(639, 479), marked) << "the surfaces were made anew";
    EXPECT_EQ(a.game.display.WorkSurface->PixelAt(320, 240) & 0xFFFFFF, 0u);
    EXPECT_EQ(a.fe.LastFrame()->PixelAt(450, 380), before) << "the same background";
    EXPECT_EQ(a.fe.LastFrame()->PixelAt(440, 150) & 0xFFFFFF, 0u) << "a black preview";
}

}  // namespace
