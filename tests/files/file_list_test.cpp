/*
 * Plays the file list scene on a headless game: a test queues clicks, keys, wheel turns or drops,
 * runs a frame so that they take effect, and then looks at the game's state, the pixels or the
 * list file on disk. The fixture registers its pictures before the game starts and then clicks its
 * way to the scene, so its tests begin with three entries and the first one selected. The list
 * file's path is relative, so the scratch directory has to be set up before anything is
 * registered. The closing test has no fixture because it needs an empty list.
 */
#include "files/file_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "files/drop_fixtures.h"
#include "files/list_panel.h"
#include "files/path_list.h"
#include "gfx/balloon.h"
#include "platform/drop_uri.h"
#include "platform/png.h"
#include "support/scratch_dir.h"
#include "support/headless_game.h"
#include "support/held_sound.h"

namespace {

namespace fs = std::filesystem;
using drop_fixtures::Records;
using drop_fixtures::WriteJpeg;
using shared::Point;
using shared::SceneId;
using testing_support::ScratchDir;
using testing_support::HeadlessGame;
using testing_support::SlotPlays;

// Pointer positions on the scene's buttons, in pixels of the 640 x 480 frame.
constexpr Point kUp{254, 136}, kDown{254, 218}, kDelete{320, 448}, kClearAll{420, 448}, kBack{576, 448};

// FILELIST reached from the title and the main menu by clicks, with three
// red pictures registered.
struct FileListFixture : ::testing::Test {
    // The order matters: pictures and list file first, then the game, then the clicks. The first
    // click leaves the title, and its release gets a frame of its own so that the press on the
    // menu counts as a new one.
    void SetUp() override {
        fs::create_directories("file");
        for (const char* name : {"p0.jpg", "p1.jpg", "p2.jpg"}) {
            const std::string path = dir.Path(name);
            WriteJpeg(path, 64, 48, 255, 0, 0);
            pictures.push_back(path);
            Register(path);
        }
        ASSERT_TRUE(g.Start());
        // Scene changes are instant in these tests.
        g.game.shell.options.screenEffects = false;
        g.Frame();
        g.fe.MovePointer({320, 240});
        g.fe.ButtonDown();
        g.Frame();
        g.fe.ButtonUp();
        g.Frame();
        ASSERT_EQ(Click({250, 200}), SceneId::FileList);
        g.Frame();  // the pending refresh brings the preview
    }
    // Opens in append mode, so each call adds one record behind the earlier ones. The path is
    // padded with NULs to the fixed 260 bytes.
    static void Register(const std::string& path) {
        std::string record = path;
        record.resize(260, '\0');
        std::ofstream("file/PathList.ini", std::ios::binary | std::ios::app) << record;
    }
    // Runs exactly one frame, with the button down, and returns the scene after it. The release
    // comes later and is only seen by the next frame, so a test that needs the button up again
    // runs one more.
    SceneId Click(Point p) {
        g.fe.MovePointer(p);
        g.fe.ButtonDown();
        const SceneId next = g.Frame();
        g.fe.ButtonUp();
        return next;
    }
    uint32_t Selected() const { return files::SelectedPathIndex(g.game.files.pathList); }
    // A balloon of that size and side at the pointer shows in the last frame.
    bool BalloonShown(Point p, uint8_t columns, uint8_t lines, uint8_t side) const {
        // Works out where such a balloon would lie and tests two opposite corners of its body for
        // white. A balloon of another size or on the other side would miss at least one of them,
        // unless the picture behind is white too.
        const gfx::BalloonGeometry geometry = gfx::MessageBalloonGeometry(p.x, p.y, gfx::BalloonSize(columns, lines), side);
        const shared::Rect body = geometry.body[1];
        const platform::Surface* frame = g.fe.LastFrame();
        // One pixel in from each edge: right and bottom are exclusive, so the last pixel is at -1
        // and the one inside it at -2. The mask drops the unused top byte.
        return frame && (frame->PixelAt(body.left + 1, body.top + 1) & 0xFFFFFF) == 0xFFFFFF &&
               (frame->PixelAt(body.right - 2, body.bottom - 2) & 0xFFFFFF) == 0xFFFFFF;
    }

