// FILELIST: its own state is FileListState (game/files_state.h); the list view
// and the panel state belong to the path list and the list panel.
#include "files/file_list.h"

#include <algorithm>

#include "files/list_panel.h"
#include "files/path_list.h"
#include "game/game.h"
#include "gfx/balloon.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "gfx/text.h"
#include "scene/menu_look.h"
#include "scene/restore.h"

namespace files {

using shared::SceneId;

namespace {

constexpr Rect kDropArea{288, 320, 608, 416};
constexpr Rect kDeleteButton{288, 432, 352, 464};
constexpr Rect kClearAllButton{384, 432, 470, 464};
constexpr Rect kBackButton{544, 432, 608, 464};
constexpr Rect kListWash{24, 0, 240, 480};

// Sixteen entries at a time, as sixteen steps of the wheel.
game::Gesture PageUp(const game::Game&) { return {game::Gesture::Kind::Wheel, {}, {}, 16}; }
// Negative, because FileListTick subtracts the wheel count from Cursor: -16, held as 240 in a
// uint8_t, takes Cursor from 10 to 26.
game::Gesture PageDown(const game::Game&) { return {game::Gesture::Kind::Wheel, {}, {}, -16}; }

// The entries with .at name the centre of a button's rectangle, the same one that the pointer
// tests below use, so moving a button moves its key along with it.
constexpr game::KeyBinding kFileListKeys[] = {
    {.key = "Up", .at = game::Centre(kUpButton), .repeats = true},
    {.key = "Down", .at = game::Centre(kDownButton), .repeats = true},
    {.key = "Page_Up", .gesture = PageUp, .repeats = true},
    {.key = "Page_Down", .gesture = PageDown, .repeats = true},
    {.key = "Delete", .at = game::Centre(kDeleteButton)},
    {.key = "P", .at = game::Centre(kPreviewButton)},
    {.key = "BackSpace", .at = game::Centre(kBackButton)},
};

// The dwell hints wait for half a second of stillness and vanish after
// about four.
constexpr uint8_t kDwellShown = 30;
// HintDwell stops at this value instead of wrapping to 0, so a hint that has vanished stays away
// until the pointer moves or a button is pressed.
constexpr uint8_t kDwellMax = 255;

bool Inside(Point p, const Rect& r) { return shared::PointInRect(p, r) != 0; }

// The knob's position is its top left corner, last set by DrawListPanelFrame, so a press is tested
// against the knob as drawn in the frame before.
Rect KnobRect(const ListPanel& panel) { return {panel.knob.x, panel.knob.y, panel.knob.x + 32, panel.knob.y + 32}; }

void WashListSide(game::Game& game) {
    if (game.display.SceneSurface) gfx::BlendRect(*game.display.SceneSurface, &kListWash, 0xFF0000, 128, game.trace);
}

// Entry: the panel reset, the list, the background with its blue wash, the
// panel drawn into it, and dropping switched on.
int FileListEnter(game::Game& game) {
    gfx::Display& d = game.display;
    ListPanelReset(game);
    if (!ReloadPathList(game) && d.WorkSurface) gfx::FillSurfaceRect(*d.WorkSurface, nullptr, 0);
    // Comes after the list is reloaded: when no background has been picked yet, the pick draws
    // from PathCount, which ListPanelReset has just set to 0.
    d.SceneSurface = RndFile_LoadImage(game);
    if (!d.SceneSurface) return 0;
    WashListSide(game);
    game.frontEnd.AcceptDrops(true);
    // The panel in the background shows a black preview; the first frame's
    // refresh brings the selected picture.
    if (d.WorkSurface) gfx::FillSurfaceRect(*d.WorkSurface, nullptr, 0);
    ListPanelDraw(game, *d.SceneSurface, kPanelFileList);
    // Stays behind the panel drawing, since it overwrites WorkSurface with the back buffer's
    // picture and marks the preview as not shown.
    HoldOutgoingScreen(game);
    return 1;
}

void Tick(game::Game& game) { audio::PlaySoundEffect(game.sound, game.shell.options, audio::Slot::Effect1); }

// A press starts at most one control; a release ends any drag.
void PressOrRelease(game::Game& game, FileListState& st) {
    ListPanel& panel = game.files.panel;
    const Point p = game.input.PointerPos;
    const uint16_t buttons = game.input.ButtonState;
    if ((buttons & 0x0001) != 0 && panel.ListSubstate == kListIdle) {
        // The knob is tested before the bar and the arrows and returns at once, so it wins
        // wherever its rectangle overlaps one of theirs.
        if (Inside(p, KnobRect(panel))) {
            Tick(game);
            panel.ListSubstate = kListKnobDrag;
            return;
        }
        if (Inside(p, kListBar)) {
            Tick(game);
            panel.ListSubstate = kListBarDrag;
            return;
        }
        // A step passes through kListRefresh and is back at kListIdle by the time of the next
        // frame's call, so a button bit still set then starts another step.
        if (Inside(p, kUpButton)) {
            Tick(game);
            panel.ListSubstate = kListStepUp;
            st.PressedArrows |= kUpHeld;
        }
        if (Inside(p, kDownButton)) {
            Tick(game);
            panel.ListSubstate = kListStepDown;
            st.PressedArrows |= kDownHeld;
        }
        // An arrow taken above has left the idle substate; returning here keeps the same press
        // from reaching the preview or delete button too.
        if (panel.ListSubstate != kListIdle) return;
        if (Inside(p, kPreviewButton)) {
            Tick(game);
            TogglePreview(game);
        }
        if (Inside(p, kDeleteButton)) {
            Tick(game);
            panel.ListSubstate = kListDelete;
        }
        return;
    }
    if (buttons == 0 && game::WheelCounter(game.input, game::kWheelRead) == 0) {
        const uint8_t s = panel.ListSubstate;
        // SubstateAction moves the selection during a drag without asking for its picture, so the
        // preview is fetched here, once, for the entry the drag ended on.
        if (s == kListKnobDrag || s == kListWheel || s == kListBarDrag) ListDragEnd(game);
        panel.ListSubstate = kListIdle;
        st.PressedArrows &= 1;
    }
}

// With nothing registered, the black preview says how to register a
// picture: by a drop, or by the menu's item, which full screen, having no
// menu bar, reaches through the right button's menu.
void DrawEmptyListInstruction(game::Game& game) {
    if (game.files.pathList.PathCount != 0 || !game.display.BackBuffer) return;
    platform::TextContext dc(game.text.engine, *game.display.BackBuffer);
    if (!dc) return;
    dc.SelectFont(game.text.GameFont.get());
    dc.SetTextColor(0xFFFFFF);
    dc.SetBkMode(platform::BkMode::Transparent);
    const bool fullScreen = game.shell.DisplayMode == gfx::kFullScreen;
    const std::string_view lines[2] = {"ここに画像をドロップ",
                                       fullScreen ? "右クリック → 画像の登録…" : "または メニュー → 画像の登録…"};
    const int32_t middle = (kPreviewArea.left + kPreviewArea.right) / 2;
    const int32_t pitch = dc.TextExtent(lines[0]).height;
    // Centres two lines with a gap of 8 on the middle of the preview: at a pitch of 16 the first
    // starts 20 above it and the second 4 below.
    int32_t y = (kPreviewArea.top + kPreviewArea.bottom) / 2 - pitch - 4;
    for (std::string_view line : lines) {
        dc.TextOut(middle - dc.TextExtent(line).width / 2, y, line);
        y += pitch + 8;
    }
}

// The caller states the balloon's size in full-width characters and lines, and the text is not
// measured here: the drop hint has 15 characters and passes 15 by 1. A reworded hint needs its
// numbers changed with it.
void DrawHint(game::Game& game, Point p, std::string_view text, uint8_t columns, uint8_t lines, uint8_t side) {
    if (!game.display.BackBuffer) return;
    gfx::DrawMessageBalloon(game.text, *game.display.BackBuffer, p.x, p.y, gfx::BalloonSize(columns, lines), side,
                            text);
}

void FileListHints(game::Game& game, FileListState& st, Point p) {
    if (p == st.dwellPointer) {
        if (st.HintDwell != kDwellMax) ++st.HintDwell;
    } else {
        st.HintDwell = 0;
    }
    // A held button restarts the wait, so no dwell hint shows during a drag even if the pointer
    // rests.
    if (game.input.ButtonState != 0) st.HintDwell = 0;
    st.dwellPointer = p;

    // Drawn before the dwell test, so this hint appears as soon as the pointer enters the drop
    // area and does not vanish with time.
    if (Inside(p, kDropArea)) DrawHint(game, p, "ドロップで画像を登録できます。", 15, 1, gfx::kBalloonAbove);
    if (st.HintDwell <= kDwellShown || st.HintDwell >= kDwellMax) return;

    const ListPanel& panel = game.files.panel;
    if (Inside(p, KnobRect(panel))) {
        // The full-width space fills the first ten characters of the text, which leaves the other
        // ten for the second line.
        DrawHint(game, p, "ドラッグでリストを　スクロールできます。", 10, 2, gfx::kBalloonAbove);
    } else if (Inside(p, kPreviewArea)) {
        const PathListView& view = game.files.pathList;
        const std::string& name = view.NameCache[view.Cursor];
        // Half the display width, rounded up so the last character fits.
        const size_t columns = (gfx::DisplayWidth(name) + 1) / 2;
        // The cap keeps the width of a very long name from wrapping in the uint8_t: 300 columns
        // would become 44.
        if (!name.empty()) DrawHint(game, p, name, static_cast<uint8_t>(std::min<size_t>(columns, 255)), 1,
                                    gfx::kBalloonAbove);
    } else if (Inside(p, kUpButton)) {
        DrawHint(game, p, "上にスクロールします。", 7, 2, gfx::kBalloonAbove);
    } else if (Inside(p, kDownButton)) {
        DrawHint(game, p, "下にスクロールします。", 7, 2, gfx::kBalloonBelow);
    }
    if (Inside(p, kListBar)) DrawHint(game, p, "ドラッグで全体から画像を選びます。", 12, 2, gfx::kBalloonRight);
    if (Inside(p, kClearAllButton)) DrawHint(game, p, "登録ファイルを　　全て削除します。", 9, 2, gfx::kBalloonAbove);
    if (Inside(p, kDeleteButton)) DrawHint(game, p, "登録ファイルを削除します。", 7, 2, gfx::kBalloonAbove);
    if (Inside(p, kNumberBox)) DrawHint(game, p, "現在のファイル番地を示します。", 10, 2, gfx::kBalloonRight);
    if (Inside(p, kPreviewButton)) {
        DrawHint(game, p, "プレビューの表示の　切り替えをします。", 10, 2, gfx::kBalloonRight);
    }
    if (Inside(p, kBackButton)) DrawHint(game, p, "セレクト画面に戻ります。", 7, 2, gfx::kBalloonRight);
}

// Steps and deletions run after the frame is drawn, so they show in the
// next frame and their preview one frame later.
void SubstateAction(game::Game& game) {
    ListPanel& panel = game.files.panel;
    PathListView& view = game.files.pathList;
    const Point p = game.input.PointerPos;
    switch (panel.ListSubstate) {
    // The two drags keep their substate and so run in every frame until the release; steps and
    // deletion move on to kListRefresh and run once.
    case kListKnobDrag:
        JumpSelection(view, KnobToIndex(panel.knob, p, view.PathCount));
        if (view.PathCount < kNameSlots) WrapCursor(view);
        break;
    case kListStepUp:
        StepSelection(view, -1);
        panel.ListSubstate = kListRefresh;
        break;
    case kListStepDown:
        StepSelection(view, +1);
        panel.ListSubstate = kListRefresh;
        break;
    case kListBarDrag: JumpSelection(view, ListBarIndex(p.x, view.PathCount)); break;
    case kListDelete:
        DeletePathEntry(view, SelectedPathIndex(view), game.trace);
        // A list longer than the name slots gets only its window loaded again. One that fits them
        // is reloaded whole, which also asks for the preview of the selection it returns.
        if (view.PathCount > kNameSlots) {
            LoadPathWindow(view);
        } else {
            ReloadPathList(game);
        }
        panel.ListSubstate = kListRefresh;
        break;
    default: break;
    }
}

SceneId FileListTick(game::Game& game) {
    FileListState& st = game.files.fileList;
    ListPanel& panel = game.files.panel;
    PathListView& view = game.files.pathList;
    const Point p = game.input.PointerPos;
    SceneId result = SceneId::FileList;

    // Runs before the input is read, so a refresh left by the last frame is finished and the
    // substate is idle again when PressOrRelease looks for a press.
    SelectionRefresh(game);

    // The count is signed but kept in eight bits, and the subtraction below wraps on purpose: from
    // Cursor 3, one notch down reads as 255 and gives 4.
    const uint8_t wheel = game::WheelCounter(game.input, game::kWheelRead);
    if (wheel != 0) {
        // A notch towards the player counts -1 and moves down the list.
        view.Cursor = static_cast<uint8_t>(view.Cursor - wheel);
        if (view.PathCount < kNameSlots) WrapCursor(view);
        RefreshPreview(game);
        // Cleared once applied; otherwise the same notches would move the cursor again in the next
        // frame.
        game::WheelCounter(game.input, game::kWheelClear);
    }

    PressOrRelease(game, st);
    DrawListPanelFrame(game, st.PressedArrows, st.connectorPhase);
    DrawEmptyListInstruction(game);

    const bool clicked = scene::Clicked(game);
    bool hovered = false;
    if (Inside(p, kBackButton)) {
        scene::HoverTick(game);
        scene::DrawMenuHighlight(game, 512, 432);
        hovered = true;
        if (clicked) {
            // Replaces the tick in slot 1 with the leaving sound; ListPanelReset loads the tick
            // again when a list scene is next entered.
            audio::LoadAndPlay(game.sound, game.shell.options, audio::Slot::Effect1, "Sound/osha.wav");
            // Only noted here: the rest of the frame is still drawn, and the clean-up at the end
            // of the function depends on this value.
            result = SceneId::Select;
        }
    }
    // Highlight only. Deletion starts in PressOrRelease on the press, while the back and clear
    // buttons act on the click.
    if (Inside(p, kDeleteButton)) {
        scene::HoverTick(game);
        scene::DrawMenuHighlight(game, 256, 432);
        hovered = true;
    }
    if (Inside(p, kClearAllButton)) {
        scene::HoverTick(game);
        scene::DrawMenuHighlight(game, 368, 432);
        hovered = true;
    }
    // Armed again only when the pointer is off all three buttons, so resting on one does not arm
    // it anew each frame.
    if (!hovered) scene::ArmHoverTick(game);

    // One step lasts 16 ms and 64 steps make a round of 1024 ms: at 1000 ms the phase is 62, at
    // 1024 it is 0 again.
    const auto phase = static_cast<uint16_t>((game.frameClock.ms >> 4) & 0x3F);
    scene::DrawWavingWord(game, {256, 448, 320, 480}, 288, 432, phase, 64);
    scene::DrawWavingWord(game, {224, 448, 320, 480}, 384, 432, phase, 64);
    scene::DrawWavingWord(game, {448, 32, 512, 64}, 544, 432, phase, 64);

    FileListHints(game, st, p);

    if (clicked && Inside(p, kClearAllButton)) {
        audio::PlaySoundEffect(game.sound, game.shell.options, audio::Slot::Effect2);
        if (scene::AskOkCancel(game, "登録してあるパスを初期化します。よろしいですか？", "パスの初期化")) {
            ResetPathList(view, game.trace);
            RestorePreview(game, "");
            scene::RestoreSurfacesDraw(game, SceneId::FileList);
        }
    }

    SubstateAction(game);

    // Runs after SubstateAction, so nothing set in this frame outlives it: no drag or held arrow
    // is carried into the next visit.
    if (result != SceneId::FileList) {
        panel.ListSubstate = kListRefresh;
        game.frontEnd.AcceptDrops(false);
        st.PressedArrows = 0;
    }
    return result;
}

// Rebuild: the background again with its wash and the panel, then the
// preview of the path last shown.
int FileListRestore(game::Game& game) {
    gfx::Display& d = game.display;
    if (scene::ReloadBackground(game, "FILELIST:サーフェイス①の読みこみに失敗") == 0) return 0;
    WashListSide(game);
    ListPanelDraw(game, *d.SceneSurface, kPanelFileList);
    // The old surface is released before the new one is taken, so the two are not held at the same
    // time.
    d.WorkSurface.reset();
    d.WorkSurface = game.pictures.Take(d, game.files.panel.PreviewSource, platform::MemoryPlacement::Video, game.trace);
    if (d.WorkSurface) return 1;
    // A picture that cannot be had becomes a black preview and the scene goes on; the restore
    // fails only when no surface can be made either.
    d.WorkSurface = gfx::CreateOffscreenSurface(d, platform::MemoryPlacement::Video);
    if (!d.WorkSurface) {
        shared::DiagnosticTrace(game.trace, "FILELIST:サーフェイス③の読みこみに失敗");
        return 0;
    }
    gfx::FillSurfaceRect(*d.WorkSurface, nullptr, 0);
    return 1;
}

// Drops end with the scene however the change away was asked for: the back
// button, a menu command or the demonstration.
void FileListLeave(game::Game& game) { game.frontEnd.AcceptDrops(false); }

}  // namespace

const scene::SceneRow kFileListScene = {
    .enter = FileListEnter,
    .tick = FileListTick,
    .restore = FileListRestore,
    .leave = FileListLeave,
    .keys = kFileListKeys,
    .pictures = ListScenePictures,
};

}  // namespace files
