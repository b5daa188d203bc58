// GAMESELECT, the puzzle set-up scene: the picture list panel with its
// preview, the crop frame, the zoom, the two piece-count sliders, the
// frame styles, random, start and back.
#pragma once

#include <cstdint>

#include "scene/scene_table.h"
#include "shared/geometry.h"

namespace files {
struct ListPanel;
}

namespace puzzle {

// ListSubstate values of the set-up scene's own controls (the list panel
// names the shared ones).
inline constexpr uint8_t kSelectStart = 1;
inline constexpr uint8_t kSelectPictureDrag = 2;
inline constexpr uint8_t kSelectFrameDrag = 3;
inline constexpr uint8_t kSelectZoomStep = 4;
inline constexpr uint8_t kSelectZoomDrag = 5;
inline constexpr uint8_t kSelectPieceCounts = 10;

// The crop frame reshaped for the counts, keeping its top-left; the counts
// plus one set its shape. With limits it is also pushed back towards the
// preview area, as the sliders do; the drawing does without.
shared::Rect ReshapeCropFrame(const shared::Rect& frame, uint8_t pieceCounts, bool limits);
// The part of the fitted picture under the crop frame, as handed to the
// play scene.
shared::Rect CropRegion(const files::ListPanel& panel, const shared::Rect& frame);
// One click on the zoom slider beside the knob at zoom z, pointer x px.
int32_t ZoomStep(int32_t z, int32_t px);

extern const scene::SceneRow kGameSelectScene;

}  // namespace puzzle