    // Must come before the game: members are built in this order and destroyed in reverse, so the
    // game never outlives its directory.
    ScratchDir dir{ScratchDir::kSound};
    std::vector<std::string> pictures;
    HeadlessGame g;
};

TEST_F(FileListFixture, EntryTurnsDroppingOnAndTheBackButtonTurnsItOff) {
    EXPECT_TRUE(g.fe.AcceptingDrops());
    EXPECT_EQ(g.game.files.pathList.PathCount, 3u);
    {
        // The hold spans both the click and the look at the slot, and ends with the block.
        const testing_support::HeldSound held(g.game.sound);
        EXPECT_EQ(Click(kBack), SceneId::Select);
        EXPECT_TRUE(SlotPlays(g.game.sound, g.game.sound.EffectSlot1, "Sound/osha.wav"));
    }
    EXPECT_FALSE(g.fe.AcceptingDrops());
    // Leaving puts the list back to its refresh step, which is where the next visit starts.
    EXPECT_EQ(g.game.files.panel.ListSubstate, files::kListRefresh);
}

// Left by a menu command, the list takes no more drops, and one the desktop
// delivers anyway changes nothing in the scene that follows.
TEST_F(FileListFixture, LeftByAMenuCommandItTakesNoDropsAndALateOneChangesNothing) {
    g.fe.PressKey("Ctrl+P");
    EXPECT_TRUE(g.fe.AcceptingDrops()) << "until the change begins";
    ASSERT_EQ(g.Frame(), SceneId::GameSelect);
    EXPECT_FALSE(g.fe.AcceptingDrops());
    g.Frame();
    // Full copies, taken after the new scene has drawn, to compare with once the late drop has
    // been handled.
    const platform::Surface background = *g.game.display.SceneSurface;
    const platform::Surface preview = *g.game.display.WorkSurface;

    const std::string blue = dir.Path("new.jpg");
    WriteJpeg(blue, 64, 48, 0, 0, 255);
    // Queued as a raw window event, because dropping is already switched off at this point.
    platform::WindowEvent late;
    late.kind = platform::WindowEvent::Kind::Drop;
    late.paths = {blue};
    g.fe.Queue(late);
    g.Frame();
    EXPECT_EQ(Records("file/PathList.ini").size(), 3u) << "nothing registered";
    EXPECT_FALSE(g.fe.AcceptingDrops()) << "and drops stay off";
    // The dropped picture is plain blue, so had it been loaded as background or preview, these
    // points would have changed.
    for (const Point p : {Point{620, 300}, Point{100, 100}, Point{440, 150}}) {
        EXPECT_EQ(g.game.display.SceneSurface->PixelAt(p.x, p.y), background.PixelAt(p.x, p.y));
        EXPECT_EQ(g.game.display.WorkSurface->PixelAt(p.x, p.y), preview.PixelAt(p.x, p.y));
    }
}

// The new entry goes to the end of the file, and its picture also becomes the background within
// the same frame.
TEST_F(FileListFixture, ADropRegistersAndShowsThePictureAtOnce) {
    const std::string blue = dir.Path("new.jpg");
    WriteJpeg(blue, 64, 48, 0, 0, 255);
    g.fe.DropUris({platform::UriFromPath(blue)});
    g.Frame();
    EXPECT_EQ(g.game.files.pathList.PathCount, 4u);
    EXPECT_EQ(Records("file/PathList.ini").back(), blue);
    // A point beside the panel, where the background shows. Blue is the low byte and red the
    // third. JPEG doesn't keep colours exactly, hence limits instead of equality; the earlier
    // pictures were red, so a low red value proves the change.
    const uint32_t bg = g.fe.LastFrame()->PixelAt(620, 300);
    EXPECT_GT(bg & 0xFF, 200u);
    EXPECT_LT((bg >> 16) & 0xFF, 40u);
}

// The step belongs to the press and not to the time held: five more frames with the button down
// leave the selection at 1. The two clicks on the up button then go 1 to 0 and 0 to 2.
TEST_F(FileListFixture, StepButtonsStepOncePerPressAndShowPressedUntilRelease) {
    g.fe.MovePointer(kDown);
    g.fe.ButtonDown();
    g.Frame();
    EXPECT_EQ(g.game.files.fileList.PressedArrows, files::kDownHeld);
    for (int i = 0; i < 5; ++i) g.Frame();  // still held
    EXPECT_EQ(Selected(), 1u) << "one step for one press";
    EXPECT_EQ(g.game.files.fileList.PressedArrows, files::kDownHeld) << "drawn pressed while held";
    g.fe.ButtonUp();
    g.Frame();
    EXPECT_EQ(g.game.files.fileList.PressedArrows, 0u);
    Click(kUp);
    g.Frame();
    Click(kUp);
    g.Frame();
    EXPECT_EQ(Selected(), 2u) << "up from the first entry wraps to the last";
}

TEST_F(FileListFixture, AWheelNotchTowardsThePlayerMovesDown) {
    platform::WindowEvent wheel;
    wheel.kind = platform::WindowEvent::Kind::Wheel;
    // One notch is 120, negative towards the player. The counter must be back at 0 afterwards, or
    // the same notch would step again in the next frame.
    wheel.value = -120;
    g.fe.Queue(wheel);
    g.Frame();
    EXPECT_EQ(Selected(), 1u);
    EXPECT_EQ(g.game.input.WheelCounter, 0);
    EXPECT_EQ(g.game.files.panel.PreviewSource, pictures[1]) << "the preview follows at once";
}

// While the preview is off, steps move the selection but load nothing, so the source stays at
// picture 0. Switching it on has to load the current selection, 2, and not bring back the old
// picture.
TEST_F(FileListFixture, ThePreviewTurnedBackOnShowsTheSelection) {
    constexpr Point kPreviewButton{344, 306};
    Click(kPreviewButton);
    ASSERT_EQ(g.game.files.panel.PreviewOn, 0u);
    Click(kDown);
    g.Frame();
    Click(kDown);
    g.Frame();
    ASSERT_EQ(Selected(), 2u);
    EXPECT_EQ(g.game.files.panel.PreviewSource, pictures[0]) << "no preview loads while it is off";
    Click(kPreviewButton);
    EXPECT_EQ(g.game.files.panel.PreviewOn, 1u);
    EXPECT_EQ(g.game.files.panel.PreviewSource, pictures[2]);
}

// A registered picture replaced by a FIFO since it was registered would
// block its reader for ever; by the next frame it shows black, as any
// refused picture.
TEST_F(FileListFixture, APictureReplacedByAFifoIsRefusedInTimeForTheNextFrame) {
    // Makes sure the preview starts out red, so that the black found later is a real change.
    EXPECT_GT((g.game.display.WorkSurface->PixelAt(320, 240) >> 16) & 0xFF, 200u) << "the red preview";
    // The file has to go first, since mkfifo fails when the name exists.
    fs::remove(pictures[1]);
    ASSERT_EQ(::mkfifo(pictures[1].c_str(), 0600), 0);
    Click(kDown);
    g.Frame();
    // The step itself succeeds; only the picture is refused.
    EXPECT_EQ(Selected(), 1u);
    EXPECT_EQ(g.game.display.WorkSurface->PixelAt(320, 240) & 0xFFFFFF, 0u) << "a black preview";
}

// Alt+Enter arms the swallow of the next wheel message; no step is made
// without one, and the message after the swallowed one steps once.
TEST_F(FileListFixture, ADisplaySwitchMovesNoSelection) {
    g.fe.PressKey("Alt+Return");
    g.Frame();
    // A second frame without a wheel message: waiting to swallow one must not step by itself.
    g.Frame();
    EXPECT_EQ(Selected(), 0u);
    platform::WindowEvent wheel;
    wheel.kind = platform::WindowEvent::Kind::Wheel;
    wheel.value = -120;
    g.fe.Queue(wheel);
    g.Frame();
    EXPECT_EQ(Selected(), 0u) << "swallowed";
    g.fe.Queue(wheel);
    g.Frame();
    EXPECT_EQ(Selected(), 1u);
}

// Removing entry 2 leaves entries 0 and 1, so the old index is past the end and wraps to 0.
// Staying put is no option, and moving back to 1 would fail here.
TEST_F(FileListFixture, DeletingTheLastOfThreeSelectsTheFirst) {
    Click(kDown);
    g.Frame();
    Click(kDown);
    g.Frame();
    ASSERT_EQ(Selected(), 2u);
    Click(kDelete);
    g.Frame();
    EXPECT_EQ(Records("file/PathList.ini"), (std::vector<std::string>{pictures[0], pictures[1]}));
    EXPECT_EQ(g.game.files.pathList.PathCount, 2u);
    EXPECT_EQ(Selected(), 0u);
}

TEST_F(FileListFixture, ClearAllAsksAndOnlyOkClears) {
    // The answer must be queued before the click, because the question is asked and answered
    // inside the frame that the click runs.
    g.fe.QueueAnswer(platform::MessageAnswer::Cancel);
    {
        const testing_support::HeldSound held(g.game.sound);
        Click(kClearAll);
        EXPECT_TRUE(SlotPlays(g.game.sound, g.game.sound.EffectSlot2, "Sound/pati.wav"));
    }
    ASSERT_EQ(g.fe.Messages().size(), 1u);
    EXPECT_EQ(g.fe.Messages()[0].text, "登録してあるパスを初期化します。よろしいですか？");
    EXPECT_EQ(g.fe.Messages()[0].caption, "パスの初期化");
    EXPECT_EQ(Records("file/PathList.ini").size(), 3u) << "cancel keeps the list";

    // The same click as before with the other answer, so only the answer can explain the different
    // outcome.
    g.fe.QueueAnswer(platform::MessageAnswer::Ok);
    Click(kClearAll);
    g.Frame();
    EXPECT_TRUE(fs::is_regular_file("file/PathList.ini")) << "an empty list, not none";
    EXPECT_EQ(fs::file_size("file/PathList.ini"), 0u);
    EXPECT_EQ(g.game.files.pathList.PathCount, 0u);
    EXPECT_EQ(g.game.display.WorkSurface->PixelAt(320, 240) & 0xFFFFFF, 0u) << "a black preview";
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::FileList);
}

