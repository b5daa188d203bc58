// GAMESELECT: the player picks a registered picture, the part of it to
// use, the piece counts and a frame, and presses start. The list panel
// (names, list bar, steps, knob, preview) is the list panel's; this file
// holds the scene's own controls, its screen and its hints.
#include "puzzle/game_select.h"

#include <algorithm>
#include <cstdio>

#include "audio/music.h"
#include "audio/sound.h"
#include "files/list_panel.h"
#include "files/path_list.h"
#include "game/game.h"
#include "gfx/balloon.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "puzzle/hand_over.h"
#include "scene/restore.h"

namespace puzzle {

namespace {

using files::ListPanel;
using files::PathListView;
using platform::MemoryPlacement;
using shared::Point;
using shared::PointInRect;
using shared::Rect;
using shared::SceneId;

// Hit rectangles of the scene's own controls (edges included).
constexpr Rect kZoomSlider{368, 290, 592, 322};
// A slider step is 12 pixels, so the 164 pixels from edge to edge give steps 0 to 13. Changing the
// rectangle also means changing kMostCount and the numbers written out in PieceCountsFromPointer.
constexpr Rect kColumnsSlider{300, 7, 464, 39};
constexpr Rect kRowsSlider{601, 70, 633, 234};
constexpr Rect kFrameModeButton{288, 290, 320, 322};
constexpr Rect kStartButton{480, 416, 612, 448};
constexpr Rect kRandomButton{326, 416, 448, 448};
constexpr Rect kBackButton{544, 352, 608, 384};
// Ends 4 pixels short of kStartButton on the right, so x 609 to 612 presses start but shows no
// hint.
constexpr Rect kStartHint{480, 416, 608, 448};
// Two seconds of the balloon after a start with nothing to start.
constexpr uint8_t kRefusalFrames = 120;
constexpr Rect kStyleBoxes{288, 352, 416, 384};

// Bits of SelectModeBits. Frame mode lasts from press to press, while the two held bits last until
// ReleaseControls masks them off. They light the list's arrows in DrawGameSelectScreen.
constexpr uint32_t kFrameMode = 1;
constexpr uint32_t kUpHeldBit = 2;
constexpr uint32_t kDownHeldBit = 4;

constexpr Rect kDarkBall{96, 32, 128, 64};
constexpr Rect kRedBall{64, 64, 96, 96};

// Neighbouring boxes share an edge: box 0 ends at x 320, where box 1 begins.
Rect StyleBox(int s) { return {288 + 32 * s, 352, 320 + 32 * s, 384}; }
// The zoom value is the knob's left edge in screen pixels. Its range of 368 to 560 keeps the
// 32-pixel knob inside kZoomSlider, which ends at 592.
Rect ZoomKnob(int32_t zoom) { return {zoom, 290, zoom + 32, 322}; }

// ---- Keys ----------------------------------------------------------------
// Each key presses the control as a player would. The counts' sliders are
// pressed along their outer edges, clear of the list's knob, which runs
// round the preview and can lie over them.

constexpr int32_t kColumnsKeyY = 11;
constexpr int32_t kRowsKeyX = 629;
constexpr int32_t kMostCount = 13;  // 16 panels

// Aims at the middle of the wanted 12-pixel step. From 4 with step +1, c is 5 and x is 300 + 60 +
// 6 = 366, which PieceCountsFromPointer turns back into 66 / 12 = 5. Past either end the gesture
// is empty.
template <int step>
game::Gesture acrossKey(const game::Game& game) {
    const int32_t c = (game.play.gameSelect.PieceCounts & 0x0F) + step;
    if (c < 0 || c > kMostCount) return {};
    return game::ClickAt({kColumnsSlider.left + 12 * c + 6, kColumnsKeyY});
}

// The same for the rows, which sit in the high four bits. The last step, 13, presses y 70 + 156 +
// 6 = 232, still inside the slider's bottom edge at 234.
template <int step>
game::Gesture downKey(const game::Game& game) {
    const int32_t r = (game.play.gameSelect.PieceCounts >> 4) + step;
    if (r < 0 || r > kMostCount) return {};
    return game::ClickAt({kRowsKeyX, kRowsSlider.top + 12 * r + 6});
}

// The mask wraps style 3 round to 0. Pressing the centre keeps clear of the edge shared with the
// next box.
game::Gesture nextStyleKey(const game::Game& game) {
    return game::ClickAt(game::Centre(StyleBox((game.play.FrameStyle + 1) & 3)));
}

// The slider beside the knob steps it: left of it magnifies.
game::Gesture magnifyKey(const game::Game& game) {
    // One pixel left of the knob, where PressControls sees the slider and not the knob. With the
    // knob at 368 this would be 367, off the slider, so nothing is pressed.
    const int32_t x = game.files.panel.PreviewZoom - 1;
    if (x < kZoomSlider.left) return {};
    return game::ClickAt({x, game::Centre(kZoomSlider).y});
}

game::Gesture widenKey(const game::Game& game) {
    // The knob's hit rectangle includes its right edge at zoom + 32, so 33 is the first pixel
    // beyond it. At the top zoom of 560 that is 593, past the slider, and the key does nothing.
    const int32_t x = game.files.panel.PreviewZoom + 33;
    if (x > kZoomSlider.right) return {};
    return game::ClickAt({x, game::Centre(kZoomSlider).y});
}

// A drag of 8 pixels in the preview moves the frame or the picture.
template <int dx, int dy>
game::Gesture nudgeKey(const game::Game&) {
    // The preview is the first area PressControls tests, so a drag from its centre moves the frame
    // in frame mode and the picture otherwise.
    constexpr Point from = game::Centre(files::kPreviewArea);
    return {game::Gesture::Kind::Drag, from, {from.x + 8 * dx, from.y + 8 * dy}, 0};
}

// Fixed controls give a point in .at. Those whose target depends on the present state give a
// .gesture function, which works the point out from the game.
constexpr game::KeyBinding kGameSelectKeys[] = {
    {.key = "Up", .at = game::Centre(files::kUpButton), .repeats = true},
    {.key = "Down", .at = game::Centre(files::kDownButton), .repeats = true},
    {.key = "Left", .gesture = acrossKey<-1>, .repeats = true},
    {.key = "Right", .gesture = acrossKey<+1>, .repeats = true},
    {.key = "Shift+Left", .gesture = downKey<-1>, .repeats = true, .padButton = "leftshoulder"},
    {.key = "Shift+Right", .gesture = downKey<+1>, .repeats = true, .padButton = "rightshoulder"},
    {.key = "Tab", .gesture = nextStyleKey},
    {.key = "plus", .gesture = magnifyKey},
    {.key = "Shift+plus", .gesture = magnifyKey},
    {.key = "KP_Add", .gesture = magnifyKey},
    {.key = "minus", .gesture = widenKey},
    {.key = "KP_Subtract", .gesture = widenKey},
    {.key = "F", .at = game::Centre(kFrameModeButton)},
    {.key = "Ctrl+Left", .gesture = nudgeKey<-1, 0>},
    {.key = "Ctrl+Right", .gesture = nudgeKey<+1, 0>},
    {.key = "Ctrl+Up", .gesture = nudgeKey<0, -1>},
    {.key = "Ctrl+Down", .gesture = nudgeKey<0, +1>},
    {.key = "P", .at = game::Centre(files::kPreviewButton)},
    {.key = "R", .at = game::Centre(kRandomButton)},
    {.key = "Return", .at = game::Centre(kStartButton)},
    {.key = "BackSpace", .at = game::Centre(kBackButton)},
};

void Sprite(game::Game& game, int32_t x, int32_t y, Rect source) {
    gfx::Display& d = game.display;
    if (d.BackBuffer && d.AtlasSurface) d.BackBuffer->BltFast(x, y, *d.AtlasSurface, &source, true);
}

void Tick(game::Game& game) { audio::PlaySoundEffect(game.sound, game.shell.options, audio::Slot::Effect1); }

// Half the width and height of the part of the picture the zoom shows.
void ZoomHalves(int32_t zoom, int32_t& hw, int32_t& hh) {
    // Each slider pixel adds 1/32. Zoom 399 gives z = 1 and halves of 160 and 120, zoom 431 gives
    // 320 and 240. A larger value shows more of the picture, so it appears smaller. Starting from
    // 367 keeps z above zero at the lowest zoom, 368.
    const float z = static_cast<float>(zoom - 367) * 0.03125f;
    hw = static_cast<int32_t>(z * 160.0f);
    hh = static_cast<int32_t>(z * 120.0f);
}

}  // namespace

// The longer side is fixed at 176 pixels and the shorter follows the ratio of columns to rows.
// With column bits 2 and row bits 4, q is 6 and r is 8, so the frame is 176 / 8 * 6 = 132 wide and
// 176 high.
Rect ReshapeCropFrame(const Rect& frame, uint8_t pieceCounts, bool limits) {
    const int32_t fL = frame.left, fT = frame.top;
    // The counts plus one set the shape, not the counts themselves.
    const int32_t q = (pieceCounts & 0x0F) + 4;
    // The stored four bits are the count less 3, so adding 4 gives the count plus one.
    const int32_t r = (pieceCounts >> 4) + 4;
    if (r > q) {
        const float side = 176.0f / static_cast<float>(r) * static_cast<float>(q);
        const auto w = static_cast<int32_t>(side);
        // The left edge is taken from the untruncated side, so the pushed frame can be a pixel
        // wider than w. With q 5 and r 7 the side is 125.71 and w is 125, but the left edge
        // becomes 480 and the width 126.
        if (limits && fL + w > 606) return {static_cast<int32_t>(606.0f - side), fT, 606, fT + 176};
        return {fL, fT, fL + w, fT + 176};
    }
    if (r < q) {
        const auto h = static_cast<int32_t>(176.0f / static_cast<float>(q) * static_cast<float>(r));
        if (limits && fT + h > 271) return {fL, 271 - h, fL + 176, 271};
        return {fL, fT, fL + 176, fT + h};
    }
    Rect out{fL, fT, fL + 176, fT + 176};
    if (limits && fL + 176 > 604) out = {428, fT, 604, fT + 176};
    // Builds on out.left and not on fL, so a push to the left made on the line before is kept.
    if (limits && fT + 176 > 271) out = {out.left, 95, out.left + 176, 271};
    return out;
}

// Maps the frame from screen pixels to picture pixels. PreviewRegion fills s with the part of the
// picture shown and d with the place it is shown at. The size of d divides here, so it must not be
// zero.
Rect CropRegion(const ListPanel& panel, const Rect& f) {
    Rect s, d;
    files::PreviewRegion(panel, s, d);
    // Picture pixels for one screen pixel. If 320 picture pixels were shown across 160 on screen,
    // kx would be 2, and a frame edge 10 pixels inside d.left would lie 20 pixels inside s.left.
    const float kx = static_cast<float>(s.right - s.left) / static_cast<float>(d.right - d.left);
    const float ky = static_cast<float>(s.bottom - s.top) / static_cast<float>(d.bottom - d.top);
    Rect region{
        static_cast<int32_t>(static_cast<float>(s.left) + kx * static_cast<float>(f.left - d.left)),
        static_cast<int32_t>(static_cast<float>(s.top) + ky * static_cast<float>(f.top - d.top)),
        static_cast<int32_t>(static_cast<float>(s.right) - kx * static_cast<float>(d.right - f.right)),
        static_cast<int32_t>(static_cast<float>(s.bottom) - ky * static_cast<float>(d.bottom - f.bottom)),
    };
    // Where the frame reaches past the shown picture, the region keeps the
    // frame's size (at most the whole picture) and is moved back onto the
    // picture: cutting it at the edges would leave it empty or inverted
    // once the frame lies wholly beside a zoomed-out picture.
    const int32_t width = std::clamp(region.Width(), 1, gfx::kScreenWidth);
    const int32_t height = std::clamp(region.Height(), 1, gfx::kScreenHeight);
    // The size is limited before the position because std::clamp needs its upper bound to be no
    // less than its lower. With width at most kScreenWidth, the bound here cannot fall below 0.
    region.left = std::clamp(region.left, 0, gfx::kScreenWidth - width);
    region.top = std::clamp(region.top, 0, gfx::kScreenHeight - height);
    region.right = region.left + width;
    region.bottom = region.top + height;
    return region;
}

// Moves the knob to the next 32-pixel stop on the pointer's side. From 410, a press to the right
// gives 42 / 32 = 1, then 32 + 400 = 432. A press to the left gives 32 + 336 = 368, which the last
// line raises to 369. A pointer on the knob itself takes neither branch.
int32_t ZoomStep(int32_t z, int32_t px) {
    if (px < z) {
        z = (z - 368) / 32 * 32 + 336;
    } else if (px > z + 32) {
        z = (z - 368) / 32 * 32 + 400;
    }
    return z <= 368 ? 369 : z;
}

namespace {

// ---- Entry -------------------------------------------------------------

void WashBackground(game::Game& game) {
    // Blends into the SceneSurface itself, so it must run once for each freshly loaded background:
    // a second run would tint the same pixels again. The surface must exist, which both callers
    // check first.
    platform::Surface& s = *game.display.SceneSurface;
    const Rect list{48, 0, 240, 480};
    const Rect styles{288, 352, 416, 383};
    gfx::BlendRect(s, &list, 0xFF0000, 128, game.trace);
    gfx::BlendRect(s, &styles, 0x00FF00, 128, game.trace);
}

// Returns 1 when the scene is ready and 0 when its background could not be loaded. The background
// is washed before the list panel is drawn on it, so the tint lies under the panel.
int GameSelectEnter(game::Game& game) {
    gfx::Display& d = game.display;
    files::ListPanelReset(game);
    game.play.gameSelect.refusalFrames = 0;
    // Without a path list the WorkSurface is blanked, so no picture left from before stays in it.
    if (!files::ReloadPathList(game) && d.WorkSurface) gfx::FillSurfaceRect(*d.WorkSurface, nullptr, 0);
    // Let go before the load, so the old background is not held while the new one is made.
    d.SceneSurface.reset();
    d.SceneSurface = files::RndFile_LoadImage(game);
    if (!d.SceneSurface) return 0;
    WashBackground(game);
    if (d.WorkSurface) gfx::FillSurfaceRect(*d.WorkSurface, nullptr, 0);
    files::ListPanelDraw(game, *d.SceneSurface, files::kPanelGameSelect);
    // The outgoing screen again, for the transition to start from.
    files::HoldOutgoingScreen(game);
    return 1;
}

// ---- Tick --------------------------------------------------------------

// A press (the button went down) on one of the controls, in the order the
// controls are tested; the first that starts a drag or a step ends it.
void PressControls(game::Game& game) {
    ListPanel& panel = game.files.panel;
    GameSelectState& gs = game.play.gameSelect;
    const Point p = game.input.PointerPos;
    // Records the state and returns true, so that a test can end the chain in one statement.
    // StateWork acts on the state later in the same tick.
    auto start = [&](uint8_t state) {
        panel.ListSubstate = state;
        return true;
    };
    auto pressed = [&]() -> bool {
        if (PointInRect(p, files::kPreviewArea) && (gs.SelectModeBits == kFrameMode || gs.SelectModeBits == 0)) {
            Tick(game);
            // Drags move by the distance from this anchor. StateWork runs in the same tick with
            // the same pointer, so the first move is zero and nothing jumps on the press.
            gs.DragAnchor = p;
            return start(gs.SelectModeBits == kFrameMode ? kSelectFrameDrag : kSelectPictureDrag);
        }
        // panel.knob was set when the screen was last drawn, so the press is tested against the
        // knob where the player sees it.
        const Rect knob{panel.knob.x, panel.knob.y, panel.knob.x + 32, panel.knob.y + 32};
        if (PointInRect(p, knob)) {
            Tick(game);
            return start(files::kListKnobDrag);
        }
        // Tested before the slider, since the knob lies inside it. The other way round, a press on
        // the knob would count as a step and the drag could not start.
        if (PointInRect(p, ZoomKnob(panel.PreviewZoom))) {
            Tick(game);
            gs.DragAnchor.x = p.x;
            return start(kSelectZoomDrag);
        }
        if (PointInRect(p, kZoomSlider)) {
            Tick(game);
            return start(kSelectZoomStep);
        }
        bool counts = false;
        if (PointInRect(p, kColumnsSlider)) {
            Tick(game);
            // Both count sliders share one state. PieceCountsFromPointer tells them apart by
            // looking at the pointer again.
            counts = start(kSelectPieceCounts);
        }
        if (PointInRect(p, kRowsSlider)) {
            Tick(game);
            counts = start(kSelectPieceCounts);
        }
        if (counts) return true;
        if (PointInRect(p, files::kListBar)) {
            Tick(game);
            return start(files::kListBarDrag);
        }
        if (PointInRect(p, kFrameModeButton)) {
            Tick(game);
            // Flips frame mode and drops the held bits together. No state is started, so the tests
            // below still run.
            gs.SelectModeBits = (gs.SelectModeBits ^ kFrameMode) & kFrameMode;
        }
        // On the shared edge of two boxes both tick and the right one wins.
        for (int s = 0; s < 4; ++s) {
            if (PointInRect(p, StyleBox(s))) {
                Tick(game);
                game.play.FrameStyle = static_cast<uint8_t>(s);
            }
        }
        bool step = false;
        if (PointInRect(p, files::kUpButton)) {
            Tick(game);
            // Stays set after the step itself is done, so the arrow remains lit until the button
            // is let go.
            gs.SelectModeBits |= kUpHeldBit;
            step = start(files::kListStepUp);
        }
        if (PointInRect(p, files::kDownButton)) {
            Tick(game);
            gs.SelectModeBits |= kDownHeldBit;
            step = start(files::kListStepDown);
        }
        return step;
    };
    if (pressed()) return;
    if (PointInRect(p, files::kPreviewButton)) {
        Tick(game);
        files::TogglePreview(game);
    }
}

// The button is up: drags end, and the preview follows the selection they
// left.
void ReleaseControls(game::Game& game) {
    ListPanel& panel = game.files.panel;
    PathListView& view = game.files.pathList;
    const uint8_t state = panel.ListSubstate;
    // Of all the states, these are the ones that can move the selection without a final preview
    // load, so they need ListDragEnd. The others just fall back to idle below.
    if (state == files::kListKnobDrag || state == files::kListWheel || state == files::kListBarDrag ||
        state == files::kListRandom) {
        // RandomPick puts its choice in WindowBase. In a short list it is moved over to Cursor
        // here, and the index has to be read before WindowBase is set to 0, or the choice would be
        // lost.
        if (state == files::kListRandom && view.PathCount < files::kNameSlots) {
            view.Cursor = static_cast<uint8_t>(files::SelectedPathIndex(view));
            view.WindowBase = 0;
        }
        files::ListDragEnd(game);
    }
    panel.ListSubstate = files::kListIdle;
    game.play.gameSelect.SelectModeBits &= kFrameMode;
}

// Does more than draw: it stores the knob's new position, which the hit tests and hints read, and
// in frame mode it reshapes the crop frame. Later sprites cover earlier ones, so the base comes
// first.
void DrawGameSelectScreen(game::Game& game, uint32_t modeBits) {
    gfx::Display& d = game.display;
    if (!d.BackBuffer) return;
    ListPanel& panel = game.files.panel;
    GameSelectState& gs = game.play.gameSelect;
    files::DrawListPanelBase(game, files::kPanelGameSelect, gs.connectorPhase);
    Sprite(game, 243, 10, {192, 224, 224, 256});
    Sprite(game, 604, 269, {192, 192, 224, 224});
    {
        // The inner block closes the text context before the sprites below are drawn to the same
        // BackBuffer.
        platform::TextContext dc(game.text.engine, *d.BackBuffer);
        if (dc) {
            dc.SetTextColor(0xFFFFFF);
            dc.SetBkColor(0x000000);
            dc.SetBkMode(platform::BkMode::Opaque);
            dc.SetTextAlign(platform::TextAlign::Right);
            // Room enough for any 32-bit number: at most 11 characters and the closing zero.
            char text[16];
            std::snprintf(text, sizeof text, "%9d", static_cast<int>(files::SelectedPathIndex(game.files.pathList)));
            dc.TextOut(124, 138, text);
            // The stored bits plus 3 are the real count: 0 shows as 3 and 13 as 16.
            std::snprintf(text, sizeof text, "%2d", (gs.PieceCounts & 0x0F) + 3);
            dc.TextOut(266, 14, text);
            std::snprintf(text, sizeof text, "%2d", (gs.PieceCounts >> 4) + 3);
            dc.TextOut(628, 273, text);
        }
    }
    if (modeBits & kUpHeldBit) Sprite(game, 238, 120, {192, 64, 224, 96});
    if (modeBits & kDownHeldBit) Sprite(game, 238, 202, {160, 64, 192, 96});
    panel.knob = files::KnobPosition(game.files.pathList);
    Sprite(game, panel.knob.x, panel.knob.y, kRedBall);
    Sprite(game, panel.PreviewZoom, 290, {64, 32, 96, 64});

    // Samples for the first three styles. The fourth box gets just its outline.
    Sprite(game, 288, 352, {0, 96, 32, 128});
    Sprite(game, 320, 352, {64, 96, 96, 128});
    Sprite(game, 352, 352, {128, 96, 160, 128});
    for (int s = 0; s < 4; ++s) gfx::DrawFrameRect(*d.BackBuffer, StyleBox(s), 0x000000);
    // Drawn after the black outlines, so a neighbour's outline cannot cover the mark of the chosen
    // style.
    gfx::DrawFrameRect(*d.BackBuffer, StyleBox(game.play.FrameStyle & 3), 0x0000FF);

    if (modeBits & kFrameMode) {
        Sprite(game, 288, 290, kDarkBall);
        // Without limits, so drawing never moves a frame that the player has dragged to the edge.
        gs.CropFrame = ReshapeCropFrame(gs.CropFrame, gs.PieceCounts, false);
        gfx::DrawFrameRect(*d.BackBuffer, gs.CropFrame, 2u << 24 | 0x0000C8);
    }
    if (panel.PreviewOn == 0) Sprite(game, 328, 290, kDarkBall);
}

// Start, random and back: highlight, hover tick and click.
SceneId GameSelectButtons(game::Game& game, SceneId result) {
    // Runs after the screen is drawn, so the highlights lie on top, and before StateWork, so a
    // start or random click takes effect in the same tick. Back changes the result directly.
    ListPanel& panel = game.files.panel;
    const Point p = game.input.PointerPos;
    // Any of the low four button bits counts as a click here, while PressControls is reached
    // through bit 0 alone.
    const bool click = (game.input.ButtonState & 0x0F) != 0;
    // Swaps between two pictures every 128 ms, which makes the highlight flicker.
    const Rect scribble = (game.frameClock.ms & 0x80) ? Rect{512, 96, 640, 128} : Rect{512, 128, 640, 160};
    bool hovered = false;
    auto hover = [&](const Rect& button, int32_t x, int32_t y) {
        if (!PointInRect(p, button)) return false;
        hovered = true;
        // One tick sound for each visit: it is disarmed on the first hovered frame and armed again
        // once the pointer is on none of the three buttons.
        if (panel.HoverTickArmed) {
            Tick(game);
            panel.HoverTickArmed = 0;
        }
        Sprite(game, x, y, scribble);
        return click;
    };
    if (hover(kStartButton, 480, 416)) {
        audio::LoadAndPlay(game.sound, game.shell.options, audio::Slot::Effect1, "Sound/ikuze.wav");
        panel.ListSubstate = kSelectStart;
    }
    if (hover(kRandomButton, 326, 416)) {
        audio::PlaySoundEffect(game.sound, game.shell.options, audio::Slot::Effect2);
        panel.ListSubstate = files::kListRandom;
    }
    // The highlight is 128 pixels wide and the button 64, so it starts 32 pixels further left to
    // share the button's centre at x 576.
    if (hover(kBackButton, 512, 352)) {
        audio::LoadAndPlay(game.sound, game.shell.options, audio::Slot::Effect1, "Sound/osha.wav");
        result = SceneId::Select;
    }
    if (!hovered) panel.HoverTickArmed = 1;

    gfx::Display& d = game.display;
    if (d.BackBuffer && d.AtlasSurface) {
        const uint32_t ms = game.frameClock.ms;
        // Drawn after the highlights, so the labels stay readable over them. The phase moves every
        // 8 ms and wraps at 128, the others every 16 ms and at 64, so each wave repeats after 1024
        // ms.
        gfx::WaveSprite(480, 416, *d.BackBuffer, {512, 64, 640, 96}, *d.AtlasSurface, 32,
                        static_cast<uint16_t>((ms >> 3) & 0x7F), 128);
        gfx::WaveSprite(554, 352, *d.BackBuffer, {448, 32, 512, 64}, *d.AtlasSurface, 32,
                        static_cast<uint16_t>((ms >> 4) & 0x3F), 64);
        gfx::WaveSprite(326, 416, *d.BackBuffer, {96, 256, 224, 288}, *d.AtlasSurface, 32,
                        static_cast<uint16_t>((ms >> 4) & 0x3F), 64);
    }
    return result;
}

// ---- Hints -------------------------------------------------------------

void GameSelectHints(game::Game& game, Point p, bool frameMode) {
    GameSelectState& gs = game.play.gameSelect;
    if (p == gs.dwellPointer) {
        // Stops at 255 and does not wrap to 0, which would bring the hints back again and again
        // under a resting pointer.
        if (gs.HintDwell != 255) ++gs.HintDwell;
    } else {
        gs.HintDwell = 0;
    }
    if (game.input.ButtonState != 0) gs.HintDwell = 0;
    gs.dwellPointer = p;

    gfx::Display& d = game.display;
    if (!d.BackBuffer) return;
    auto balloon = [&](uint8_t columns, uint8_t lines, uint8_t side, const char* text) {
        gfx::DrawMessageBalloon(game.text, *d.BackBuffer, p.x, p.y, gfx::BalloonSize(columns, lines), side, text);
    };
    using gfx::kBalloonAbove;
    using gfx::kBalloonBelow;
    using gfx::kBalloonRight;
    // The start's hint gives way to the balloon that says why it did not.
    if (PointInRect(p, kStartHint) && gs.refusalFrames == 0) {
        balloon(10, 2, kBalloonAbove, "ゲームを始めます。　その絵でいいですか？");
    }
    // The hints below show while the count is 31 to 254, that is for 224 ticks. At 255 they stay
    // hidden until the pointer moves or a button is pressed.
    if (gs.HintDwell <= 30 || gs.HintDwell >= 255) return;

    const Point k = game.files.panel.knob;
    // The list's knob can lie over the preview and the arrows, so its hint takes the place of
    // theirs.
    if (PointInRect(p, {k.x - 16, k.y - 16, k.x + 16, k.y + 16})) {
        balloon(10, 2, kBalloonAbove, "ドラッグでリストを　スクロールできます。");
    } else {
        if (PointInRect(p, files::kPreviewArea)) {
            balloon(10, 2, kBalloonAbove, frameMode ? "ドラッグで枠を移動できます。" : "ドラッグで画像を移動できます。");
        }
        if (PointInRect(p, files::kUpButton)) balloon(7, 2, kBalloonAbove, "上にスクロールします。");
        if (PointInRect(p, files::kDownButton)) balloon(7, 2, kBalloonBelow, "下にスクロールします。");
    }
    if (PointInRect(p, kZoomSlider)) {
        if (PointInRect(p, ZoomKnob(game.files.panel.PreviewZoom))) {
            balloon(7, 2, kBalloonRight, "ドラッグで拡大縮小をします。");
        } else {
            balloon(7, 2, kBalloonBelow, "一定倍率で拡大縮小をします。");
        }
    }
    if (PointInRect(p, {300, 7, 382, 39})) balloon(7, 2, kBalloonBelow, "横ピースの数を変更します。");
    if (PointInRect(p, {601, 150, 633, 232})) balloon(7, 2, kBalloonRight, "縦ピースの数を変更します。");
    if (PointInRect(p, files::kNumberBox)) balloon(10, 2, kBalloonRight, "現在のファイル番地を示します。");
    if (PointInRect(p, kBackButton)) balloon(7, 2, kBalloonRight, "セレクト画面に戻ります。");
    if (PointInRect(p, kRandomButton)) balloon(10, 1, kBalloonRight, "適当に絵を選びます。");
    if (PointInRect(p, files::kListBar)) balloon(9, 2, kBalloonRight, "ドラッグで全体から画像を選びます。");
    if (PointInRect(p, kFrameModeButton)) balloon(10, 2, kBalloonRight, "選択フレームの表示の切り替えをします。");
    if (PointInRect(p, files::kPreviewButton)) balloon(10, 2, kBalloonRight, "プレビューの表示の　切り替えをします。");
    if (PointInRect(p, kStyleBoxes)) balloon(7, 2, kBalloonRight, "フレームを変更します。");
}

// ---- State work ----------------------------------------------------------

void PictureDrag(game::Game& game, Point p) {
    ListPanel& panel = game.files.panel;
    GameSelectState& gs = game.play.gameSelect;
    // Dragging right moves the centre left. With hw 160 and c.x 170, a dx of 5 is taken and gives
    // 165, but a dx of 20 would put the left edge at -10 and is refused. A picture zoomed out
    // beyond its full size fails the test both ways and stays put.
    const int32_t dx = p.x - gs.DragAnchor.x, dy = p.y - gs.DragAnchor.y;
    int32_t hw, hh;
    ZoomHalves(panel.PreviewZoom, hw, hh);
    Point& c = panel.PreviewCentre;
    // A move that would show past the picture's edge is refused for that
    // axis, not clamped.
    if (dx > 0 ? c.x - dx - hw >= 0 : c.x - dx + hw <= gfx::kScreenWidth) c.x -= dx;
    if (dy > 0 ? c.y - dy - hh >= 0 : c.y - dy + hh <= gfx::kScreenHeight) c.y -= dy;
    // Follows the pointer even after a refusal, so refused distance is dropped and not saved up
    // for the next move.
    gs.DragAnchor = p;
}

void FrameDrag(game::Game& game, Point p) {
    GameSelectState& gs = game.play.gameSelect;
    Rect src, dst;
    files::PreviewRegion(game.files.panel, src, dst);
    const int32_t dx = p.x - gs.DragAnchor.x, dy = p.y - gs.DragAnchor.y;
    Rect& f = gs.CropFrame;
    // Both edges move together or not at all, so the frame keeps its size. With f.right at 600 and
    // dst.right at 606, a dx of 6 is taken and a dx of 8 refused. The axes are judged separately,
    // so the frame can slide along an edge.
    if (dx > 0 ? f.right + dx <= dst.right : f.left + dx >= dst.left) {
        f.left += dx;
        f.right += dx;
    }
    if (dy > 0 ? f.bottom + dy <= dst.bottom : f.top + dy >= dst.top) {
        f.top += dy;
        f.bottom += dy;
    }
    gs.DragAnchor = p;
}

void ZoomDrag(game::Game& game, Point p) {
    ListPanel& panel = game.files.panel;
    GameSelectState& gs = game.play.gameSelect;
    // The limits keep the knob on its slider. The addition comes before the clamp, so a pointer
    // far outside leaves the knob at the end.
    panel.PreviewZoom = std::clamp(panel.PreviewZoom + p.x - gs.DragAnchor.x, 368, 560);
    gs.DragAnchor = p;
    int32_t hw, hh;
    ZoomHalves(panel.PreviewZoom, hw, hh);
    Point& c = panel.PreviewCentre;
    // Zooming out widens the shown part, so the centre is pulled in to keep it on the picture. At
    // zoom 415, hw is 240, and a centre at 200 moves to 240.
    if (c.x - hw < 0) {
        c.x = hw;
    } else if (c.x + hw > gfx::kScreenWidth) {
        c.x = gfx::kScreenWidth - hw;
    }
    if (c.y - hh < 0) {
        c.y = hh;
    } else if (c.y + hh > gfx::kScreenHeight) {
        c.y = gfx::kScreenHeight - hh;
    }
    // When the shown part is larger than the picture, neither edge can fit and the picture is
    // centred. This must follow the limits above, which would otherwise leave the centre at hw.
    if (2 * hw > gfx::kScreenWidth) c.x = 320;
    if (2 * hh > gfx::kScreenHeight) c.y = 240;
}

// A pointer outside both sliders leaves the counts as they were, so a drag that strays keeps its
// last value. One that reaches the other slider sets that one.
void PieceCountsFromPointer(game::Game& game, Point p) {
    GameSelectState& gs = game.play.gameSelect;
    if (300 <= p.x && p.x <= 464 && 7 <= p.y && p.y <= 39) {
        // Replaces the column bits and keeps the row bits. The right edge, x 464, gives 164 / 12 =
        // 13, so the result fits in four bits.
        gs.PieceCounts = static_cast<uint8_t>((gs.PieceCounts & 0xF0) | ((p.x - 300) / 12));
    } else if (601 <= p.x && p.x <= 633 && 70 <= p.y && p.y <= 234) {
        gs.PieceCounts = static_cast<uint8_t>((gs.PieceCounts & 0x0F) | ((p.y - 70) / 12) << 4);
    }
    gs.CropFrame = ReshapeCropFrame(gs.CropFrame, gs.PieceCounts, true);
}

void KnobDrag(game::Game& game, Point p) {
    PathListView& view = game.files.pathList;
    files::JumpSelection(view, files::KnobToIndex(game.files.panel.knob, p, view.PathCount));
    // A list of exactly kNameSlots takes neither this branch nor the next: its cursor is not
    // wrapped and its window is not reloaded here.
    if (view.PathCount < files::kNameSlots) files::WrapCursor(view);
    // Near the window's edges the window is centred on the selection again.
    if (view.PathCount > files::kNameSlots) {
        if (view.Cursor < 32) {
            files::LoadPathWindow(view);
            ++view.Cursor;
        } else if (view.Cursor > 224) {
            files::LoadPathWindow(view);
            --view.Cursor;
        }
    }
    game.play.gameSelect.DragAnchor = p;
}

void RandomPick(game::Game& game) {
    PathListView& view = game.files.pathList;
    // An empty list gets 0, since the remainder by a PathCount of zero is undefined.
    view.WindowBase = view.PathCount == 0 ? 0 : shared::NextRandom(game.random) % view.PathCount;
    // The names follow the pick while the button is held: a long list
    // loads the window round the new selection.
    if (view.PathCount >= files::kNameSlots) files::LoadPathWindow(view);
}

// A start with nothing to play stays in the scene, its music playing on,
// and says why where the pointer pressed it.
SceneId StartGame(game::Game& game, SceneId result) {
    GameSelectState& gs = game.play.gameSelect;
    PathListView& view = game.files.pathList;
    // Worked out from the zoom, centre and frame as they stand at the press.
    const Rect region = CropRegion(game.files.panel, gs.CropFrame);
    if (!files::ReadPathEntry(files::SelectedPathIndex(view), view.PreviewPath)) {
        gs.refusalFrames = kRefusalFrames;
        gs.refusalAt = game.input.PointerPos;
        gs.refusedEmpty = view.PathCount == 0;
        return result;
    }
    // Rows come first, from the high four bits. PieceCounts 0x25 hands over 5 rows and 8 columns.
    HandOverPuzzle(game, region, (gs.PieceCounts >> 4) + 3, (gs.PieceCounts & 0x0F) + 3, view.PreviewPath);
    audio::StopMusic(game.music, game.music.CurrentMusic.get());
    return SceneId::GameMain;
}

void DrawRefusal(game::Game& game) {
    GameSelectState& gs = game.play.gameSelect;
    const Point p = gs.refusalAt;
    if (gs.refusalFrames == 0) return;
    // Counted down before the BackBuffer is checked, so the message runs out even while nothing
    // can be drawn.
    --gs.refusalFrames;
    if (!game.display.BackBuffer) return;
    const std::string_view text = gs.refusedEmpty ? "画像が登録されていません。" : "画像が見つかりません。";
    // On two lines, so that it fits beside the start button at the edge.
    const auto columns = static_cast<uint8_t>(gs.refusedEmpty ? 7 : 6);
    gfx::DrawMessageBalloon(game.text, *game.display.BackBuffer, p.x, p.y, gfx::BalloonSize(columns, 2),
                            gfx::kBalloonAbove, text);
}

// One tick's work for the state set by a press, a button or the wheel. The result passes through
// unchanged, so a click on back survives, except that a successful start replaces it with
// GameMain.
SceneId StateWork(game::Game& game, SceneId result) {
    ListPanel& panel = game.files.panel;
    PathListView& view = game.files.pathList;
    const Point p = game.input.PointerPos;
    switch (panel.ListSubstate) {
        case kSelectStart:
            return StartGame(game, result);
        case kSelectPictureDrag:
            PictureDrag(game, p);
            break;
        case kSelectFrameDrag:
            FrameDrag(game, p);
            break;
        case kSelectZoomStep:
            panel.PreviewZoom = ZoomStep(panel.PreviewZoom, p.x);
            // The step is complete within one tick, so the state goes straight back to idle.
            panel.ListSubstate = files::kListIdle;
            break;
        case kSelectZoomDrag:
            ZoomDrag(game, p);
            break;
        case files::kListKnobDrag:
            KnobDrag(game, p);
            break;
        case files::kListStepUp:
        case files::kListStepDown:
            // The direction is read from ListSubstate, so this has to come before the state is
            // overwritten on the next line.
            files::StepSelection(view, panel.ListSubstate == files::kListStepUp ? -1 : +1);
            panel.ListSubstate = files::kListRefresh;
            break;
        case kSelectPieceCounts:
            PieceCountsFromPointer(game, p);
            break;
        case files::kListBarDrag:
            files::JumpSelection(view, files::ListBarIndex(p.x, view.PathCount));
            break;
        case files::kListRandom:
            RandomPick(game);
            break;
        default:
            break;
    }
    return result;
}

// Input comes first, then drawing, buttons and hints, and the state's work last. What a drag
// changes in StateWork is therefore seen on the screen of the next tick.
SceneId GameSelectTick(game::Game& game) {
    SceneId result = SceneId::GameSelect;
    ListPanel& panel = game.files.panel;
    PathListView& view = game.files.pathList;
    game::Input& input = game.input;
    GameSelectState& gs = game.play.gameSelect;

    files::SelectionRefresh(game);

    const uint8_t wheel = game::WheelCounter(input, game::kWheelRead);
    if (wheel != 0) {
        // The subtraction wraps in eight bits, so a counter of 255 acts as -1: from 5, a counter
        // of 1 gives 4 and one of 255 gives 6. A short list needs WrapCursor to bring the cursor
        // back among its entries.
        view.Cursor = static_cast<uint8_t>(view.Cursor - wheel);
        if (view.PathCount < files::kNameSlots) files::WrapCursor(view);
        files::RefreshPreview(game);
        // The counter is cleared at the end of the tick, so the release below is skipped now. A
        // later tick without wheel or button finds this state and ends the move through
        // ListDragEnd.
        panel.ListSubstate = files::kListWheel;
    }

    // A new press is taken from the idle state alone, so a drag in progress is not started afresh.
    if ((input.ButtonState & 1) && panel.ListSubstate == files::kListIdle) {
        PressControls(game);
    } else if (input.ButtonState == 0 && game::WheelCounter(input, game::kWheelRead) == 0) {
        ReleaseControls(game);
    }

    DrawGameSelectScreen(game, gs.SelectModeBits);
    result = GameSelectButtons(game, result);
    GameSelectHints(game, input.PointerPos, (gs.SelectModeBits & kFrameMode) != 0);
    result = StateWork(game, result);
    // Comes last, so the message lies over everything else and appears in the very tick the start
    // was refused.
    DrawRefusal(game);

    if (result != SceneId::GameSelect) {
        // Leaving the scene drops any drag, frame mode and lit arrow, so none of them is carried
        // into the next visit.
        panel.ListSubstate = files::kListRefresh;
        gs.SelectModeBits = 0;
    }
    game::WheelCounter(input, game::kWheelClear);
    return result;
}

// ---- Rebuild -------------------------------------------------------------

int GameSelectRestore(game::Game& game) {
    // Puts the surfaces back without resetting the list panel, so the selection, zoom and frame
    // stay as the player left them. The reloaded background is washed and gets the panel drawn on
    // it again.
    gfx::Display& d = game.display;
    if (scene::ReloadBackground(game, "GAMESELECT:サーフェイス①の読みこみに失敗") == 0) return 0;
    WashBackground(game);
    files::ListPanelDraw(game, *d.SceneSurface, files::kPanelGameSelect);
    d.WorkSurface.reset();
    d.WorkSurface = game.pictures.Take(d, game.files.panel.PreviewSource, MemoryPlacement::Video, game.trace);
    if (d.WorkSurface) return 1;
    // A preview picture that cannot be had is no failure: a blank surface takes its place. The
    // scene fails here just when that surface cannot be made either.
    d.WorkSurface = gfx::CreateOffscreenSurface(d, MemoryPlacement::Video);
    if (!d.WorkSurface) {
        shared::DiagnosticTrace(game.trace, "GAMESELECT:サーフェイス③の読みこみに失敗");
        return 0;
    }
    gfx::FillSurfaceRect(*d.WorkSurface, nullptr, 0);
    return 1;
}

}  // namespace

const scene::SceneRow kGameSelectScene = {
    .enter = GameSelectEnter,
    .tick = GameSelectTick,
    .restore = GameSelectRestore,
    .keys = kGameSelectKeys,
    .pictures = files::ListScenePictures,
};

}  // namespace puzzle
