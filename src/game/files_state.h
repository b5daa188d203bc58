// The picture registry's state: the path list view, the list panel shared
// by the two list scenes, the file list scene and the score page. Each
// piece adds its own struct here and one member to Files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "shared/geometry.h"

namespace files {

// file/score.ini: 14 pages (pieces across 3 to 16) of 14 records (pieces
// down 3 to 16), each a 2-byte clock word and a 128-byte name field.
inline constexpr size_t kScorePageLines = 14;
inline constexpr size_t kScorePages = 14;
inline constexpr size_t kScoreNameField = 128;
inline constexpr size_t kScoreRecordSize = 2 + kScoreNameField;
inline constexpr size_t kScorePageSize = kScorePageLines * kScoreRecordSize;
inline constexpr size_t kScoreRecordCount = kScorePages * kScorePageLines;
inline constexpr size_t kScoreFileSize = kScoreRecordCount * kScoreRecordSize;

using ScoreName = std::array<char, kScoreNameField>;

// The page the score scene shows, read from the file one page at a time.
struct ScoreStore {
    uint8_t ScorePage = 0;  // kept between visits of the score scene
    // Allocated at start-up, released at shutdown. Every name is
    // zero-terminated within its field.
    std::unique_ptr<std::array<uint16_t, kScorePageLines>> ScorePageTimes;
    std::unique_ptr<std::array<ScoreName, kScorePageLines>> ScorePageNames;
    // 1 when the latest clear was stored as the best for its board size.
    uint8_t NewRecordFlag = 0;
};

inline constexpr uint32_t kNameSlots = 256;

// The in-memory view of file/PathList.ini: the entry count, a window of up
// to 256 display names around the selection, and the selection itself.
struct PathListView {
    uint32_t PathCount = 0;
    // Absolute index of the entry in slot 0; 0 while the list fits the window.
    uint32_t WindowBase = 0;
    // Slot of the selection; arithmetic on it wraps modulo 256.
    uint8_t Cursor = 0;
    // File name of the entry in each slot; empty for a missing file.
    std::array<std::string, kNameSlots> NameCache;
    std::string PreviewPath;
};

// What the list panel's still part was drawn from: the names and their
// rows, the preview's view and the controls that move with the selection.
struct PanelLook {
    int mode = -1;
    std::vector<std::pair<int32_t, std::string>> names;
    uint32_t previewOn = 0;
    bool previewShown = false;
    int32_t zoom = 0;
    shared::Point centre;
    uint8_t pieceCounts = 0;
    int32_t thumbX = 0;
    friend bool operator==(const PanelLook&, const PanelLook&) = default;
};

// The list panel's still part, drawn once instead of every frame: the
// scene surface with the names and the panel over them, and the panel
// alone over its key colour, which puts the panel back over the few pixels
// the connector's animation draws under it. Drawn afresh whenever the look
// changes or the surfaces it was drawn from were replaced (forgotten).
struct StillPanel {
    gfx::SurfacePtr composed, panelAlone;
    bool drawn = false;
    PanelLook look;
    void Forget() { drawn = false; }
};

// The list panel of the two list scenes. ListSubstate values shared by
// both scenes are named in list_panel.h.
struct ListPanel {
    uint8_t ListSubstate = 0;
    uint32_t PreviewOn = 1;
    std::string PreviewSource;
    int32_t PreviewZoom = 456;
    shared::Point PreviewCentre{320, 240};
    shared::Point knob{272, 32};
    // Set: entering a button ticks once. Shared by the menu scenes.
    uint8_t HoverTickArmed = 0;
    StillPanel still;
    // The WorkSurface holds a preview picture (since the scene's entry it
    // may hold the outgoing screen, which the preview area never shows),
    // and the picture asked for and not yet fitted, shown once it is.
    bool previewShown = false;
    std::string pendingPreview;
};

// FILELIST, the registration scene.
struct FileListState {
    // Bit 1 (2): the up button is held; bit 2 (4): the down button.
    uint32_t PressedArrows = 0;
    // Frames the pointer has stood still, and where it stood.
    uint8_t HintDwell = 0;
    shared::Point dwellPointer;
    // Connector animation: bit 7 the direction, bits 0 to 6 the phase.
    uint8_t connectorPhase = 0;
};

struct Files {
    // The folder of the pictures the game ships with, registered when it
    // starts without a picture list; empty: none (a test's game).
    std::string shippedPictures;
    ScoreStore score;
    PathListView pathList;
    ListPanel panel;
    FileListState fileList;
};

}  // namespace files