// The hint for dropping needs one frame. A button's hint waits until the pointer has rested for
// more than 30 frames, stays through the 254th and then goes; the count must stop there, since a
// wrap to 0 would bring it back.
TEST_F(FileListFixture, TheDropHintShowsAtOnceTheOthersOnlyWhileThePointerRests) {
    const Point drop{400, 380};
    g.fe.MovePointer(drop);
    g.Frame();
    EXPECT_TRUE(BalloonShown(drop, 15, 1, gfx::kBalloonAbove));

    // A new position starts the count again, so the frames are counted from here.
    g.fe.MovePointer(kDelete);
    g.Frame();  // the pointer moved: still count 0
    for (int still = 1; still <= 30; ++still) {
        g.Frame();
        ASSERT_FALSE(BalloonShown(kDelete, 7, 2, gfx::kBalloonAbove)) << still;
    }
    g.Frame();  // the 31st still frame
    EXPECT_TRUE(BalloonShown(kDelete, 7, 2, gfx::kBalloonAbove));
    // Frame 31 has already run, so this loop brings the count to exactly 254.
    for (int still = 32; still <= 254; ++still) g.Frame();
    EXPECT_TRUE(BalloonShown(kDelete, 7, 2, gfx::kBalloonAbove)) << "up to the 254th";
    g.Frame();
    EXPECT_FALSE(BalloonShown(kDelete, 7, 2, gfx::kBalloonAbove)) << "gone after 254";
    // Ten frames can't reach the delay of 31 again; they show that the hint doesn't return
    // straight after it has gone.
    for (int i = 0; i < 10; ++i) g.Frame();
    EXPECT_FALSE(BalloonShown(kDelete, 7, 2, gfx::kBalloonAbove)) << "until the pointer moves";
}

}  // namespace

