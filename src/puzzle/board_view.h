// The board as the player sees it: the composed picture with its frame,
// border and preview, the panels in their arrangement, the side panel, and
// the slide animation that scrolls the strip of cells that moved.
#pragma once

#include <cstdint>

#include "gfx/draw.h"
#include "shared/geometry.h"

namespace game {
struct Game;
}

namespace puzzle {

// GameState bits the board view reads: the phase in the high nibble, the
// animating slide's direction in the low one.
inline constexpr uint8_t kShuffling = 0x80;
inline constexpr uint8_t kSolving = 0x40;
inline constexpr uint8_t kSolved = 0x20;
inline constexpr uint8_t kReady = 0x10;
inline constexpr uint8_t kClearPause = 0x30;
inline constexpr uint8_t kPlaying = 0x00;
inline constexpr uint8_t kDirectionBits = 0x0F;

// Composes the static layers from the SceneSurface (the fitted picture):
// afterwards the SceneSurface holds the solved picture on black and the
// WorkSurface the tinted backdrop, the border, the preview and the panels.
void ComposeBoard(game::Game& game);

// The picture's decoration, 16 pixels inside the board rectangle; style 3
// (and anything past it) draws none.
void DrawFrameStyle(gfx::Surface& target, const gfx::Surface& atlas, const shared::Rect& board,
                    uint8_t style);
// The 16-pixel frame around the panel area.
void DrawBoardBorder(gfx::Surface& target, const gfx::Surface& atlas, const shared::Rect& panels);
// Where the preview of the whole region goes: 160 on its long side,
// centred in the top-right square.
shared::Rect PreviewRect(const shared::Rect& region, int32_t rows, int32_t columns);

// Copies every panel from its home on the SceneSurface to its cell on the
// WorkSurface.
void DrawPanels(game::Game& game);

// The empty cell, black in its red frame, on the WorkSurface: the sliding
// strip is cut from there, so the cell the panel leaves shows empty.
void DrawSlidingBlank(game::Game& game);

// One frame of the board on the BackBuffer. Gives the new low six bits of
// the state: unchanged while a slide animates, the direction cleared when
// it ends, and 0x20 when a player's slide has just completed the picture.
uint8_t BoardView(game::Game& game, uint8_t state, shared::Point previousBlank);

}  // namespace puzzle
