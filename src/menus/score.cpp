// SCORE. Entry takes a new random background and reads the current page;
// the tick draws the page over it and turns the pages.
#include "menus/score.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "files/list_panel.h"
#include "files/score_file.h"
#include "game/game.h"
#include "gfx/balloon.h"
#include "gfx/draw.h"
#include "menus/hint_dwell.h"
#include "menus/title.h"
#include "platform/text.h"
#include "scene/banner.h"
#include "scene/menu_look.h"
#include "scene/restore.h"

namespace menus {

namespace {

using shared::Rect;
using shared::SceneId;

// Pages count from 0, and page p holds the boards that are p + 3 pieces across.
constexpr uint8_t kLastPage = files::kScorePages - 1;

// `hit` is on the screen and `word` in the atlas. `phaseOffset` is in milliseconds and is added to
// the clock before the phase is taken, so the words do not hop in step: at clock 0 the offsets 0,
// 50, 150 and 300 give phases 0, 3, 9 and 18.
struct Button {
    Rect hit;
    Rect word;
    uint32_t phaseOffset;
};

// All four buttons start at x 520, which DrawScorePage repeats as a plain number when it draws
// their words.
constexpr Button kClearAll{{520, 224, 584, 256}, {224, 448, 320, 480}, 50};
constexpr Button kPrevious{{520, 288, 584, 320}, {96, 192, 160, 224}, 0};
constexpr Button kNext{{520, 352, 584, 384}, {32, 192, 96, 224}, 150};
constexpr Button kBack{{520, 416, 584, 448}, {448, 32, 512, 64}, 300};
constexpr Rect kTable{0, 0, 520, 480};

// The buttons in screen order, top to bottom.
constexpr std::array<Rect, 4> kButtonsDownTheScreen = {kClearAll.hit, kPrevious.hit, kNext.hit, kBack.hit};

// Left and Right carry a position on the page buttons instead of an action, so page turning stays
// in one place, the click handling of ScoreTick.
constexpr game::KeyBinding kScoreKeys[] = {
    {.key = "Down", .gesture = game::MenuDown<kButtonsDownTheScreen>, .repeats = true},
    {.key = "Up", .gesture = game::MenuUp<kButtonsDownTheScreen>, .repeats = true},
    {.key = "Return", .gesture = game::MenuPress<kButtonsDownTheScreen>},
    {.key = "space", .gesture = game::MenuPress<kButtonsDownTheScreen>},
    {.key = "Left", .at = game::Centre(kPrevious.hit)},
    {.key = "Right", .at = game::Centre(kNext.hit)},
    {.key = "BackSpace", .at = game::Centre(kBack.hit)},
};

// Digit cells are 32 by 64 and stand side by side from x 192: digit 7 gives {416, 96, 448, 160}.
Rect DigitCell(uint32_t digit) {
    const auto x = static_cast<int32_t>(192 + 32 * digit);
    return {x, 96, x + 32, 160};
}

// ---------------------------------------------------------------- entry

int ScoreEnter(game::Game& game) {
    audio::LoadEffect(game.sound, audio::Slot::Effect1, "Sound/ti.wav");
    audio::LoadEffect(game.sound, audio::Slot::Effect2, "Sound/pati.wav");
    gfx::Display& d = game.display;
    // The picture must exist before DrawScoreHeader, which draws the wash and titles into it once;
    // the tick then only copies the finished surface.
    d.SceneSurface = files::RndFile_LoadImage(game);
    if (!d.SceneSurface) return 0;
    files::LoadScorePage(game.files.score, game.files.score.ScorePage);
    DrawScoreHeader(game);
    return 1;
}

// ---------------------------------------------------------------- tick

void DrawScoreLine(game::Game& game, platform::Surface& back, int line, uint8_t phase) {
    const files::ScoreStore& score = game.files.score;
    const uint16_t time = files::ScorePageTime(score, line);
    const int32_t y = 24 + 32 * line;
    const uint8_t figures = ScoreRating(time, (score.ScorePage + 3) * (line + 3));
    for (int j = 0; j < figures; ++j) scene::DrawWalkingFigure(game, 212 + 32 * j, 32 * (line + 1), game.frameClock.ms);
    const platform::Surface* atlas = game.display.AtlasSurface.get();
    if (!atlas) return;
    const int32_t units = UnitsDigitX(phase);
    for (int digit = 0; digit < 3; ++digit) {
        // The time holds one decimal digit in each four bits, lowest first, so 0x125 shows 5 at
        // `units`, 2 to its left and 1 left of that. The 16 by 32 target halves the 32 by 64 cell
        // both ways.
        const int32_t x = units - 16 * digit;
        const Rect target{x, y, x + 16, y + 32};
        const Rect cell = DigitCell((time >> (4 * digit)) & 0xF);
        back.Blt(&target, *atlas, &cell, true);
    }
}

// Runs after every DrawScoreLine call, as the names start at the same x, 212, as the walking
// figures and have to lie over them. One text context serves all lines.
void DrawScoreTexts(game::Game& game, platform::Surface& back) {
    platform::TextContext dc(game.text.engine, back);
    if (!dc) return;
    dc.SelectFont(game.text.GameFont.get());
    dc.SetBkMode(platform::BkMode::Transparent);
    dc.SetTextColor(0xFFFFFF);
    const files::ScoreStore& score = game.files.score;
    for (int line = 0; line < static_cast<int>(files::kScorePageLines); ++line) {
        const int32_t y = 32 + 32 * line;
        dc.TextOut(16, y, ScoreLineLabel(score.ScorePage + 3, line + 3));
        dc.TextOut(212, y, ScoreLineName(score, line));
    }
}

void DrawScorePage(game::Game& game) {
    gfx::Display& d = game.display;
    if (!d.BackBuffer) return;
    for (int line = 0; line < static_cast<int>(files::kScorePageLines); ++line) {
        DrawScoreLine(game, *d.BackBuffer, line, SwayPhase(game.frameClock.ms, line));
    }
    DrawScoreTexts(game, *d.BackBuffer);
    for (const Button* button : {&kClearAll, &kPrevious, &kNext, &kBack}) {
        const auto phase = static_cast<uint16_t>(((game.frameClock.ms + button->phaseOffset) >> 4) & 0x3F);
        scene::DrawWavingWord(game, button->word, 520, button->hit.top, phase, 64);
    }
}

// ---------------------------------------------------------------- hints

void ScoreHints(game::Game& game, shared::Point pointer) {
    HintDwell& dwell = game.menus.score.dwell;
    // Stepped before the early return, which itself depends on the count; behind that return the
    // count could never rise.
    StepHintDwell(dwell, pointer, game.input.ButtonState);
    gfx::Display& d = game.display;
    if (!DwellShowsHint(dwell) || !d.BackBuffer) return;
    const uint8_t page = game.files.score.ScorePage;
    const auto say = [&](std::string_view text, uint8_t columns, uint8_t lines, uint8_t side) {
        gfx::DrawMessageBalloon(game.text, *d.BackBuffer, pointer.x, pointer.y, gfx::BalloonSize(columns, lines),
                                side, text);
    };
    // One chain of tests, so at most one balloon is drawn per frame. On the first and last page
    // the matching button says that there is nothing further.
    if (shared::PointInRect(pointer, kTable)) {
        say("タイムによって　　　　　　10段階評定をしています。", 12, 2, gfx::kBalloonAbove);
    } else if (shared::PointInRect(pointer, kPrevious.hit)) {
        if (page == 0) {
            say("これ以上ありません。", 10, 1, gfx::kBalloonAbove);
        } else {
            say("前のレベルの　　スコアを見ます。", 8, 2, gfx::kBalloonAbove);
        }
    } else if (shared::PointInRect(pointer, kNext.hit)) {
        if (page == kLastPage) {
            say("これ以上ありません。", 10, 1, gfx::kBalloonRight);
        } else {
            say("次のレベルの　　スコアを見ます。", 8, 2, gfx::kBalloonAbove);
        }
    } else if (shared::PointInRect(pointer, kBack.hit)) {
        say("セレクト画面に戻ります。", 7, 2, gfx::kBalloonRight);
    } else if (shared::PointInRect(pointer, kClearAll.hit)) {
        say("スコアファイルを初期化します。", 8, 2, gfx::kBalloonAbove);
    }
}

SceneId ScoreTick(game::Game& game) {
    gfx::Display& d = game.display;
    files::ScoreStore& score = game.files.score;
    const shared::Point pointer = game.input.PointerPos;
    const bool click = scene::Clicked(game);
    // Has side effects besides the test, the hover tick and the highlight, so call it once per
    // button and frame.
    const auto hover = [&](const Button& button) {
        if (!shared::PointInRect(pointer, button.hit)) return false;
        scene::HoverTick(game);
        scene::DrawMenuHighlight(game, 488, button.hit.top);
        return true;
    };
    const auto pageClick = [&] { audio::PlaySoundEffect(game.sound, game.shell.options, audio::Slot::Effect2); };
    SceneId result = SceneId::Score;
    bool hovered = false;

    if (d.BackBuffer && d.SceneSurface) d.BackBuffer->BltFast(0, 0, *d.SceneSurface, nullptr, false);
    if (hover(kNext)) {
        hovered = true;
        if (click) {
            pageClick();
            // On the last page a click is still heard, but the page stays and nothing is read.
            if (score.ScorePage < kLastPage) {
                ++score.ScorePage;
                files::LoadScorePage(score, score.ScorePage);
            }
        }
    }
    if (hover(kPrevious)) {
        hovered = true;
        if (click) {
            pageClick();
            // Stops at page 0 instead of going below it; the load that follows then reads page 0
            // again.
            if (score.ScorePage > 0) --score.ScorePage;
            files::LoadScorePage(score, score.ScorePage);
        }
    }
    if (hover(kBack)) {
        hovered = true;
        if (click) {
            audio::LoadAndPlay(game.sound, game.shell.options, audio::Slot::Effect1, "Sound/osha.wav");
            result = SceneId::Select;
        }
    }
    // Called on its own line because inside the || it would be skipped whenever `hovered` was
    // already true. The result is also needed after the page is drawn.
    const bool onClearAll = hover(kClearAll);
    hovered = hovered || onClearAll;
    DrawScorePage(game);
    ScoreHints(game, pointer);
    // The question waits until page and hints are drawn, because no frame runs while it is open.
    if (onClearAll && click) {
        pageClick();
        if (scene::AskOkCancel(game, "スコアを初期化します。よろしいですか？", "スコアの初期化")) {
            files::DeleteScoreFile(score, game.trace);
        }
    }
    if (!hovered) scene::ArmHoverTick(game);
    return result;
}

// ---------------------------------------------------------------- rebuild

int ScoreRestore(game::Game& game) {
    // A reloaded picture lacks the wash and titles, so they are drawn again. The scores live in
    // game.files.score, not in the surface, and need no new read.
    if (scene::ReloadBackground(game, "SCORE:サーフェイス①の読みこみに失敗") == 0) return 0;
    DrawScoreHeader(game);
    return 1;
}

}  // namespace

// Also returns 0 for a board without pieces, which keeps the division valid. On 9 pieces, 45
// seconds is 5 per piece and earns 6 figures; 0 seconds gives 11 and so none; 200 seconds gives
// -11, which is 245 as a byte, and so none.
uint8_t ScoreRating(uint16_t clockWord, int pieces) {
    if (pieces <= 0) return 0;
    const double seconds = files::ScoreSecondsValue(clockWord);
    // Through a signed value: a slow time gives a negative count, which as
    // a byte is far above ten and so shows no figure.
    const auto r = static_cast<uint8_t>(static_cast<int32_t>(11.0 - seconds / pieces));
    return r > 10 ? 0 : r;
}

uint8_t SwayPhase(uint32_t frameMs, int line) {
    uint32_t p = (frameMs >> 6) & 0x1F;
    for (int i = 1; i <= line; ++i) {
        p += static_cast<uint32_t>(i);
        if (p > 31) p -= 31;
    }
    return static_cast<uint8_t>(p);
}

// Runs right for phases 0 to 15 (128 to 143) and back for 16 to 31 (143 to 128). Both ends last
// two phases, so the digits turn without a jump; phase 20 gives 139.
int32_t UnitsDigitX(uint8_t phase) {
    const int32_t o = phase & 15;
    return (phase & 16) != 0 ? 143 - o : 128 + o;
}

std::string ScoreLineLabel(int across, int down) {
    char label[16];
    std::snprintf(label, sizeof label, "%2d - %2d", across, down);
    return label;
}

// The result is a view that owns no text, so use it at once and do not keep it across a page load.
std::string_view ScoreLineName(const files::ScoreStore& score, int line) {
    const std::string_view name = files::ScorePageName(score, line);
    return name.empty() ? std::string_view("NO_DATA") : name;
}

void DrawScoreHeader(game::Game& game) {
    gfx::Display& d = game.display;
    if (!d.SceneSurface) return;
    const Rect header{16, 8, 618, 474};
    // The wash comes before the titles so that it does not tint them. It blends with what is
    // there, so a second call on the same picture would deepen it; call this once per fresh
    // picture.
    gfx::BlendRect(*d.SceneSurface, &header, 0xFF0000, 64, game.trace);
    platform::TextContext dc(game.text.engine, *d.SceneSurface);
    if (!dc) return;
    dc.SelectFont(game.text.GameFont.get());
    dc.SetBkMode(platform::BkMode::Transparent);
    dc.SetTextColor(0xFFFFFF);
    dc.TextOut(16, 8, "LEVEL");
    dc.TextOut(96, 8, "TIME");
    dc.TextOut(212, 8, "FILENAME");
}

const scene::SceneRow kScoreScene = {
    .enter = ScoreEnter,
    .tick = ScoreTick,
    .restore = ScoreRestore,
    .keepsBackground = true,
    .keys = kScoreKeys,
    .pictures = files::BackgroundPictures,
};

}  // namespace menus
