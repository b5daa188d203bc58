/*
 * Draws shared menu graphics from the atlas onto the BackBuffer and handles hover sound, clicks
 * and questions; both drawing routines do nothing while either surface is absent.
 */
#include "scene/menu_look.h"

#include "game/game.h"
#include "gfx/draw.h"

namespace scene {

void DrawWavingWord(game::Game& game, const shared::Rect& atlasRect, int32_t x, int32_t y, uint16_t phase,
                    uint16_t amplitude) {
    gfx::Display& d = game.display;
    if (!d.BackBuffer || !d.AtlasSurface) return;
    // The position is narrowed to 16 bits, so x and y must not be negative: -1 would arrive as
    // 65535.
    gfx::WaveSprite(static_cast<uint16_t>(x), static_cast<uint16_t>(y), *d.BackBuffer, atlasRect, *d.AtlasSurface,
                    32, phase, amplitude);
}

void DrawMenuHighlight(game::Game& game, int32_t x, int32_t y) {
    gfx::Display& d = game.display;
    if (!d.BackBuffer || !d.AtlasSurface) return;
    // Bit 7 of the clock picks the cell: 128 to 255 ms gives the upper one, 256 to 383 the lower.
    const bool firstFrame = (game.frameClock.ms & 0x80) != 0;
    const shared::Rect cell = firstFrame ? shared::Rect{512, 96, 640, 128} : shared::Rect{512, 128, 640, 160};
    d.BackBuffer->BltFast(x, y, *d.AtlasSurface, &cell, true);
}

void HoverTick(game::Game& game) {
    uint8_t& armed = game.files.panel.HoverTickArmed;
    if (armed == 0) return;
    audio::PlaySoundEffect(game.sound, game.shell.options, audio::Slot::Effect1);
    // Disarmed after playing, so calls on later hovered frames return early.
    armed = 0;
}

void ArmHoverTick(game::Game& game) { game.files.panel.HoverTickArmed = 1; }

bool Clicked(const game::Game& game) { return (game.input.ButtonState & 0x0F) != 0; }

bool AskOkCancel(game::Game& game, const std::string& text, const std::string& caption) {
    return game.frontEnd.MessageBox(text, caption, platform::MessageButtons::OkCancel) == platform::MessageAnswer::Ok;
}

}  // namespace scene
