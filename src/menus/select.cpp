// SELECT: no state of its own besides the shared hover tick.
#include "menus/select.h"

#include <array>
#include <string_view>

#include "files/list_panel.h"
#include "game/game.h"
#include "gfx/balloon.h"
#include "gfx/draw.h"
#include "scene/menu_look.h"
#include "scene/restore.h"

namespace menus {

using shared::Point;
using shared::Rect;
using shared::SceneId;

namespace {

// One atlas piece of an item's words: the phase is (ms >> shift) & mask.
struct WordPiece {
    // `atlas` is the source cell, while x and y are the place on the screen. Splitting an item
    // into pieces lets its words come from separate cells and run on separate phases.
    Rect atlas;
    int32_t x, y;
    // The shift sets the length of a step and the mask the number of steps. Shift 4 with mask 0x3F
    // is 64 steps of 16 ms; shift 5 with 0x1F is 32 steps of 32 ms. In kItems the amplitude is the
    // mask plus 1, so keep the pair matched.
    uint8_t shift;
    uint16_t mask, amplitude;
};

// Everything the scene needs for one item: the drawing, the hit test, the hint and the result of a
// click. A new item also needs its rectangle added to kItemsDownTheScreen, or the keys will not
// reach it.
struct MenuItem {
    Rect hit;
    std::array<WordPiece, 3> words;
    // How many entries of `words` are in use; the rest are empty and must not be drawn.
    uint8_t wordCount;
    // Kept apart from `hit` because the distance differs: 16 pixels right of the first item's left
    // edge, but 32 pixels left of Quit's.
    Point highlight;
    std::string_view hint;
    uint8_t columns, lines, side;
    std::string_view voice;  // empty: the quit question
    SceneId scene;
};

// In drawing and testing order; the last item is Quit.
const std::array<MenuItem, 5> kItems = {{
    {{192, 128, 352, 160},
     {{{{288, 0, 440, 32}, 192, 128, 4, 0x3F, 64}}},
     1, {208, 128}, "ゲーム選択画面へ行きます。", 7, 2, gfx::kBalloonAbove, "Sound/Let'sPanelEco.wav",
     SceneId::GameSelect},
    {{192, 192, 384, 224},
     {{{{352, 0, 416, 32}, 192, 192, 4, 0x3F, 64},
       {{416, 0, 480, 32}, 256, 192, 4, 0x3F, 64},
       {{576, 0, 640, 32}, 320, 192, 4, 0x3F, 64}}},
     3, {224, 192}, "画像を登録します。", 9, 1, gfx::kBalloonRight, "Sound/pashepae_2.wav", SceneId::FileList},
    {{192, 256, 384, 288},
     {{{{352, 0, 544, 32}, 192, 256, 4, 0x7F, 128}}},
     1, {224, 256}, "スコアを見ます。", 8, 1, gfx::kBalloonRight, "Sound/kakoEco.wav", SceneId::Score},
    {{192, 320, 352, 352},
     {{{{352, 0, 448, 32}, 192, 320, 4, 0x3F, 64},
       {{448, 0, 480, 32}, 288, 320, 4, 0x3F, 64},
       {{544, 0, 576, 32}, 320, 320, 5, 0x1F, 32}}},
     3, {208, 320}, "ゲームの設定を変更します。", 7, 2, gfx::kBalloonBelow, "Sound/mairimasuEco.wav",
     SceneId::Option},
    {{544, 432, 608, 464},
     {{{{384, 32, 448, 64}, 544, 432, 4, 0x3F, 64}}},
     1, {512, 432}, "お帰りはこちら", 7, 1, gfx::kBalloonLeft, "", SceneId::Quit},
}};

// The items in screen order, top to bottom, for the keys' highlight.
const std::array<Rect, kItems.size()> kItemsDownTheScreen = {
    kItems[0].hit, kItems[1].hit, kItems[2].hit, kItems[3].hit, kItems[4].hit};

constexpr game::KeyBinding kSelectKeys[] = {
    {.key = "Down", .gesture = game::MenuDown<kItemsDownTheScreen>, .repeats = true},
    {.key = "Up", .gesture = game::MenuUp<kItemsDownTheScreen>, .repeats = true},
    {.key = "Return", .gesture = game::MenuPress<kItemsDownTheScreen>},
    {.key = "space", .gesture = game::MenuPress<kItemsDownTheScreen>},
};

// Tints the area behind the four upper items; Quit lies outside it. The clock's low byte becomes
// the green part, so ms 0x1234 gives 0x643464. The blend changes the picture itself, so it belongs
// once after each load, not in the tick.
void WashMenuPanel(game::Game& game) {
    gfx::Display& d = game.display;
    if (!d.SceneSurface) return;
    // The tint's green follows the clock, so every visit looks a little
    // different.
    const uint32_t colour = 0x640064 | (game.frameClock.ms & 0xFF) << 8;
    const Rect panel{160, 112, 480, 368};
    gfx::BlendRect(*d.SceneSurface, &panel, colour, 128, game.trace);
}

int SelectEnter(game::Game& game) {
    audio::LoadEffect(game.sound, audio::Slot::Effect1, "Sound/ti.wav");
    // The wash needs a picture to blend into, so a failed load ends the entry with 0 before it.
    game.display.SceneSurface = files::RndFile_LoadImage(game);
    if (!game.display.SceneSurface) return 0;
    WashMenuPanel(game);
    return 1;
}

void DrawSelectHighlights(game::Game& game, Point p) {
    bool hovered = false;
    // Stops before the last item, Quit, which is handled below and returns without arming the
    // tick, just as a hovered item does.
    for (size_t i = 0; i + 1 < kItems.size(); ++i) {
        if (!shared::PointInRect(p, kItems[i].hit)) continue;
        scene::HoverTick(game);
        scene::DrawMenuHighlight(game, kItems[i].highlight.x, kItems[i].highlight.y);
        hovered = true;
    }
    const MenuItem& quit = kItems.back();
    if (shared::PointInRect(p, quit.hit)) {
        scene::HoverTick(game);
        scene::DrawMenuHighlight(game, quit.highlight.x, quit.highlight.y);
        return;
    }
    // Moving from one item straight onto the next ticks only once.
    if (!hovered) scene::ArmHoverTick(game);
}

void DrawSelectScreen(game::Game& game, Point p) {
    gfx::Display& d = game.display;
    if (!d.BackBuffer) return;
    if (d.SceneSurface) {
        d.BackBuffer->BltFast(0, 0, *d.SceneSurface, nullptr, false);
    } else {
        // Without a picture the buffer is filled instead, so that nothing from an earlier frame
        // shows through.
        gfx::FillSurfaceRect(*d.BackBuffer, nullptr, 0);
    }
    // Highlights go between background and words, so the words stay readable on top of them.
    DrawSelectHighlights(game, p);
    const uint32_t ms = game.frameClock.ms;
    for (const MenuItem& item : kItems) {
        for (uint8_t w = 0; w < item.wordCount; ++w) {
            const WordPiece& piece = item.words[w];
            // At 1000 ms a piece with shift 4 and mask 0x3F is at phase 62, one with shift 5 and
            // mask 0x1F at 31.
            scene::DrawWavingWord(game, piece.atlas, piece.x, piece.y,
                                  static_cast<uint16_t>((ms >> piece.shift) & piece.mask), piece.amplitude);
        }
    }
}

// The whole screen is drawn first so that the balloon lies on top. The pointer is read once, so
// highlight, hint and click all use the same position.
SceneId SelectTick(game::Game& game) {
    const Point p = game.input.PointerPos;
    DrawSelectScreen(game, p);

    SceneId result = SceneId::Select;
    bool quitClicked = false;
    for (const MenuItem& item : kItems) {
        if (!shared::PointInRect(p, item.hit)) continue;
        if (game.display.BackBuffer) {
            gfx::DrawMessageBalloon(game.text, *game.display.BackBuffer, p.x, p.y,
                                    gfx::BalloonSize(item.columns, item.lines), item.side, item.hint);
        }
        if (!scene::Clicked(game)) continue;
        // An empty voice marks Quit. The click is only noted here, and the question is asked after
        // the loop.
        if (item.voice.empty()) {
            quitClicked = true;
            continue;
        }
        audio::LoadAndPlay(game.sound, game.shell.options, audio::Slot::Effect1, std::string(item.voice));
        result = item.scene;
    }

    if (quitClicked) {
        // The goodbye plays while the question waits; no frame runs meanwhile.
        audio::LoadAndPlay(game.sound, game.shell.options, audio::Slot::Effect2, "Sound/baibai.wav");
        // On cancel the function goes on to return `result`. The items' rectangles do not overlap,
        // so no other item was clicked and the menu stays.
        if (scene::AskOkCancel(game, "終了します。いいですか？", "終了")) return SceneId::Quit;
    }
    return result;
}

int SelectRestore(game::Game& game) {
    // The reload gives the plain picture back, so the panel has to be washed again; its green
    // follows the clock at that moment and may differ from before.
    if (scene::ReloadBackground(game, "SELECT:サーフェイス①の読みこみに失敗") == 0) return 0;
    WashMenuPanel(game);
    return 1;
}

}  // namespace

const scene::SceneRow kSelectScene = {
    .enter = SelectEnter,
    .tick = SelectTick,
    .restore = SelectRestore,
    .keys = kSelectKeys,
    .pictures = files::BackgroundPictures,
};

}  // namespace menus
