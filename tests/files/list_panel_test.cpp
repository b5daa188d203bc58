// The picture list panel: its mappings, the preview and the random
// background, on a started headless game in a fresh working directory.
#include "files/list_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/path_list.h"
#include "gfx/draw.h"
#include "support/headless_game.h"
#include "support/picture_files.h"
#include "support/scratch_dir.h"

namespace {

using files::NameRow;
using files::PathListView;
using shared::Point;
using shared::Rect;
using testing_support::Colour;
using testing_support::HeadlessGame;
using testing_support::ScratchDir;

// Sets the three values the mappings read and leaves the rest at their defaults. The selected
// entry is base + cursor.
PathListView ViewOf(uint32_t count, uint8_t cursor, uint32_t base = 0) {
    PathListView view;
    view.PathCount = count;
    view.Cursor = cursor;
    view.WindowBase = base;
    return view;
}

TEST(ListPanel, EmptyListShowsNoNamesThumbAtTheStartKnobAtTheCorner) {
    const PathListView view = ViewOf(0, 0);
    EXPECT_TRUE(files::PathNameRows(view).empty());
    EXPECT_EQ(files::ListBarThumbX(view), 52);
    EXPECT_EQ(files::KnobPosition(view), (Point{256, 16}));
    EXPECT_EQ(files::SelectedPathIndex(view), 0u);
}

// Rows come as the selection at y 168, then the nearest below and above, 34 pixels away, then
// further ones in steps of 17. With two entries each direction passes entry 0 and ends on reaching
// the selection again, so names don't repeat down the screen.
TEST(ListPanel, TwoEntriesWrapRoundOnceAroundTheSelection) {
    const std::vector<NameRow> rows = files::PathNameRows(ViewOf(2, 1));
    const std::vector<NameRow> expected = {{1, 168}, {0, 202}, {0, 134}, {1, 219}, {1, 117}};
    EXPECT_EQ(rows, expected);
}

// The sixteenth name below is at 202 + 17 * 15 = 457, the ninth above at 134 - 17 * 8 = -2. A
// tenth would be at -19, past the limit of -18. The rows number entries of the cached window: they
// follow the cursor, 128, and the base of 192 doesn't enter.
TEST(ListPanel, LongListsShowSixteenBelowAndNineAbove) {
    const std::vector<NameRow> rows = files::PathNameRows(ViewOf(300, 128, 192));
    int below = 0, above = 0;
    for (const NameRow& r : rows) {
        if (r.y > 168) ++below;
        if (r.y < 168) ++above;
        EXPECT_GE(r.y, -18);
    }
    EXPECT_EQ(below, 16);
    EXPECT_EQ(above, 9);
    EXPECT_EQ(rows.back(), (NameRow{128 + 16, 202 + 17 * 15}));
    EXPECT_NE(std::find(rows.begin(), rows.end(), NameRow{128 - 9, 134 - 17 * 8}), rows.end());
}

// The knob travels clockwise from the top-left corner (256, 16), and each side of the frame stands
// for a quarter of the list, whatever its length in pixels.
TEST(ListPanel, KnobRunsRoundTheFrame) {
    // With 300 entries q is 300 / 4 = 75. Entry 128 is 53 into the second quarter, so the knob is
    // 53 * 240 / 75 = 169 below the top, at y 185. Entry 255 is 30 into the last quarter, 96 above
    // the bottom, at y 160. With 3 entries q is 0, and the knob must rest at the start instead of
    // dividing by it.
    struct Case {
        uint32_t count;
        uint8_t cursor;
        uint32_t base;
        Point knob;
    } cases[] = {
        {300, 128, 22, {592, 256}},  // entry 150 = 2q: the bottom-right corner
        {300, 0, 0, {256, 16}},
        {300, 128, 0, {592, 16 + (128 - 75) * 240 / 75}},
        {300, 255, 0, {256, 256 - (255 - 225) * 240 / 75}},
        {3, 2, 0, {256, 16}},  // q is 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files::KnobPosition(ViewOf(c.count, c.cursor, c.base)), c.knob) << "cursor " << int(c.cursor);
    }
    // Entry 150 is halfway through the list, and the thumb is 88 pixels right of its start at 52.
    EXPECT_EQ(files::ListBarThumbX(ViewOf(300, 128, 22)), 140);
}

TEST(ListPanel, KnobDragMapsThePointerOntoTheList) {
    // The index is the way round the frame times the count, divided by 1158 and rounded down. At
    // (592, 100) the way is 336 along the top and 84 down, 420 in all, which gives 420 * 300 /
    // 1158 = 108.
    struct Case {
        Point knob, pointer;
        uint32_t count, index;
    } cases[] = {
        {{300, 16}, {256, 30}, 300, 0},
        // Left of the frame on the top edge: the knob snaps to the left
        // column, the top-edge test still applies, h = -56 + 1158.
        {{300, 16}, {200, 30}, 300, 1102u * 300 / 1158},
        {{592, 100}, {600, 100}, 300, 420u * 300 / 1158},
        {{400, 256}, {400, 250}, 300, 784u * 300 / 1158},
        {{256, 200}, {250, 200}, 300, 984u * 300 / 1158},
        // Far outside the frame the entry stays inside the list.
        {{592, 16}, {5000, 5}, 300, 299},
        {{300, 16}, {256, 30}, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files::KnobToIndex(c.knob, c.pointer, c.count), c.index)
            << "pointer " << c.pointer.x << "," << c.pointer.y;
    }
}

// The ends give the first and the last entry, never the count itself, which would be one too many.
// With an empty list the answer is 0 for an x far off the bar.
TEST(ListPanel, ListBarMapsXOntoTheWholeList) {
    EXPECT_EQ(files::ListBarIndex(136, 10), 4u);
    EXPECT_EQ(files::ListBarIndex(48, 10), 0u);
    EXPECT_EQ(files::ListBarIndex(224, 10), 9u);
    EXPECT_EQ(files::ListBarIndex(500, 0), 0u);
}

// Both target rectangles share the centre (439.5, 152.5): the zoom grows the picture from 235 x
// 167 to 325 x 229 without moving it, and the source stays the whole 640 x 480.
TEST(ListPanel, ResetZoomShowsTheWholePictureCentred) {
    files::ListPanel panel;
    Rect src, dst;
    files::PreviewRegion(panel, src, dst);
    EXPECT_EQ(src, (Rect{0, 0, 640, 480}));
    EXPECT_EQ(dst, (Rect{322, 69, 557, 236}));
    panel.PreviewZoom = 431;  // z = 2: exactly the picture
    files::PreviewRegion(panel, src, dst);
    EXPECT_EQ(src, (Rect{0, 0, 640, 480}));
    EXPECT_EQ(dst, (Rect{277, 38, 602, 267}));
}

class ListPanelGame : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running on a game that never started.
    void SetUp() override { ASSERT_TRUE(g.Start()); }
    // Built before the game and removed after it, so the game finds its working directory for as
    // long as it lives.
    ScratchDir dir;
    HeadlessGame g;
};

