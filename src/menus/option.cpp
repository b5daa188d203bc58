// OPTION. Entry keeps the previous scene's background surface and tiles
// it; the tick scrolls it diagonally under the switches.
#include "menus/option.h"

#include <array>
#include <string_view>

#include "game/game.h"
#include "gfx/balloon.h"
#include "gfx/draw.h"
#include "menus/hint_dwell.h"
#include "scene/menu_look.h"
#include "scene/restore.h"
#include "scene/transition.h"

namespace menus {

namespace {

using shared::Rect;
using shared::SceneId;

// Identifies the flag a row controls: FlagOf maps it to its storage, and FlipOption picks the
// order of sound and change by it.
enum class Switch : uint8_t { ScreenEffects, FrameRate, SoundEffects, Music };

// One switch on the screen. `hit` is in screen coordinates and its top left corner is also where
// the word is drawn; `word` is the word's cell in the atlas. `columns` is the balloon's width for
// `hint`; OptionHints fixes its height at 2 lines.
struct OptionRow {
    Switch option;
    Rect hit;
    Rect word;
    shared::Point mark;
    std::string_view hint;
    uint8_t columns;
};

// Rows stand 64 pixels apart and must stay in top-to-bottom order, because kButtonsDownTheScreen
// takes them by index for the Up and Down keys. Each mark lies 8 pixels above its row's top, such
// as 120 for the row at 128.
constexpr std::array<OptionRow, 4> kRows = {{
    {Switch::ScreenEffects, {192, 128, 320, 160}, {320, 448, 448, 480}, {480, 120},
     "画面切替時のエフェクトの使用を切り替えます。", 11},
    {Switch::FrameRate, {192, 192, 320, 224}, {352, 416, 448, 448}, {480, 184},
     "ＦＰＳの表示非表示を切り替えます。", 10},
    {Switch::SoundEffects, {192, 256, 320, 288}, {576, 416, 640, 448}, {480, 248},
     "効果音のオン・オフを切り替えます。", 10},
    {Switch::Music, {192, 320, 320, 352}, {512, 416, 576, 448}, {480, 312},
     "ＢＧＭのオン・オフを切り替えます。", 10},
}};

// OptionTick passes this rectangle's left and top neighbours as plain numbers (192, 416) to the
// highlight, so moving the button means changing that call too.
constexpr Rect kBackHit{224, 416, 288, 448};
constexpr Rect kBackWord{448, 32, 512, 64};
// A 32 by 32 atlas cell, the same size as the step of the tiling loops in PrepareOptionBackground;
// the two have to change together.
constexpr Rect kTileCell{608, 448, 640, 480};
constexpr Rect kMarkOn{448, 416, 480, 448};
constexpr Rect kMarkOff{480, 416, 512, 448};

// The switches and back in screen order, top to bottom.
constexpr std::array<Rect, 5> kButtonsDownTheScreen = {kRows[0].hit, kRows[1].hit, kRows[2].hit, kRows[3].hit,
                                                       kBackHit};

// The bindings are built from the rectangles that OptionTick tests, so a moved button takes its
// keys with it.
constexpr game::KeyBinding kOptionKeys[] = {
    {.key = "Down", .gesture = game::MenuDown<kButtonsDownTheScreen>, .repeats = true},
    {.key = "Up", .gesture = game::MenuUp<kButtonsDownTheScreen>, .repeats = true},
    {.key = "Return", .gesture = game::MenuPress<kButtonsDownTheScreen>},
    {.key = "space", .gesture = game::MenuPress<kButtonsDownTheScreen>},
    {.key = "BackSpace", .at = game::Centre(kBackHit)},
};

// Returns a reference so that FlipOption can write the flag and DrawOptionItems can read it
// through one mapping. Music leaves the switch and shares the final return, which gives every path
// a result.
bool& FlagOf(shared::OptionFlags& options, Switch option) {
    switch (option) {
    case Switch::ScreenEffects: return options.screenEffects;
    case Switch::FrameRate: return options.frameRate;
    case Switch::SoundEffects: return options.soundEffects;
    case Switch::Music: break;
    }
    return options.music;
}

// ---------------------------------------------------------------- entry

int OptionEnter(game::Game& game) {
    gfx::Display& d = game.display;
    // Kept from the previous scene; only a failed entry there leaves none.
    if (!d.SceneSurface) {
        d.SceneSurface = gfx::CreateOffscreenSurface(d, platform::MemoryPlacement::Video);
        if (!d.SceneSurface) return 0;
        // PrepareOptionBackground leaves the surface untouched when there is no atlas, so a newly
        // created one is filled here first to have defined contents.
        gfx::FillSurfaceRect(*d.SceneSurface, nullptr, 0);
    }
    PrepareOptionBackground(game);
    return 1;
}

// ---------------------------------------------------------------- tick

// The click's sound comes before the switch, except for sound effects
// themselves: switching them on is heard, switching them off is not.
void FlipOption(game::Game& game, Switch option) {
    shared::OptionFlags& options = game.shell.options;
    // Captures by reference, so the sound call sees the options as they stand when click() runs.
    // That is why the order of click and flip matters in each case below.
    const auto click = [&] { audio::PlaySoundEffect(game.sound, options, audio::Slot::Effect2); };
    switch (option) {
    case Switch::SoundEffects:
        options.soundEffects = !options.soundEffects;
        click();
        return;
    case Switch::Music:
        click();
        // The song stops at once, or starts again from its top, looping.
        audio::ToggleMusicOption(game.music, options);
        return;
    case Switch::ScreenEffects:
    case Switch::FrameRate:
        click();
        FlagOf(options, option) = !FlagOf(options, option);
        return;
    }
}

void DrawOptionItems(game::Game& game) {
    gfx::Display& d = game.display;
    const uint32_t ms = game.frameClock.ms;
    // Advances every 16 ms through 64 steps, a cycle of 1024 ms: at 1000 ms it is 62, at 1024 ms
    // it is 0 again.
    const auto phase = static_cast<uint16_t>((ms >> 4) & 0x3F);
    for (const OptionRow& row : kRows) {
        scene::DrawWavingWord(game, row.word, row.hit.left, row.hit.top, phase, 64);
        // Skips only the mark, the one part that uses the two surfaces directly here; the row's
        // word has already been handed to DrawWavingWord.
        if (!d.BackBuffer || !d.AtlasSurface) continue;
        const Rect& mark = FlagOf(game.shell.options, row.option) ? kMarkOn : kMarkOff;
        // The pulse phase is cut to a byte, so it wraps after 256 steps of 4 ms, the same 1024 ms
        // cycle as the words.
        gfx::DrawPulsingSprite(static_cast<uint16_t>(row.mark.x), static_cast<uint16_t>(row.mark.y),
                               *d.BackBuffer, mark, *d.AtlasSurface, 16, static_cast<uint8_t>(ms >> 2));
    }
    scene::DrawWavingWord(game, kBackWord, kBackHit.left, kBackHit.top, phase, 64);
}

void OptionHints(game::Game& game, shared::Point pointer) {
    HintDwell& dwell = game.menus.option.dwell;
    // Stepped before the back buffer check, so the dwell count keeps in step with the frames even
    // when nothing can be drawn.
    StepHintDwell(dwell, pointer, game.input.ButtonState);
    gfx::Display& d = game.display;
    if (!d.BackBuffer) return;
    const shared::Point at = game.input.PointerPos;
    // The switches show their hint as soon as the pointer is on them; the dwell count matters only
    // for the back button further down.
    for (const OptionRow& row : kRows) {
        if (!shared::PointInRect(pointer, row.hit)) continue;
        gfx::DrawMessageBalloon(game.text, *d.BackBuffer, at.x, at.y, gfx::BalloonSize(row.columns, 2),
                                gfx::kBalloonAbove, row.hint);
    }
    if (DwellShowsHint(dwell) && shared::PointInRect(pointer, kBackHit)) {
        gfx::DrawMessageBalloon(game.text, *d.BackBuffer, at.x, at.y, gfx::BalloonSize(7, 2), gfx::kBalloonRight,
                                "セレクト画面に戻ります。");
    }
}

// Draws from back to front: background, highlights, words and marks, then balloons. Clicks are
// handled before DrawOptionItems, so a flipped switch shows its new mark in the same frame.
SceneId OptionTick(game::Game& game) {
    gfx::Display& d = game.display;
    const shared::Point pointer = game.input.PointerPos;
    const bool click = scene::Clicked(game);
    SceneId result = SceneId::Option;
    bool hovered = false;

    if (d.BackBuffer) scene::ScrollBackgroundWrapped(game.scenes.transitions, *d.BackBuffer, d.SceneSurface.get(), 3);
    for (const OptionRow& row : kRows) {
        if (!shared::PointInRect(pointer, row.hit)) continue;
        scene::HoverTick(game);
        scene::DrawMenuHighlight(game, 192, row.hit.top);
        hovered = true;
        if (click) FlipOption(game, row.option);
    }
    if (shared::PointInRect(pointer, kBackHit)) {
        scene::HoverTick(game);
        scene::DrawMenuHighlight(game, 192, 416);
        // Counted as hovered, or the tick would be armed again each frame and
        // restart on every frame the pointer rests on the button.
        hovered = true;
        if (click) {
            // Loads into the slot that held the switches' click; PrepareOptionBackground loads the
            // click there again on the next entry.
            audio::LoadAndPlay(game.sound, game.shell.options, audio::Slot::Effect2, "Sound/osha.wav");
            result = SceneId::Select;
        }
    }
    DrawOptionItems(game);
    OptionHints(game, pointer);
    if (!hovered) scene::ArmHoverTick(game);
    return result;
}

// ---------------------------------------------------------------- rebuild

int OptionRestore(game::Game& game) {
    // The reload brings back a picture without the tiles, so they have to be laid again; a result
    // of 0 means failure and is passed on.
    if (scene::ReloadBackground(game, "OPTION:サーフェイス①の読みこみに失敗") == 0) return 0;
    PrepareOptionBackground(game);
    return 1;
}

}  // namespace

void PrepareOptionBackground(game::Game& game) {
    // The clips are loaded before the surface check, so the scene has its sounds even when the
    // background cannot be tiled.
    audio::LoadEffect(game.sound, audio::Slot::Effect1, "Sound/ti.wav");
    audio::LoadEffect(game.sound, audio::Slot::Effect2, "Sound/orya.wav");
    gfx::Display& d = game.display;
    if (!d.SceneSurface || !d.AtlasSurface) return;
    // Covers the 640 by 480 surface exactly, with 15 rows of 20 tiles, so nothing of the earlier
    // picture remains.
    for (int32_t y = 0; y < 480; y += 32) {
        for (int32_t x = 0; x < 640; x += 32) d.SceneSurface->BltFast(x, y, *d.AtlasSurface, &kTileCell, false);
    }
}

const scene::SceneRow kOptionScene = {
    .enter = OptionEnter,
    .tick = OptionTick,
    .restore = OptionRestore,
    .keepsBackground = true,
    .keys = kOptionKeys,
};

}  // namespace menus
