// The title's banner, which the idle demonstration lays over every frame
// it plays, and the walking figure the banner and the score list share.
#include "scene/banner.h"

#include "game/game.h"
#include "gfx/draw.h"
#include "scene/menu_look.h"

namespace scene {

shared::Rect WalkingFigurePose(uint32_t clockMs, uint32_t t) {
    // The first test reads the frame clock itself; every caller passes the
    // clock's milliseconds, so both agree.
    if (((clockMs >> 7) & 7) >= 5) return {608, 160, 640, 192};
    const uint32_t u = (t >> 7) & 7;
    if (u == 4 || u == 0) return {608, 192, 640, 224};
    return {608, 224, 640, 256};
}

void DrawWalkingFigure(game::Game& game, int32_t x, int32_t y, uint32_t t) {
    DrawWavingWord(game, WalkingFigurePose(game.frameClock.ms, t), x, y, static_cast<uint16_t>((t >> 4) & 0x1F),
                          32);
}

void DrawTitleBanner(game::Game& game) {
    gfx::Display& d = game.display;
    if (!d.BackBuffer) return;
    const uint32_t ms = game.frameClock.ms;
    const shared::Rect banner{192, 384, 480, 416};
    gfx::BlendRect(*d.BackBuffer, &banner, 0x6464A0, 128, game.trace);
    DrawWavingWord(game, {0, 0, 288, 32}, 192, 384, static_cast<uint16_t>((ms >> 3) & 0xFF), 256);
    DrawWalkingFigure(game, 160, 384, ms);
    DrawWalkingFigure(game, 480, 384, ms);
}

}  // namespace scene