TEST_F(ListPanelGame, PreviewOfAFullSizePictureFillsExactlyItsArea) {
    const std::string red = dir.Touch("red.bmp");
    testing_support::WriteFlatBmp(red, 640, 480, Colour{255, 0, 0});
    ASSERT_TRUE(files::RestorePreview(g.game, red));
    EXPECT_EQ(g.game.files.panel.PreviewSource, red);
    platform::Surface& back = *g.game.display.BackBuffer;
    // Green is neither the picture's red nor the bars' black, so a pixel the panel failed to paint
    // can't pass either check.
    gfx::FillSurfaceRect(back, nullptr, gfx::ColorToPixel(back, 0x00FF00));
    files::ListPanelDraw(g.game, back, files::kPanelFileList);
    // These colour values have red in the low byte, so 0x0000FF is red, the same colour as the
    // picture's {255, 0, 0}.
    const uint32_t redPixel = gfx::ColorToPixel(back, 0x0000FF);
    // Right and bottom are exclusive: 556 and 235 are the last column and row of the picture. The
    // second loop takes the pixel just outside each side, where black must begin.
    for (Point p : {Point{322, 69}, Point{556, 69}, Point{322, 235}, Point{556, 235}, Point{440, 150}}) {
        EXPECT_EQ(back.PixelAt(p.x, p.y), redPixel) << p.x << "," << p.y;
    }
    for (Point p : {Point{321, 150}, Point{557, 150}, Point{440, 68}, Point{440, 236}}) {
        EXPECT_EQ(back.PixelAt(p.x, p.y), 0u) << "black bar at " << p.x << "," << p.y;
    }
}

