// START: no state of its own; every frame redraws everything.
#include "menus/title.h"

#include "files/list_panel.h"
#include "game/game.h"
#include "gfx/balloon.h"
#include "gfx/draw.h"
#include "scene/banner.h"
#include "scene/menu_look.h"
#include "scene/restore.h"

namespace menus {

using shared::SceneId;

namespace {

constexpr shared::Rect kPlayfield{16, 16, 624, 464};

// The keys hold the button down over the playfield, where the pointer is.
game::Gesture PressPlayfield(const game::Game& game) { return game::ClickWithin(kPlayfield, game.input.PointerPos); }

constexpr game::KeyBinding kTitleKeys[] = {
    {.key = "Return", .gesture = PressPlayfield},
    {.key = "space", .gesture = PressPlayfield},
};

// Entry: a random picture behind the banner and the title call at once.
int TitleEnter(game::Game& game) {
    game.display.SceneSurface = files::RndFile_LoadImage(game);
    if (!game.display.SceneSurface) return 0;
    audio::LoadAndPlay(game.sound, game.shell.options, audio::Slot::Effect1, "Sound/pomuruPanelEco.wav");
    return 1;
}

SceneId TitleTick(game::Game& game) {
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

int TitleRestore(game::Game& game) { return scene::ReloadBackground(game, "START:サーフェイス①の読みこみに失敗"); }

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

void DrawTitleScreen(game::Game& game) {
    gfx::Display& d = game.display;
    if (!d.BackBuffer) return;
    if (d.SceneSurface) {
        d.BackBuffer->BltFast(0, 0, *d.SceneSurface, nullptr, false);
    } else {
        gfx::FillSurfaceRect(*d.BackBuffer, nullptr, 0);
    }
    scene::DrawTitleBanner(game);
}

const scene::SceneRow kTitleScene = {
    .enter = TitleEnter,
    .tick = TitleTick,
    .restore = TitleRestore,
    .keys = kTitleKeys,
    .pictures = files::BackgroundPictures,
};

}  // namespace menus
