// The look and feel every menu scene shares: hopping words, the red
// scribble behind a hovered button, the tick on entering a button, clicks
// and the OK/Cancel questions.
#pragma once

#include <cstdint>
#include <string>

#include "shared/geometry.h"

namespace game {
struct Game;
}

namespace scene {

// A word or button cut from the atlas, drawn onto the BackBuffer in
// 32-pixel strips that hop with the phase.
void DrawWavingWord(game::Game& game, const shared::Rect& atlasRect, int32_t x, int32_t y, uint16_t phase,
                    uint16_t amplitude);
// The red scribble that marks a hovered button; its two frames alternate
// every 128 ms.
void DrawMenuHighlight(game::Game& game, int32_t x, int32_t y);
// The pointer entered a button: the tick in the first effect slot plays
// once, until a frame with no button hovered arms it again.
void HoverTick(game::Game& game);
void ArmHoverTick(game::Game& game);
// A new press this frame (not merely a held button).
bool Clicked(const game::Game& game);
// A modal OK/Cancel question; no frame runs while it is open. True for OK.
bool AskOkCancel(game::Game& game, const std::string& text, const std::string& caption);

}  // namespace scene