// A picture that can't be read still counts as success: the work surface exists and is black, so
// drawing can go on as usual.
TEST_F(ListPanelGame, RestorePreviewOfAMissingPictureIsBlack) {
    ASSERT_TRUE(files::RestorePreview(g.game, (dir.path() / "gone.jpg").string()));
    ASSERT_TRUE(g.game.display.WorkSurface);
    EXPECT_EQ(g.game.display.WorkSurface->PixelAt(320, 240), 0u);
}

TEST_F(ListPanelGame, RandomBackgroundIsARegisteredPictureOrBlack) {
    // No list: black, and no path.
    files::ReloadPathList(g.game);
    platform::SurfacePtr black = files::RndFile_LoadImage(g.game);
    ASSERT_TRUE(black);
    EXPECT_EQ(black->PixelAt(320, 240), 0u);
    EXPECT_TRUE(g.game.scenes.BackgroundPath.empty());

    const std::string blue = dir.Touch("blue.bmp");
    testing_support::WriteFlatBmp(blue, 320, 240, Colour{0, 0, 255});
    const std::string gone = (dir.path() / "gone.bmp").string();
    // The second path is registered although no such file was made, so picking it has to give
    // black while its path is still recorded.
    testing_support::WritePathList({blue, gone});
    files::ReloadPathList(g.game);
    int pictures = 0, blacks = 0;
    // If both entries are equally likely, 20 picks miss one of them about once in half a million
    // runs.
    for (int i = 0; i < 20; ++i) {
        platform::SurfacePtr s = files::RndFile_LoadImage(g.game);
        ASSERT_TRUE(s);
        // The file is 320 x 240, but the background has to come out at full width.
        ASSERT_EQ(s->Width(), 640);
        const bool isBlue = s->PixelAt(320, 240) == gfx::ColorToPixel(*s, 0xFF0000);
        EXPECT_EQ(g.game.scenes.BackgroundPath, isBlue ? blue : gone) << "the stored path, even when gone";
        (isBlue ? pictures : blacks)++;
    }
    EXPECT_GT(pictures, 0);
    EXPECT_GT(blacks, 0);
}

// Only here does the loader return nothing. A missing picture still gives a black surface, so a
// null result means that no surface could be made, and a caller has to test for it.
TEST_F(ListPanelGame, NoSurfaceAtAllIsTracedAndGivesNone) {
    g.game.display.refuseSurfaces = 2;
    EXPECT_FALSE(files::RndFile_LoadImage(g.game));
    EXPECT_TRUE(shared::TraceContains(g.game.trace, "RndFile_LoadImage:サーフェイスの読みこみに失敗"));
}

