// The picture list panel shared by the two list scenes (FILELIST, mode 0,
// and GAMESELECT, mode 1): the circular list of names around the
// selection, its number, the list bar, the step buttons, the preview inside
// its metal frame with the knob running round it, and the preview button.
// Also the random registered picture that several scenes take as their
// background.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/files_state.h"
#include "gfx/display.h"

namespace game {
struct Game;
}

namespace files {

using shared::Point;
using shared::Rect;

// ListSubstate values shared by both list scenes.
inline constexpr uint8_t kListIdle = 0;
inline constexpr uint8_t kListKnobDrag = 6;
inline constexpr uint8_t kListStepUp = 7;
inline constexpr uint8_t kListStepDown = 8;
inline constexpr uint8_t kListRefresh = 11;
inline constexpr uint8_t kListWheel = 12;
inline constexpr uint8_t kListBarDrag = 13;
inline constexpr uint8_t kListRandom = 14;
inline constexpr uint8_t kListDelete = 15;

inline constexpr int kPanelFileList = 0;
inline constexpr int kPanelGameSelect = 1;

// Pressed-arrow bits of DrawListPanelFrame.
inline constexpr uint32_t kUpHeld = 2;
inline constexpr uint32_t kDownHeld = 4;

// Where the panel's controls are hit (edges included).
inline constexpr Rect kPreviewArea{277, 38, 602, 267};
inline constexpr Rect kUpButton{238, 120, 270, 152};
inline constexpr Rect kDownButton{238, 202, 270, 234};
inline constexpr Rect kListBar{48, 192, 224, 208};
inline constexpr Rect kPreviewButton{328, 290, 360, 322};
inline constexpr Rect kNumberBox{48, 128, 136, 180};

// At scene entry, before the reload: sounds, zoom, centre, the set-up
// scene's frame and counts, an empty view (Cursor kept), a pending refresh.
void ListPanelReset(game::Game& game);
// The picture at path, fitted, as the new WorkSurface; black when it cannot
// be loaded. A picture not fitted yet is asked for and shown in the frame
// it is ready in (by SelectionRefresh), the previous one staying till then.
// False only when no surface can be made at all.
bool RestorePreview(game::Game& game, const std::string& path);
// The outgoing screen again in the WorkSurface, for the entry's transition
// to start from; the preview area shows none of it.
void HoldOutgoingScreen(game::Game& game);
// Reloads the path list view and, when the selected entry's file exists,
// its preview. False when the list file cannot be opened.
bool ReloadPathList(game::Game& game);
// A random registered picture fitted to 640 x 480, or a black surface;
// BackgroundPath gets the stored path picked. None when no surface can be
// made (traced).
// The background already picked for this entry (PickBackground) is the
// one shown.
platform::SurfacePtr RndFile_LoadImage(game::Game& game);
// The random pick itself: the number drawn from pathCount entries and the
// entry read into BackgroundPath, for RndFile_LoadImage to show.
void PickBackground(game::Game& game, uint32_t pathCount);
// The pictures of the scene rows (SceneRow::pictures): a scene showing a
// random background, and the list scenes, which show the selection's
// preview and a background picked from the reloaded list.
void BackgroundPictures(game::Game& game, std::vector<std::string>& paths);
void ListScenePictures(game::Game& game, std::vector<std::string>& paths);

// The part of the preview picture shown and where on screen it is shown.
void PreviewRegion(const ListPanel& panel, Rect& src, Rect& dst);
void ListPanelDraw(game::Game& game, platform::Surface& target, int mode);
void DrawPathNames(game::Game& game, platform::Surface& target);
// The rows DrawPathNames draws: slot and top y, the selection first.
struct NameRow {
    uint32_t slot;
    int32_t y;
    friend bool operator==(const NameRow&, const NameRow&) = default;
};
std::vector<NameRow> PathNameRows(const PathListView& view);
// Left edge of the list-bar thumb.
int32_t ListBarThumbX(const PathListView& view);
// Steps 1 to 6 of every list scene's frame: the scene surface, the names,
// the connector with its animation (the scene's own phase byte) and the
// panel in the scene's mode. What stays still between frames is drawn once
// (ListPanel::still) and copied.
void DrawListPanelBase(game::Game& game, int mode, uint8_t& phase);
// The connector between the list and the preview at a step of its animation.
void DrawConnector(game::Game& game, platform::Surface& back, uint8_t step);
// FILELIST's whole panel frame, with the pressed-arrow bits.
void DrawListPanelFrame(game::Game& game, uint32_t arrows, uint8_t& phase);
// SelectedPathIndex with "%9d", white on black, ending at x = 124.
void DrawSelectionNumber(game::Game& game);

Point KnobPosition(const PathListView& view);
// The entry the knob stands for while dragged, always inside the list.
uint32_t KnobToIndex(Point knob, Point pointer, uint32_t pathCount);
// The entry the list bar stands for at pointer x.
uint32_t ListBarIndex(int32_t px, uint32_t pathCount);

// Reads the selection's stored path into PreviewPath and shows it (black
// when its file is gone); nothing while the preview is off.
void RefreshPreview(game::Game& game);
// The preview button: off, or on again showing the selection as it is
// now, which may have moved while the preview was off.
void TogglePreview(game::Game& game);
// A pending refresh (ListSubstate 11) at the start of a frame.
void SelectionRefresh(game::Game& game);
// The end of a knob, wheel, list-bar or random drag: the preview follows.
void ListDragEnd(game::Game& game);

}  // namespace files
