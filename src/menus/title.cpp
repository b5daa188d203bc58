// START: no state of its own; every frame redraws everything.
#include "menus/title.h"

#include "app/game.h"
#include "files/list_panel.h"
#include "gfx/balloon.h"
#include "gfx/draw.h"
#include "scene/menu_look.h"
#include "scene/restore.h"

namespace menus {

using shared::SceneId;

namespace {

constexpr shared::Rect kPlayfield{16, 16, 624, 464};

// Entry: a random picture behind the banner and the title call at once.
int TitleEnter(app::Game& game) {
    game.display.SceneSurface = files::RndFile_LoadImage(game);
    if (!game.display.SceneSurface) return 0;
    audio::LoadAndPlay(game.sound, game.shell.options, audio::Slot::Effect1, "Sound/pomuruPanelEco.wav");
    return 1;
}

SceneId TitleTick(app::Game& game) {
    DrawTitleScreen(game);

    gfx::Display& d = game.display;
    if (d.BackBuffer) {
        const Greeting g = TitleGreeting(game.frameClock.lastTime);
        const platform::Point p = game.input.PointerPos;
        gfx::DrawMessageBalloon(game.text, *d.BackBuffer, p.x, p.y, gfx::BalloonSize(g.columns, g.lines),
                                gfx::kBalloonAbove, g.text);
    }

    // A held button counts, not only a new press, so a button still down
    // when the title appears leaves it at once.
    if (shared::PointInRect(game.input.PointerPos, kPlayfield) && (game.input.ButtonState & 0x8000) != 0) {
        audio::LoadAndPlay(game.sound, game.shell.options, audio::Slot::Effect1, "Sound/ikuze.wav");
        return SceneId::Select;
    }
    return SceneId::Start;
}

int TitleRestore(app::Game& game) { return scene::ReloadBackground(game, "START:サーフェイス①の読みこみに失敗"); }

}  // namespace

Greeting TitleGreeting(uint32_t t) {
    if (t < 1800000) return {"今日は、はやいのね。", 10, 1};
    if (t < 3600000) return {"あら、いらっしゃい！", 10, 1};
    if (t < 7200000) return {"無理は禁物ですよ？", 9, 1};
    if (t < 14400000) return {"泥と尼は似てるけど違うのよ？", 14, 1};
    // The full-width spaces push the second question onto the second line.
    if (t < 43200000) return {"お風呂にします？　　　　　　それともお食事？", 11, 2};
    return {"ウ・・・ケケ・・・？・・・ケコー・・・・", 10, 2};
}

shared::Rect WalkingFigurePose(uint32_t clockMs, uint32_t t) {
    // The first test reads the frame clock itself; every caller passes the
    // clock's milliseconds, so both agree.
    if (((clockMs >> 7) & 7) >= 5) return {608, 160, 640, 192};
    const uint32_t u = (t >> 7) & 7;
    if (u == 4 || u == 0) return {608, 192, 640, 224};
    return {608, 224, 640, 256};
}

void DrawWalkingFigure(app::Game& game, int32_t x, int32_t y, uint32_t t) {
    scene::DrawWavingWord(game, WalkingFigurePose(game.frameClock.ms, t), x, y, static_cast<uint16_t>((t >> 4) & 0x1F),
                          32);
}

void DrawTitleBanner(app::Game& game) {
    gfx::Display& d = game.display;
    if (!d.BackBuffer) return;
    const uint32_t ms = game.frameClock.ms;
    const shared::Rect banner{192, 384, 480, 416};
    gfx::BlendRect(*d.BackBuffer, &banner, 0x6464A0, 128, game.trace);
    scene::DrawWavingWord(game, {0, 0, 288, 32}, 192, 384, static_cast<uint16_t>((ms >> 3) & 0xFF), 256);
    DrawWalkingFigure(game, 160, 384, ms);
    DrawWalkingFigure(game, 480, 384, ms);
}

void DrawTitleScreen(app::Game& game) {
    gfx::Display& d = game.display;
    if (!d.BackBuffer) return;
    if (d.SceneSurface) {
        d.BackBuffer->BltFast(0, 0, *d.SceneSurface, nullptr, false);
    } else {
        gfx::FillSurfaceRect(*d.BackBuffer, nullptr, 0);
    }
    DrawTitleBanner(game);
}

const scene::SceneRow kTitleScene = {
    .enter = TitleEnter,
    .tick = TitleTick,
    .restore = TitleRestore,
};

}  // namespace menus