// The panel's still part is drawn once and copied; every frame must still
// be the frame of the scene surface, the names, the connector and the panel
// drawn in full, in that order: through a whole cycle of the connector, in
// both list modes and in a format whose key colour is black, while the
// names, the preview and the controls change between frames; and with an
// atlas whose pieces have no transparent pixels, so that the panel covers
// the connector wherever they meet.
TEST(StillPanel, EveryFrameIsThePanelDrawnInFull) {
    // Two formats by three modes give six runs, each with a fresh directory and game so that no
    // drawn panel carries over. Mode -1 is no panel mode: it selects the opaque atlas, drawn as
    // the game select panel.
    for (const platform::PixelFormat format : {platform::PixelFormat::Xrgb8888, platform::PixelFormat::Rgb565}) {
        for (const int mode : {files::kPanelFileList, files::kPanelGameSelect, -1}) {
            ScratchDir dir;
            HeadlessGame g;
            g.fe.SetWindowFormat(format);
            ASSERT_TRUE(g.Start());
            gfx::Display& d = g.game.display;
            if (mode == -1) {
                platform::Surface& atlas = *d.AtlasSurface;
                // The values run from 1 to 65535 and so never equal the key 0 set below. Only the
                // corner pixel, written next, holds the key.
                for (int y = 0; y < 480; ++y)
                    for (int x = 0; x < 640; ++x) atlas.SetPixel(x, y, static_cast<uint32_t>((x * 7 + y * 13) % 65535 + 1));
                atlas.SetPixel(0, 0, 0);
                gfx::SetSourceColorKey(atlas, 0);
            }
            const std::string picture = dir.Touch("stripes.bmp");
            // Each channel follows its own pattern, so a preview that is shifted or scaled
            // differently changes the pixels.
            testing_support::WriteBmp(picture, 800, 600, [](int x, int y) {
                return Colour{static_cast<uint8_t>(x), static_cast<uint8_t>(y * 3), static_cast<uint8_t>(x ^ y)};
            });
            ASSERT_TRUE(files::RestorePreview(g.game, picture));
            d.SceneSurface = gfx::CreateOffscreenSurface(d, platform::MemoryPlacement::Video);
            // Neighbouring pixels differ both ways, so a background copied to the wrong place, or
            // not restored, shows in the comparison.
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) d.SceneSurface->SetPixel(x, y, static_cast<uint32_t>(x * 131 + y * 977));
            PathListView& view = g.game.files.pathList;
            // Count and names are written straight into the view; no list file or reload is
            // involved.
            view.PathCount = 40;
            // Long names run under the preview and the frame's edges.
            for (uint32_t i = 0; i < 40; ++i)
                view.NameCache[i] = "とても長い名前の絵 " + std::to_string(i) + " ____________________________.jpg";
            files::ListPanel& panel = g.game.files.panel;
            // Has the back buffer's format, as the rows are compared byte for byte.
            platform::Surface expected(640, 480, d.BackBuffer->Format());
            uint8_t phase = 0;
            // The changes lie several frames apart. The frame of a change shows whether the kept
            // drawing is renewed, and the quiet frames after it whether the copy is still right
            // when used again.
            for (int frame = 0; frame < 80; ++frame) {
                if (frame == 10) view.Cursor = 3;
                if (frame == 20) panel.PreviewOn = 0;
                if (frame == 25) panel.PreviewOn = 1;
                if (frame == 30) panel.PreviewZoom = 500;
                if (frame == 35) panel.PreviewCentre = {300, 260};
                if (frame == 40) g.game.play.gameSelect.PieceCounts = 0x35;
                // A short name in place of a long one, close to the cursor at 3: remains of the
                // long name would show beside it.
                if (frame == 45) view.NameCache[4] = "short.bmp";
                if (frame == 50) {
                    ASSERT_TRUE(files::RestorePreview(g.game, (dir.path() / "gone.jpg").string()));
                }
                const int drawn = mode == -1 ? files::kPanelGameSelect : mode;
                // Draws into the back buffer by the quick way; the four calls after it build the
                // same frame in full. The connector comes after this call and uses the low seven
                // bits of the phase, 0 to 127, because the loop itself never steps the phase.
                files::DrawListPanelBase(g.game, drawn, phase);
                expected.BltFast(0, 0, *d.SceneSurface, nullptr, false);
                files::DrawPathNames(g.game, expected);
                files::DrawConnector(g.game, expected, phase & 0x7F);
                files::ListPanelDraw(g.game, expected, drawn);
                for (int y = 0; y < 480; ++y) {
                    // Compares only the 640 visible pixels of a row, so padding at the end of a
                    // row doesn't matter. An assertion stops at the first wrong row instead of
                    // reporting thousands.
                    ASSERT_EQ(std::memcmp(d.BackBuffer->Row(y), expected.Row(y), 640 * expected.BytesPerPixel()), 0)
                        << "frame " << frame << ", row " << y << ", mode " << mode;
                }
            }
        }
    }
}

}  // namespace