namespace {

// Pixels of the preview area in the last frame that are white, in either
// depth: the instruction's text, drawn white on the black of an empty
// preview.
std::vector<shared::Point> WhiteInPreview(const HeadlessGame& g) {
    // Needs a frame to have been shown, as the surface is used without a null test. The limit of
    // 240 lets white pass in a 16-bit format too, where 5 bits widened by a shift reach only 248.
    std::vector<shared::Point> white;
    const platform::Surface* frame = g.fe.LastFrame();
    for (int y = files::kPreviewArea.top; y < files::kPreviewArea.bottom; ++y)
        for (int x = files::kPreviewArea.left; x < files::kPreviewArea.right; ++x)
            if (const platform::Rgb c = platform::RgbAt(*frame, x, y); c.r > 240 && c.g > 240 && c.b > 240)
                white.push_back({x, y});
    return white;
}

// With nothing registered the black preview says how to register, the
// menu's way in a window and the right button's in full screen; a drop
// takes the words away.
TEST(FileListInstruction, AnEmptyListsPreviewSaysHowToRegisterUntilAPictureIs) {
    // No list file is written, so the scene opens with nothing registered.
    ScratchDir dir{ScratchDir::kSound};
    HeadlessGame g;
    ASSERT_TRUE(g.Start());
    g.game.shell.options.screenEffects = false;
    g.fe.MovePointer({600, 470});
    g.fe.PressKey("Ctrl+L");
    // Several frames, since the scene change and the refresh that follows it don't share one.
    for (int i = 0; i < 3; ++i) g.Frame();
    ASSERT_EQ(g.game.shell.CurrentScene, SceneId::FileList);
    const std::vector<Point> window = WhiteInPreview(g);
    EXPECT_GT(window.size(), 200u);

    g.fe.PressKey("Alt+Return");
    for (int i = 0; i < 3; ++i) g.Frame();
    ASSERT_EQ(g.game.shell.DisplayMode, gfx::kFullScreen);
    const std::vector<Point> fullScreen = WhiteInPreview(g);
    EXPECT_GT(fullScreen.size(), 200u);
    // The first line stays; the second, "右クリック → 画像の登録…", is
    // narrower than the window's "または メニュー → 画像の登録…".
    auto width = [](const std::vector<Point>& white, bool upper) {
        // Splits the area between the two lines of text, a little above its centre.
        const int middle = (files::kPreviewArea.top + files::kPreviewArea.bottom) / 2 - 4;
        // Starting values outside the frame, so the first pixel replaces both. A half without
        // white pixels gives -1 - 1000 = -1001, which the comparisons below don't take for a line
        // of normal width.
        int left = 1000, right = -1;
        for (const Point& p : white) {
            if ((p.y < middle) != upper) continue;
            left = std::min(left, p.x);
            right = std::max(right, p.x);
        }
        return right - left;
    };
    // The shared line may differ by 2 pixels between the two modes; the second must differ by more
    // than 20, well beyond that tolerance.
    EXPECT_NEAR(width(fullScreen, true), width(window, true), 2);
    EXPECT_GT(width(window, false), width(fullScreen, false) + 20);

    const std::string picture = dir.Path("red.jpg");
    WriteJpeg(picture, 64, 48, 255, 0, 0);
    g.fe.DropUris({platform::UriFromPath(picture)});
    for (int i = 0; i < 3; ++i) g.Frame();
    ASSERT_EQ(g.game.files.pathList.PathCount, 1u);
    // The picture is plain red, so a white pixel here could only be left-over text.
    EXPECT_TRUE(WhiteInPreview(g).empty());
}

}  // namespace
