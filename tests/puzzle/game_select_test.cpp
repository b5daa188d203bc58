// The set-up scene driven by clicks and drags on the headless front end.
// The fixture enters the scene with screen effects off (the transition
// effects are another part's), so each test sees the scene's first tick in
// the frame that enters it.
#include "puzzle/game_select.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "gfx/balloon.h"
#include "gfx/draw.h"
#include "platform/png.h"
#include "puzzle/game_select_fixture.h"

namespace {

using shared::Point;
using shared::Rect;
using shared::SceneId;
using testing_support::GameSelectTest;

bool Whitish(const platform::Surface& s, int x, int y) {
    const platform::Rgb c = platform::RgbAt(s, x, y);
    return c.r > 200 && c.g > 200 && c.b > 200;
}

// Whether a hint balloon of that size stands where the balloon code puts
// it for the pointer: its text body is white at its inner corners.
bool BalloonShown(const platform::Surface& s, Point p, uint8_t columns, uint8_t lines, uint8_t side) {
    const gfx::BalloonGeometry geometry = gfx::MessageBalloonGeometry(p.x, p.y, gfx::BalloonSize(columns, lines), side);
    const Rect body = geometry.body[1];
    return Whitish(s, body.left + 1, body.top + 1) && Whitish(s, body.right - 2, body.bottom - 2);
}

TEST_F(GameSelectTest, StartRightAfterEntryHandsOverTheWholePictureOnAThreeByThreeBoard) {
    Register(3);
    view().Cursor = 1;
    g.game.play.FrameStyle = 2;
    Enter();
    EXPECT_EQ(Click(540, 430), SceneId::GameMain);
    // The frame reaches past the shown picture at the top and the bottom:
    // (78, -14, 558, 491) becomes the picture's full height.
    EXPECT_EQ(g.game.play.SourceRegion, (Rect{78, 0, 558, 480}));
    EXPECT_EQ(g.game.play.board.rows, 3);
    EXPECT_EQ(g.game.play.board.columns, 3);
    EXPECT_EQ(g.game.scenes.GamePicturePath, paths[1]);
    EXPECT_EQ(g.game.play.FrameStyle, 2) << "the style as last chosen";
    EXPECT_EQ(panel().ListSubstate, files::kListRefresh) << "the next visit starts with a refresh";
}

TEST_F(GameSelectTest, StartWithAMissingPictureHandsNothingOver) {
    Register(2);
    std::filesystem::remove(paths[0]);
    Enter();
    EXPECT_EQ(Click(540, 430), SceneId::GameSelect);
    EXPECT_TRUE(g.game.scenes.GamePicturePath.empty());
}

// A start with nothing to play says why in a balloon where the pointer
// pressed it, for 120 frames; the scene stays and its music plays on.
struct RefusedStart : GameSelectTest {
    void ExpectRefusal(uint8_t columns) {
        std::filesystem::create_directory_symlink(POMURU_SOURCE_DIR "/assets/MIDI", "MIDI");
        Enter();
        const uint32_t song = g.game.music.playingSerial;
        ASSERT_NE(song, 0u);
        EXPECT_EQ(Click(540, 430), SceneId::GameSelect);
        EXPECT_TRUE(BalloonShown(Screen(), {540, 430}, columns, 2, gfx::kBalloonAbove));
        EXPECT_EQ(g.game.music.playingSerial, song) << "the music goes on";
        Move(150, 420);
        for (int frame = 2; frame < 120; ++frame) Frame();
        EXPECT_TRUE(BalloonShown(Screen(), {540, 430}, columns, 2, gfx::kBalloonAbove)) << "the 120th frame";
        Frame();
        EXPECT_FALSE(BalloonShown(Screen(), {540, 430}, columns, 2, gfx::kBalloonAbove));
        EXPECT_TRUE(g.game.scenes.GamePicturePath.empty());
    }
};

TEST_F(RefusedStart, OnAnEmptyListSaysNothingIsRegistered) { ExpectRefusal(7); }

TEST_F(RefusedStart, OnAMissingPictureSaysItIsNotFound) {
    Register(2);
    std::filesystem::remove(paths[0]);
    ExpectRefusal(6);
}

TEST_F(GameSelectTest, CropRegionFollowsZoomAndFrame) {
    files::ListPanel panel;
    EXPECT_EQ(puzzle::CropRegion(panel, {351, 64, 527, 240}), (Rect{78, 0, 558, 480}));
    panel.PreviewZoom = 431;  // z = 2: the picture fills the preview area
    // 640 / 325 and 480 / 229 per screen pixel.
    EXPECT_EQ(puzzle::CropRegion(panel, {277, 38, 602, 267}), (Rect{0, 0, 640, 480}));
    EXPECT_EQ(puzzle::CropRegion(panel, {351, 64, 527, 240}), (Rect{145, 54, 492, 423}));
}

// Past the shown picture the region keeps the frame's size, at most the
// whole picture, and is moved onto the picture rather than cut.
TEST_F(GameSelectTest, CropRegionPastThePictureIsMovedNotCut) {
    struct Case {
        int32_t zoom;
        Rect frame;
        Rect region;
    } cases[] = {
        // Hanging off the left of the whole picture: mapped (-122, -14, 356, 491).
        {456, {277, 64, 453, 240}, {0, 0, 478, 480}},
        // A 16 by 3 frame dragged low, then zoomed out until the picture
        // (385, 114, 494, 191) is small: the frame lies wholly below it.
        {560, {351, 195, 527, 236}, {0, 224, 640, 480}},
        // The same frame wholly right of and above a zoomed-out picture.
        {560, {500, 40, 600, 81}, {53, 0, 640, 256}},
    };
    for (const Case& c : cases) {
        files::ListPanel panel;
        panel.PreviewZoom = c.zoom;
        const Rect region = puzzle::CropRegion(panel, c.frame);
        EXPECT_EQ(region, c.region) << c.frame.left << "," << c.frame.top << " at zoom " << c.zoom;
        EXPECT_LT(region.left, region.right);
        EXPECT_LT(region.top, region.bottom);
    }
}

TEST_F(GameSelectTest, PieceCountsShapeTheFrameByTheCountsPlusOne) {
    struct Case {
        uint8_t counts;
        Rect from, limited;
    } cases[] = {
        {0x0D, {351, 64, 527, 240}, {351, 64, 527, 105}},   // 16 across, 3 down: 176 by 41
        {0xD0, {351, 64, 527, 240}, {351, 64, 392, 240}},   // 3 across, 16 down
        {0x00, {351, 64, 527, 240}, {351, 64, 527, 240}},
        {0xD0, {570, 64, 611, 240}, {564, 64, 606, 240}},   // pushed back from the right
        {0x0D, {351, 240, 527, 281}, {351, 230, 527, 271}}, // and from the bottom
        {0x00, {500, 120, 676, 296}, {428, 95, 604, 271}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(puzzle::ReshapeCropFrame(c.from, c.counts, true), c.limited) << std::hex << int(c.counts);
    }
    EXPECT_EQ(puzzle::ReshapeCropFrame({570, 64, 611, 240}, 0xD0, false), (Rect{570, 64, 611, 240}));

    Register(3);
    Enter();
    Click(456, 20);  // the last step of the columns slider
    EXPECT_EQ(select().PieceCounts, 0x0D);
    EXPECT_EQ(select().CropFrame, (Rect{351, 64, 527, 105}));
    Click(620, 234);
    EXPECT_EQ(select().PieceCounts, 0xDD);
}

// The columns where two frames differ inside a rectangle: first and last.
std::pair<int, int> ChangedColumns(const platform::Surface& a, const platform::Surface& b, Rect r) {
    int first = -1, last = -1;
    for (int x = r.left; x < r.right; ++x)
        for (int y = r.top; y < r.bottom; ++y)
            if (a.PixelAt(x, y) != b.PixelAt(x, y)) {
                if (first < 0) first = x;
                last = x;
            }
    return {first, last};
}

TEST_F(GameSelectTest, CountsAreDrawnRightAlignedAtTheirBoxes) {
    Register(3);
    Enter();
    Move(10, 470);
    Frame();
    const platform::Surface threeByThree = Screen();
    select().PieceCounts = 0x2D;
    Frame();
    // "16" against " 3" ends at x = 266 and takes two digits; " 5" against
    // " 3" ends at x = 628 and takes one.
    const auto [colFirst, colLast] = ChangedColumns(threeByThree, Screen(), {200, 10, 300, 40});
    EXPECT_GE(colLast, 258);
    EXPECT_LT(colLast, 266);
    EXPECT_LT(colFirst, 258);
    const auto [rowFirst, rowLast] = ChangedColumns(threeByThree, Screen(), {560, 269, 640, 300});
    EXPECT_GE(rowLast, 620);
    EXPECT_LT(rowLast, 628);
    EXPECT_GE(rowFirst, 620);
}

TEST_F(GameSelectTest, ZoomSliderStepsTowardsTheClick) {
    Register(3);
    Enter();
    for (int expected : {464, 496, 528, 560}) {
        Click(591, 306);
        EXPECT_EQ(panel().PreviewZoom, expected);
    }
    Click(591, 306);
    EXPECT_EQ(panel().PreviewZoom, 560) << "the knob itself is hit now";
    for (int expected : {528, 496, 464, 432, 400, 369, 369}) {
        Click(368, 306);
        EXPECT_EQ(panel().PreviewZoom, expected);
    }
    EXPECT_EQ(puzzle::ZoomStep(456, 400), 400);
    EXPECT_EQ(puzzle::ZoomStep(456, 470), 456);
}

TEST_F(GameSelectTest, ZoomKnobDragKeepsTheViewInsideThePicture) {
    Register(3);
    Enter();
    Drag({470, 306}, {384, 306}, 4);  // 456 -> 370: z just above 0
    EXPECT_EQ(panel().PreviewZoom, 370);
    // A picture drag now moves the view; a drag that would leave the picture
    // is refused on that axis.
    Drag({440, 150}, {340, 150}, 2);
    EXPECT_EQ(panel().PreviewCentre, (Point{420, 240}));
    Drag({600, 150}, {390, 150}, 1);
    EXPECT_EQ(panel().PreviewCentre, (Point{420, 240})) << "refused, not clamped";
    // Zooming out again brings the centre back where the view fits.
    Drag({372, 306}, {590, 306}, 3);
    EXPECT_EQ(panel().PreviewZoom, 560);
    EXPECT_EQ(panel().PreviewCentre, (Point{320, 240}));
}

TEST_F(GameSelectTest, DragsThatWouldLeaveThePictureAreRefused) {
    Register(3);
    Enter();
    Drag({440, 150}, {400, 120}, 4);
    EXPECT_EQ(panel().PreviewCentre, (Point{320, 240})) << "the view is larger than the picture";

    Click(304, 306);  // frame mode
    ASSERT_EQ(select().SelectModeBits, 1u);
    Click(456, 20);   // 16 by 3: (351, 64, 527, 105), inside the shown picture vertically
    Drag({440, 90}, {420, 110}, 4);
    EXPECT_EQ(select().CropFrame, (Rect{331, 84, 507, 125}));
    Drag({440, 100}, {540, 100}, 1);  // one fast step past the right edge
    EXPECT_EQ(select().CropFrame, (Rect{331, 84, 507, 125})) << "left where it was";
}

TEST_F(GameSelectTest, HoldingRandomPicksEveryFrameAndReleaseKeepsTheLast) {
    Register(10, 10);
    Enter();
    Move(380, 430);
    g.fe.ButtonDown();
    std::set<uint32_t> seen;
    std::set<std::string> names;
    for (int i = 0; i < 8; ++i) {
        Frame();
        seen.insert(files::SelectedPathIndex(view()));
        names.insert(view().NameCache[files::PathNameRows(view()).front().slot]);
    }
    EXPECT_GE(seen.size(), 4u);
    EXPECT_EQ(names.size(), seen.size()) << "the name in the box follows the pick";
    const uint32_t held = files::SelectedPathIndex(view());
    g.fe.ButtonUp();
    Frame();
    EXPECT_EQ(files::SelectedPathIndex(view()), held);
    EXPECT_EQ(view().WindowBase, 0u);
    EXPECT_EQ(view().Cursor, held);
    EXPECT_EQ(panel().PreviewSource, paths[held]);
}

TEST_F(GameSelectTest, RandomOnAnEmptyListStaysAtEntryZero) {
    Enter();
    Click(380, 430, 3);
    EXPECT_EQ(view().WindowBase, 0u);
    EXPECT_EQ(files::KnobPosition(view()), (Point{256, 16}));
    EXPECT_EQ(Click(540, 430), SceneId::GameSelect) << "nothing to start";
    // The knob's hint stands around its corner.
    Move(262, 22);
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_TRUE(BalloonShown(Screen(), {262, 22}, 10, 2, gfx::kBalloonAbove));
}

TEST_F(GameSelectTest, StepButtonsWheelAndListBarMoveTheSelection) {
    Register(10, 10);
    view().Cursor = 4;
    Enter();
    Frame();
    EXPECT_EQ(panel().PreviewSource, paths[4]);
    Click(254, 136);  // up
    EXPECT_EQ(view().Cursor, 3);
    Frame();
    EXPECT_EQ(panel().PreviewSource, paths[3]) << "the preview follows one frame later";
    Click(254, 218);
    Click(254, 218);
    EXPECT_EQ(view().Cursor, 5);

    platform::WindowEvent wheel;
    wheel.kind = platform::WindowEvent::Kind::Wheel;
    wheel.value = -120;  // towards the player: down the list
    g.fe.Queue(wheel);
    g.fe.Queue(wheel);
    Frame();
    EXPECT_EQ(view().Cursor, 7);
    EXPECT_EQ(panel().PreviewSource, paths[7]) << "a wheel movement refreshes at once";
    Frame();

    Move(136, 200);
    g.fe.ButtonDown();
    Frame();
    Frame();
    g.fe.ButtonUp();
    Frame();
    EXPECT_EQ(files::SelectedPathIndex(view()), 4u);
    EXPECT_EQ(panel().PreviewSource, paths[4]);
}

TEST_F(GameSelectTest, ADisplaySwitchMovesNoSelection) {
    Register(20, 20);
    view().Cursor = 4;
    Enter();
    g.fe.PressKey("Alt+Return");
    Frame();
    Frame();
    EXPECT_EQ(files::SelectedPathIndex(view()), 4u);
}

TEST_F(GameSelectTest, StyleBoxesFrameModeAndPreviewButton) {
    Register(3);
    Enter();
    Click(336, 368);
    EXPECT_EQ(g.game.play.FrameStyle, 1);
    Click(352, 368);  // the shared edge of boxes 1 and 2
    EXPECT_EQ(g.game.play.FrameStyle, 2);
    Click(400, 368);
    EXPECT_EQ(g.game.play.FrameStyle, 3);
    // The chosen box is framed red.
    const platform::Rgb edge = platform::RgbAt(Screen(), 400, 352);
    EXPECT_GT(edge.r, 200);
    EXPECT_LT(edge.g, 50);

    Click(340, 306);
    EXPECT_EQ(panel().PreviewOn, 0u);
    EXPECT_EQ(platform::RgbAt(Screen(), 440, 150), (platform::Rgb{0, 0, 0}));
    Click(340, 306);
    EXPECT_EQ(panel().PreviewOn, 1u);
    EXPECT_NE(platform::RgbAt(Screen(), 440, 150), (platform::Rgb{0, 0, 0}));

    // Steps made while the preview is off show once it is on again.
    Click(340, 306);
    Click(254, 218);
    Frame();
    Click(254, 218);
    Frame();
    ASSERT_EQ(files::SelectedPathIndex(view()), 2u);
    EXPECT_EQ(panel().PreviewSource, paths[0]);
    Click(340, 306);
    EXPECT_EQ(panel().PreviewSource, paths[2]);

    // In picture mode the crop frame is not drawn; in frame mode it is.
    const Point onFrame{351, 150};
    const platform::Rgb picture = platform::RgbAt(Screen(), onFrame.x, onFrame.y);
    Click(304, 306);
    Move(10, 470);
    Frame();
    const platform::Rgb framed = platform::RgbAt(Screen(), onFrame.x, onFrame.y);
    EXPECT_NE(framed, picture);
    EXPECT_GT(framed.r, 150);
    EXPECT_LT(framed.g, 30);
}

TEST_F(GameSelectTest, HintsWaitForTheStillPointerTheStartHintDoesNot) {
    Register(3);
    Enter();
    const Point onKnob{470, 306};
    Move(onKnob.x, onKnob.y);
    Frame();  // the pointer arrives
    int firstShown = 0, lastShown = 0;
    for (int frame = 1; frame <= 260; ++frame) {
        Frame();
        if (BalloonShown(Screen(), onKnob, 7, 2, gfx::kBalloonRight)) {
            if (!firstShown) firstShown = frame;
            lastShown = frame;
        }
    }
    EXPECT_EQ(firstShown, 31);
    EXPECT_EQ(lastShown, 254);
    Move(onKnob.x + 1, onKnob.y);
    Frame();
    EXPECT_FALSE(BalloonShown(Screen(), {onKnob.x + 1, onKnob.y}, 7, 2, gfx::kBalloonRight));

    Move(540, 430);
    Frame();
    EXPECT_TRUE(BalloonShown(Screen(), {540, 430}, 10, 2, gfx::kBalloonAbove));
}

TEST_F(GameSelectTest, BackLeavesForTheMenuAndResetsTheModes) {
    Register(3);
    Enter();
    Click(304, 306);
    EXPECT_EQ(Click(576, 368), SceneId::Select);
    EXPECT_EQ(select().SelectModeBits, 0u);
    EXPECT_EQ(panel().ListSubstate, files::kListRefresh);
}

TEST_F(GameSelectTest, RebuildRedrawsThePanelAndThePreview) {
    Register(3);
    view().Cursor = 2;
    Enter();
    Frame();
    const platform::Rgb before = platform::RgbAt(Screen(), 440, 150);
    g.fe.LoseNextPresent();
    Frame();
    Frame();
    EXPECT_EQ(platform::RgbAt(Screen(), 440, 150), before);
    EXPECT_EQ(panel().PreviewSource, paths[2]);
}

}  // namespace

namespace {

using shared::Point;
using testing_support::GameSelectTest;

// With more than 256 pictures the knob and the list bar jump across the
// whole list, and the window of names follows the selection.
TEST_F(GameSelectTest, LongListsFollowTheKnobAndTheListBarAcrossTheWholeList) {
    Register(300, 0);
    Enter();
    ASSERT_EQ(view().PathCount, 300u);
    // The knob from the top-left corner round the frame to the bottom edge:
    // the selection moves into the second half of the list.
    const Point knob = panel().knob;
    Move(knob.x + 16, knob.y + 16);
    g.fe.ButtonDown();
    Frame();
    for (Point p : {Point{400, 20}, Point{600, 20}, Point{600, 140}, Point{600, 250}, Point{550, 262}}) {
        Move(p.x, p.y);
        Frame();
    }
    g.fe.ButtonUp();
    Frame();
    const uint32_t picked = files::SelectedPathIndex(view());
    EXPECT_GE(picked, 140u);
    EXPECT_LT(picked, 225u);
    EXPECT_EQ(view().NameCache[view().Cursor], paths[picked].substr(paths[picked].rfind('/') + 1));
    EXPECT_EQ(panel().PreviewSource, paths[picked]);

    Drag({100, 200}, {224, 200}, 3);  // the list bar to its right end
    EXPECT_EQ(files::SelectedPathIndex(view()), 299u);
    EXPECT_EQ(view().Cursor, 128) << "the window is centred on the selection";
    EXPECT_EQ(view().NameCache[128], "pic299.bmp");
    EXPECT_EQ(view().NameCache[129], "pic000.bmp");
}

}  // namespace
