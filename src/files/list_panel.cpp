/*
 * Keeps the list panel's state, draws the panel with its preview and names, and maps pointer
 * positions to list indices. SelectionRefresh opens a frame: it shows a preview that has become
 * ready and, in the substate kListRefresh, asks for the selection's picture through RefreshPreview
 * and RestorePreview. DrawListPanelBase then draws from PathListView and ListPanel, reusing the
 * cached StillPanel while nothing visible has changed. ListPanelReset has to run before a scene
 * reloads its list, because it empties the names and sets PathCount and WindowBase to 0.
 */
#include "files/list_panel.h"

#include <algorithm>
#include <cstdio>

#include "game/game.h"
#include "audio/sound.h"
#include "files/path_list.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "gfx/text.h"

namespace files {

namespace {

using platform::MemoryPlacement;

// A keyed copy of an atlas rectangle; nothing without an atlas.
void Sprite(game::Game& game, platform::Surface& target, int32_t x, int32_t y, Rect source) {
    if (game.display.AtlasSurface) target.BltFast(x, y, *game.display.AtlasSurface, &source, true);
}

void StretchSprite(game::Game& game, platform::Surface& target, Rect dst, Rect source) {
    if (game.display.AtlasSurface) target.Blt(&dst, *game.display.AtlasSurface, &source, true);
}

Rect CentredRect(Point centre, int32_t hw, int32_t hh) {
    const auto w = static_cast<uint16_t>(hw);
    const auto h = static_cast<uint16_t>(hh);
    return {centre.x - w, centre.y - h, centre.x + w, centre.y + h};
}

// Slides the rectangle back inside the 640 x 480 picture along each axis;
// bit 0 of the result: still wider than the picture, bit 1: still taller.
uint32_t ClampRegion(Rect& r) {
    // Each axis is moved at its full length: -20 to 300 becomes 0 to 320. A span that is too long
    // still sticks out afterwards, as -125 to 765 does when it becomes 0 to 890, and that is what
    // the flags report.
    if (r.left < 0) {
        r.right -= r.left;
        r.left = 0;
    } else if (r.right > gfx::kScreenWidth) {
        r.left = r.left - r.right + gfx::kScreenWidth;
        r.right = gfx::kScreenWidth;
    }
    if (r.top < 0) {
        r.bottom -= r.top;
        r.top = 0;
    } else if (r.bottom > gfx::kScreenHeight) {
        r.top = r.top - r.bottom + gfx::kScreenHeight;
        r.bottom = gfx::kScreenHeight;
    }
    uint32_t flags = 0;
    if (r.right - r.left > gfx::kScreenWidth) flags |= 1;
    if (r.bottom - r.top > gfx::kScreenHeight) flags |= 2;
    return flags;
}

gfx::SurfacePtr BlackSurface(gfx::Display& d) {
    gfx::SurfacePtr s = gfx::CreateOffscreenSurface(d, MemoryPlacement::Video);
    if (s) gfx::FillSurfaceRect(*s, nullptr, 0);
    return s;
}

}  // namespace

void ListPanelReset(game::Game& game) {
    ListPanel& panel = game.files.panel;
    panel.HoverTickArmed = 0;
    audio::LoadEffect(game.sound, audio::Slot::Effect1, "Sound/ti.wav");
    audio::LoadEffect(game.sound, audio::Slot::Effect2, "Sound/pati.wav");
    // With this zoom PreviewRegion asks for more than the whole picture, so the preview starts
    // with all of it in view and black margins around it.
    panel.PreviewZoom = 456;
    panel.PreviewCentre = {320, 240};
    game.play.gameSelect.CropFrame = {351, 64, 527, 240};
    game.play.gameSelect.PieceCounts = 0;
    PathListView& view = game.files.pathList;
    for (std::string& name : view.NameCache) name.clear();
    view.PathCount = 0;
    view.WindowBase = 0;
    // Makes the next SelectionRefresh fetch the selected entry's picture without any input.
    panel.ListSubstate = kListRefresh;
    game::WheelCounter(game.input, game::kWheelClear);
    panel.PreviewOn = 1;
    panel.previewShown = false;
    panel.pendingPreview.clear();
    panel.still.Forget();
}

namespace {

// The picture, fitted by now, becomes the preview.
bool ShowPreview(game::Game& game, const std::string& source) {
    gfx::Display& d = game.display;
    ListPanel& panel = game.files.panel;
    // PanelLook records whether a preview is shown but not which picture it is, so a new picture
    // under an equal look would leave the old one on the cached panel.
    panel.still.Forget();
    panel.pendingPreview.clear();
    panel.PreviewSource = source;
    panel.previewShown = true;
    d.WorkSurface.reset();
    d.WorkSurface = game.pictures.Take(d, source, MemoryPlacement::Video, game.trace);
    if (d.WorkSurface) return true;
    // A picture that cannot be taken is replaced by black, and that counts as shown; false means
    // that not even a black surface could be made.
    d.WorkSurface = BlackSurface(d);
    if (d.WorkSurface) return true;
    shared::DiagnosticTrace(game.trace, "RestorePreview:サーフェイス③の読みこみに失敗");
    return false;
}

// The selection's neighbours, two either side, fitted while nothing else
// waits, so that a step finds its picture ready.
void FitNeighboursAhead(game::Game& game) {
    if (game.frontEnd.LoadsWithinFrame()) return;
    const PathListView& view = game.files.pathList;
    if (view.PathCount < 2) return;
    const int64_t n = view.PathCount, at = SelectedPathIndex(view);
    std::vector<std::string> ahead;
    // The indices wrap at both ends, and adding n keeps the remainder from being negative: at
    // entry 0 of 5 the order is 1, 4, 2, 3. A list of two gives 1, 1, 0, 0, so repeats and the
    // selection itself can occur. Entries that cannot be read are left out.
    for (const int64_t step : {1, -1, 2, -2}) {
        std::string path;
        if (ReadPathEntry(static_cast<uint32_t>(((at + step) % n + n) % n), path)) ahead.push_back(path);
    }
    game.pictures.RequestAhead(ahead);
}

// A preview asked for in an earlier frame, once it is fitted.
void ShowFittedPreview(game::Game& game) {
    ListPanel& panel = game.files.panel;
    if (panel.pendingPreview.empty() || !game.pictures.Ready(panel.pendingPreview)) return;
    // A copy, not a reference: ShowPreview clears pendingPreview before it uses the path it was
    // given.
    const std::string source = panel.pendingPreview;
    ShowPreview(game, source);
}

}  // namespace

// True also when the picture has only been requested; ShowFittedPreview then puts it up in a later
// frame. False comes only from ShowPreview failing to make any surface.
bool RestorePreview(game::Game& game, const std::string& path) {
    // ListScenePictures cuts its selection to the same length, so both ask for the picture under
    // the same path.
    const std::string source = path.substr(0, scene::kMaxPath);
    // The preview keeps its picture until the new one is fitted; a newer
    // request replaces this one.
    if (!game.pictures.Ready(source)) {
        game.files.panel.pendingPreview = source;
        game.pictures.Request(source, gfx::LoadPriority::Preview);
        // The neighbours are asked for after the selection's own request.
        FitNeighboursAhead(game);
        return true;
    }
    const bool shown = ShowPreview(game, source);
    FitNeighboursAhead(game);
    return shown;
}

void HoldOutgoingScreen(game::Game& game) {
    gfx::Display& d = game.display;
    if (d.BackBuffer && d.WorkSurface) d.WorkSurface->BltFast(0, 0, *d.BackBuffer, nullptr, false);
    // WorkSurface now holds a screen instead of a preview. With the flag down, ListPanelDraw
    // leaves the preview area black until ShowPreview has filled the surface again.
    game.files.panel.previewShown = false;
}

bool ReloadPathList(game::Game& game) {
    std::string selection;
    const bool opened = ReloadPathList(game.files.pathList, selection, &game.trace);
    // Without a selection the present preview and any pending request stay untouched.
    if (!selection.empty()) RestorePreview(game, selection);
    return opened;
}

void PickBackground(game::Game& game, uint32_t pathCount) {
    // An empty list takes index 0 instead of a remainder by zero, and ReadPathEntry then settles
    // whether there is a path.
    const uint32_t index = pathCount == 0 ? 0 : shared::NextRandom(game.random) % pathCount;
    game.scenes.backgroundPick.found = ReadPathEntry(index, game.scenes.BackgroundPath);
    game.scenes.backgroundPick.picked = true;
}

void BackgroundPictures(game::Game& game, std::vector<std::string>& paths) {
    // The pick is kept in backgroundPick, so the path listed here is the one RndFile_LoadImage
    // uses when it runs next.
    PickBackground(game, game.files.pathList.PathCount);
    if (game.scenes.backgroundPick.found) paths.push_back(game.scenes.BackgroundPath);
}

void ListScenePictures(game::Game& game, std::vector<std::string>& paths) {
    // The entry's reload of the list, on a copy: the selection whose
    // preview the first frame shows, and the count the pick draws from.
    PathListView view = game.files.pathList;
    // Clears the copy as ListPanelReset clears the list itself, so that the reload starts from the
    // same state. The scene's own list is not changed, but the pick made below is stored in the
    // game.
    for (std::string& name : view.NameCache) name.clear();
    view.PathCount = 0;
    view.WindowBase = 0;
    std::string selection;
    ReloadPathList(view, selection);
    if (!selection.empty()) paths.push_back(selection.substr(0, scene::kMaxPath));
    PickBackground(game, view.PathCount);
    if (game.scenes.backgroundPick.found) paths.push_back(game.scenes.BackgroundPath);
}

platform::SurfacePtr RndFile_LoadImage(game::Game& game) {
    scene::BackgroundPick& pick = game.scenes.backgroundPick;
    if (!pick.picked) PickBackground(game, game.files.pathList.PathCount);
    const bool found = pick.found;
    // A pick serves one load. Clearing it makes a later call without a prepared pick draw a new
    // one; found is copied first because the reset wipes it.
    pick = {};
    if (found) {
        gfx::SurfacePtr picture =
            game.pictures.Take(game.display, game.scenes.BackgroundPath, MemoryPlacement::Video, game.trace);
        if (picture) return picture;
    }
    gfx::SurfacePtr black = BlackSurface(game.display);
    if (!black) shared::DiagnosticTrace(game.trace, "RndFile_LoadImage:サーフェイスの読みこみに失敗");
    return black;
}

void PreviewRegion(const ListPanel& panel, Rect& src, Rect& dst) {
    dst = kPreviewArea;
    // Each zoom step above 367 adds 1/32 of 320 x 240: 399 gives a factor of 1 and that size, 431
    // a factor of 2 and exactly the 640 x 480 picture. Beyond 431 the region outgrows the picture,
    // and the two branches below shrink the target instead.
    const float z = static_cast<float>(panel.PreviewZoom - 367) * 0.03125f;
    const auto hh = static_cast<int32_t>(z * 120.0f);
    const auto hw = static_cast<int32_t>(z * 160.0f);
    src = CentredRect(panel.PreviewCentre, hw, hh);
    const uint32_t flags = ClampRegion(src);
    if (flags & 1) {
        const double w = src.Width();
        // Half the excess, scaled to the preview's width, becomes a black margin on each side. At
        // zoom 456 the region is 890 wide, so (890 - 640) * 0.5 * 325 / 890 gives 45 pixels left
        // and right.
        const auto d = static_cast<int32_t>((w - 640.0) * 0.5 * (325.0 / w));
        dst.left += d;
        dst.right -= d;
        src.left = 0;
        src.right = gfx::kScreenWidth;
    }
    if (flags & 2) {
        const double h = src.Height();
        // The same for the height: at zoom 456 the region is 666 high, and 93 * 229 / 666 leaves
        // 31 pixels above and below.
        const auto d = static_cast<int32_t>((h - 480.0) * 0.5 * (229.0 / h));
        dst.top += d;
        dst.bottom -= d;
        src.top = 0;
        src.bottom = gfx::kScreenHeight;
    }
}

void ListPanelDraw(game::Game& game, platform::Surface& target, int mode) {
    // The black fill remains visible as the margins PreviewRegion leaves, and as the whole preview
    // while it is off or not shown. The frame sprites come later, so they cover the picture's
    // edge.
    gfx::FillSurfaceRect(target, &kPreviewArea, 0);
    const ListPanel& panel = game.files.panel;
    if (panel.PreviewOn && panel.previewShown && game.display.WorkSurface) {
        Rect src, dst;
        PreviewRegion(panel, src, dst);
        target.Blt(&dst, *game.display.WorkSurface, &src, false);
    }
    Sprite(game, target, 32, 144, {0, 288, 224, 352});
    Sprite(game, target, 256, 27, {224, 160, 608, 416});
    Sprite(game, target, 44, 134, {0, 256, 96, 288});
    if (mode == kPanelGameSelect) {
        Sprite(game, target, 368, 290, {0, 288, 224, 304});
        Sprite(game, target, 368, 306, {0, 336, 224, 352});
        Sprite(game, target, 288, 290, {128, 32, 160, 64});
        Sprite(game, target, 300, 7, {128, 352, 224, 384});
        Sprite(game, target, 396, 7, {140, 352, 210, 384});
        Sprite(game, target, 601, 70, {160, 384, 192, 480});
        Sprite(game, target, 601, 166, {160, 396, 192, 466});
        // Two counts share the byte: the low four bits are marks along the top, the high four
        // marks down the right side. 0x34 draws four from x 312 and three from y 82, each 12
        // pixels apart.
        const uint8_t counts = game.play.gameSelect.PieceCounts;
        for (int i = 0; i < (counts & 0x0F); ++i) Sprite(game, target, 312 + 12 * i, 7, {128, 352, 138, 384});
        for (int i = 0; i < (counts >> 4); ++i) Sprite(game, target, 601, 82 + 12 * i, {160, 384, 192, 394});
    }
    Sprite(game, target, 328, 290, {128, 32, 160, 64});
    Sprite(game, target, 238, 120, {192, 32, 224, 64});
    Sprite(game, target, 238, 202, {160, 32, 192, 64});
    Sprite(game, target, 48, 192, {0, 224, 192, 256});

    const PathListView& view = game.files.pathList;
    // Drawn after the bar, so the thumb lies on it.
    Sprite(game, target, ListBarThumbX(view), 192, {0, 208, 16, 224});

    // The frame's border: a 64 x 64 sprite in each corner, and between them thin strips stretched
    // along the edges.
    Sprite(game, target, 576, 416, {0, 352, 64, 416});
    StretchSprite(game, target, {64, 475, 576, 480}, {128, 443, 159, 448});
    Sprite(game, target, 0, 416, {64, 352, 128, 416});
    StretchSprite(game, target, {0, 64, 4, 416}, {128, 448, 132, 480});
    Sprite(game, target, 0, 0, {64, 416, 128, 480});
    StretchSprite(game, target, {64, 0, 576, 4}, {128, 438, 159, 442});
    Sprite(game, target, 576, 0, {0, 416, 64, 480});
    StretchSprite(game, target, {636, 64, 640, 416}, {128, 448, 135, 480});
}

// Pairs name slots with text heights, going outwards from the selection at y 168. PathNameRows
// serves both DrawPathNames and LookOf, so the cached look is compared by the same rows that are
// drawn.
std::vector<NameRow> PathNameRows(const PathListView& view) {
    std::vector<NameRow> rows;
    const int32_t n = view.PathCount < kNameSlots ? static_cast<int32_t>(view.PathCount) : kNameSlots;
    // Returns before the remainders below, which would divide by zero.
    if (n == 0) return rows;
    // A short list's window is the whole list in order, so the rows centre
    // on the selection itself; that keeps them on it while a random pick
    // moves WindowBase before the pick is folded into Cursor.
    const int32_t cursor = n < static_cast<int32_t>(kNameSlots) ? static_cast<int32_t>(SelectedPathIndex(view)) % n
                                                                 : view.Cursor;
    rows.push_back({static_cast<uint32_t>(cursor), 168});
    // Below the selection the rows run from 202 to 457; above it they start at 134 and end with
    // the ninth at -2, since a tenth at -19 would miss the limit. A short list stops only after
    // adding its rows: with 3 names the offsets 1, -1, 2 and -2 are all added, so names repeat.
    for (int32_t i = 1; i <= 16; ++i) {
        rows.push_back({static_cast<uint32_t>((cursor + i) % n), 202 + 17 * (i - 1)});
        if (134 - 17 * (i - 1) >= -18) rows.push_back({static_cast<uint32_t>(((cursor - i) % n + n) % n), 134 - 17 * (i - 1)});
        // A short list goes round once and stops.
        if (n < 17 && i > n / 2) break;
    }
    return rows;
}

void DrawPathNames(game::Game& game, platform::Surface& target) {
    const PathListView& view = game.files.pathList;
    const std::vector<NameRow> rows = PathNameRows(view);
    if (rows.empty()) return;
    platform::TextContext dc(game.text.engine, target);
    if (!dc) return;
    dc.SelectFont(game.text.GameFont.get());
    dc.SetTextColor(0xFFFFFF);
    dc.SetBkMode(platform::BkMode::Transparent);
    for (const NameRow& row : rows) {
        const std::string& name = view.NameCache[row.slot];
        if (!name.empty()) dc.TextOut(64, row.y, name);
    }
}

namespace {

// The phase runs 1 to 33 and back to 0, one step a frame; the new phase's
// step count is what the connector shows.
uint8_t StepConnector(uint8_t& phase) {
    // Bit 7 holds the direction and the low seven bits the step. From 0x20 the step reaches 33 and
    // the direction turns, giving 0xA1; from 0x81 it reaches 0 and turns back, giving 0x00.
    uint8_t p = phase & 0x7F;
    const bool down = (phase & 0x80) != 0;
    p = static_cast<uint8_t>(down ? p - 1 : p + 1) & 0x7F;
    uint8_t direction = phase & 0x80;
    if (p == 0 || p > 32) direction ^= 0x80;
    phase = static_cast<uint8_t>(direction | p);
    return p;
}

// Every pixel the connector may draw at that step.
Rect ConnectorArea(uint8_t p) { return {std::min(245, 277 - p), 170, std::max(277, 245 + p), 185}; }

PanelLook LookOf(const game::Game& game, int mode) {
    const PathListView& view = game.files.pathList;
    const ListPanel& panel = game.files.panel;
    PanelLook look;
    look.mode = mode;
    // Names are recorded by height and text, not by slot, so a window that moved but shows the
    // same rows needs no new drawing. Empty names are left out, as DrawPathNames leaves them out.
    for (const NameRow& row : PathNameRows(view))
        if (!view.NameCache[row.slot].empty()) look.names.emplace_back(row.y, view.NameCache[row.slot]);
    look.previewOn = panel.PreviewOn;
    look.previewShown = panel.previewShown;
    look.zoom = panel.PreviewZoom;
    look.centre = panel.PreviewCentre;
    // Taken as 0 in the other mode, which draws no marks, so a change in the counts does not cost
    // a redraw there.
    look.pieceCounts = mode == kPanelGameSelect ? game.play.gameSelect.PieceCounts : 0;
    look.thumbX = ListBarThumbX(view);
    return look;
}

// An absent surface is no obstacle, since the drawing code skips it; only one that exists and is
// lost rules out the cached panel.
bool Usable(const gfx::SurfacePtr& s) { return !s || !s->IsLost(); }

// The still panel for this frame's look, drawn afresh when it changed.
// False when it cannot stand in for drawing the panel in full: a lost
// surface, whose copies would fail differently every frame, an atlas
// without its key, or no memory for the pictures.
bool StillPanelReady(game::Game& game, int mode) {
    gfx::Display& d = game.display;
    if (!d.SceneSurface || !Usable(d.SceneSurface) || !Usable(d.WorkSurface) || !Usable(d.AtlasSurface)) return false;
    if (d.AtlasSurface && !d.AtlasSurface->ColorKey()) return false;
    StillPanel& still = game.files.panel.still;
    PanelLook look = LookOf(game, mode);
    if (still.drawn && look == still.look) return true;
    // Lowered before any drawing, so a failure on the way leaves the cache invalid instead of half
    // drawn under the old look.
    still.drawn = false;
    const platform::PixelFormat format = d.SceneSurface->Format();
    for (gfx::SurfacePtr* s : {&still.composed, &still.panelAlone}) {
        // The scratch surfaces are kept from redraw to redraw and made again only when they are
        // absent or the scene surface's pixel format has changed.
        if (!*s || (*s)->Format() != format) *s = gfx::CreateScratchSurface(d, gfx::kScreenWidth, gfx::kScreenHeight);
        if (!*s || (*s)->Format() != format) return false;
    }
    platform::Surface& composed = *still.composed;
    if (composed.BltFast(0, 0, *d.SceneSurface, nullptr, false) != platform::Result::Ok) return false;
    // Names first and panel over them, the order in which DrawListPanelBase draws without the
    // cache; both ways have to give the same picture.
    DrawPathNames(game, composed);
    ListPanelDraw(game, composed, mode);
    // Keyed copies never write the key, so the key colour left over marks
    // exactly the pixels the panel leaves alone, outside the preview area
    // (which it fills whole, and which is copied from the composition).
    const uint32_t key = d.AtlasSurface ? *d.AtlasSurface->ColorKey() : 0;
    still.panelAlone->ColorFill(nullptr, key);
    still.panelAlone->SetColorKey(key);
    ListPanelDraw(game, *still.panelAlone, mode);
    still.look = std::move(look);
    still.drawn = true;
    return true;
}

}  // namespace

// The middle piece stays in place while two pieces grow out from under the opposite ends. At p =
// 10 one covers x 267 to 277 and the other 245 to 255; at p = 33 they reach 244 and 278.
// ConnectorArea has to follow any change to these positions.
void DrawConnector(game::Game& game, platform::Surface& back, uint8_t p) {
    Sprite(game, back, 245, 170, {192, 448, 223, 463});
    Sprite(game, back, 277 - p, 170, {192, 384, 192 + p, 399});
    Sprite(game, back, 245, 170, {192, 416, 192 + p, 430});
}

void DrawListPanelBase(game::Game& game, int mode, uint8_t& phase) {
    gfx::Display& d = game.display;
    if (!d.BackBuffer) return;
    platform::Surface& back = *d.BackBuffer;
    // Stepped before the choice between the cached and the full drawing, so the animation keeps
    // its pace when the two alternate.
    const uint8_t p = StepConnector(phase);
    if (!back.IsLost() && StillPanelReady(game, mode)) {
        // The names and the connector lie under the panel: the connector's
        // pixels get the panel back over them.
        const StillPanel& still = game.files.panel.still;
        back.BltFast(0, 0, *still.composed, nullptr, false);
        DrawConnector(game, back, p);
        const Rect area = ConnectorArea(p);
        // The keyed copy skips the pixels the panel does not draw, so the connector stays visible
        // there and is covered elsewhere.
        back.BltFast(area.left, area.top, *still.panelAlone, &area, true);
        // A preview pixel that happens to have the key colour would be skipped by the keyed copy,
        // so this part comes unkeyed from the composition. Only x is intersected, which holds as
        // long as rows 170 to 185 lie within the preview's height.
        const Rect inPreview{std::max(area.left, kPreviewArea.left), area.top, std::min(area.right, kPreviewArea.right),
                             area.bottom};
        if (inPreview.left < inPreview.right)
            back.BltFast(inPreview.left, inPreview.top, *still.composed, &inPreview, false);
        return;
    }
    // The full drawing keeps the order the cache imitates: background, names, connector, and the
    // panel on top.
    if (d.SceneSurface) back.BltFast(0, 0, *d.SceneSurface, nullptr, false);
    DrawPathNames(game, back);
    DrawConnector(game, back, p);
    ListPanelDraw(game, back, mode);
}

void DrawSelectionNumber(game::Game& game) {
    gfx::Display& d = game.display;
    if (!d.BackBuffer) return;
    platform::TextContext dc(game.text.engine, *d.BackBuffer);
    if (!dc) return;
    char number[16];
    // Shows the index itself, which counts from 0. The right alignment keeps the last digit at x
    // 124 however long the number is.
    std::snprintf(number, sizeof number, "%9d", static_cast<int>(SelectedPathIndex(game.files.pathList)));
    dc.SetTextColor(0xFFFFFF);
    dc.SetBkColor(0x000000);
    dc.SetBkMode(platform::BkMode::Opaque);
    dc.SetTextAlign(platform::TextAlign::Right);
    dc.TextOut(124, 138, number);
}

void DrawListPanelFrame(game::Game& game, uint32_t arrows, uint8_t& phase) {
    gfx::Display& d = game.display;
    if (!d.BackBuffer) return;
    platform::Surface& back = *d.BackBuffer;
    DrawListPanelBase(game, kPanelFileList, phase);
    // Stored as well as drawn: the next frame's press test and KnobToIndex both start from this
    // position.
    game.files.panel.knob = KnobPosition(game.files.pathList);
    Sprite(game, back, game.files.panel.knob.x, game.files.panel.knob.y, {64, 64, 96, 96});
    DrawSelectionNumber(game);
    // The pressed arrows, and the preview button's off picture below, go exactly over the sprites
    // ListPanelDraw has put at the same places.
    if (arrows & kUpHeld) Sprite(game, back, 238, 120, {192, 64, 224, 96});
    if (arrows & kDownHeld) Sprite(game, back, 238, 202, {160, 64, 192, 96});
    if (game.files.panel.PreviewOn == 0) Sprite(game, back, 328, 290, {96, 32, 128, 64});
}

Point KnobPosition(const PathListView& view) {
    if (view.PathCount == 0) return {256, 16};
    const int64_t m = SelectedPathIndex(view);
    const int64_t q = view.PathCount / 4;
    Point p{256, 16};
    // With fewer than four entries a quarter has no length; the knob stays in the top left corner
    // and the divisions below are not reached.
    if (q == 0) return p;
    // The knob goes clockwise round the frame, one side for each quarter of the list. With 100
    // entries a quarter is 25: entry 10 stands on the top edge at x 390, and entry 30 on the right
    // edge at y 64.
    if (m < q) {
        p = {static_cast<int32_t>(256 + m * 336 / q), 16};
    } else if (m < 2 * q) {
        p = {592, static_cast<int32_t>(16 + (m - q) * 240 / q)};
    } else if (m < 3 * q) {
        p = {static_cast<int32_t>(592 - (m - 2 * q) * 336 / q), 256};
    } else {
        p = {256, static_cast<int32_t>(256 - (m - 3 * q) * 240 / q)};
    }
    // When the count is not a multiple of four, the last entries run past the final corner: entry
    // 6 of 7 comes out at y -464 and is held at 16.
    p.x = std::clamp(p.x, 256, 592);
    p.y = std::clamp(p.y, 16, 256);
    return p;
}

// Turns the pointer into a distance h along the frame and scales it to the list. The side the knob
// is on decides which coordinate counts: with the knob at (390, 16) and the pointer at x 424, h is
// 168, and 168 * 100 / 1158 gives entry 14.
uint32_t KnobToIndex(Point knob, Point pointer, uint32_t pathCount) {
    int32_t kx = knob.x, ky = knob.y;
    const int32_t px = pointer.x, py = pointer.y;
    // A pointer beyond the end of the top or bottom edge puts the knob in that corner, so the
    // vertical side can take over below.
    if (ky == 16 || ky == 256) {
        if (px < 256) kx = 256;
        if (px > 592) kx = 592;
    }
    int64_t h = 0;
    bool found = false;
    bool fromSecondTest = false;
    if (kx == 256 || kx == 592) {
        if (py < 16) {
            ky = 16;
            h = px - 256;
            found = true;
        } else if (py > 256) {
            // A knob on the right edge still uses the pointer's y here: at (500, 300) h is 620,
            // entry 53 of 100. KnobPosition places that entry on the bottom edge, so once it is
            // selected the next frame follows the pointer's x.
            ky = 256;
            fromSecondTest = true;
        }
    }
    if (!found) {
        if (!fromSecondTest && ky == 16) {
            h = px - 256;
        } else if (kx == 592) {
            h = py + 320;
        } else if (ky == 256) {
            h = 1184 - px;
        } else if (kx == 256) {
            h = 1184 - py;
        }
    }
    // Left of the top edge's start the distance goes on from the far end: x 246 gives -10, then
    // 1148, which is entry 99 of 100.
    if (h < 0) h += 1158;
    // A pointer far outside the frame would map past either end of the list.
    if (h < 0 || pathCount == 0) return 0;
    const auto index = static_cast<uint64_t>(h) * pathCount / 1158;
    // Distances can exceed 1158: y 16 on the left edge gives 1168, which is held at the last
    // entry.
    return index >= pathCount ? pathCount - 1 : static_cast<uint32_t>(index);
}

int32_t ListBarThumbX(const PathListView& view) {
    if (view.PathCount == 0) return 52;
    // Divides by the full count, so the thumb stays short of the 176 pixel range's end: entry 99
    // of 100 stands at 226, not at 228.
    return static_cast<int32_t>(static_cast<double>(SelectedPathIndex(view)) / view.PathCount * 176.0) + 52;
}

uint32_t ListBarIndex(int32_t px, uint32_t pathCount) {
    if (pathCount == 0 || px <= 48) return 0;
    if (px >= 224) return pathCount - 1;
    // Here the range is spread over pathCount - 1, so the last entry is reached at the right end:
    // x 136 in a list of 100 gives 49.
    return static_cast<uint32_t>((px - 48) / 176.0 * (pathCount - 1));
}

void RefreshPreview(game::Game& game) {
    if (!game.files.panel.PreviewOn) return;
    PathListView& view = game.files.pathList;
    ReadPathEntry(SelectedPathIndex(view), view.PreviewPath);
    RestorePreview(game, view.PreviewPath);
}

void TogglePreview(game::Game& game) {
    ListPanel& panel = game.files.panel;
    panel.PreviewOn = panel.PreviewOn ? 0 : 1;
    // Does nothing when the preview was just switched off; when switched on, it fetches the entry
    // selected in the meantime.
    RefreshPreview(game);
}

void SelectionRefresh(game::Game& game) {
    // Comes before the substate test, so a picture that was waited for also appears during a drag.
    ShowFittedPreview(game);
    if (game.files.panel.ListSubstate != kListRefresh) return;
    if (game.files.pathList.PathCount < kNameSlots) WrapCursor(game.files.pathList);
    RefreshPreview(game);
    game.files.panel.ListSubstate = kListIdle;
}

void ListDragEnd(game::Game& game) {
    PathListView& view = game.files.pathList;
    if (view.PathCount < kNameSlots) WrapCursor(view);
    RefreshPreview(game);
    // SubstateAction does not call LoadPathWindow while a drag runs, so a long list has its window
    // loaded here, for the place where the drag ended.
    if (view.PathCount >= kNameSlots) LoadPathWindow(view);
    game.files.panel.ListSubstate = kListIdle;
}

}  // namespace files
