// GAMECLEAR. Entry records the clear (unless the solver took over), loads
// the puzzle's picture and tints it; the falling blocks bring it in.
#include "puzzle/game_clear.h"

#include <string_view>

#include "files/picture_file.h"
#include "files/score_file.h"
#include "game/game.h"
#include "gfx/balloon.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "platform/text.h"
#include "scene/restore.h"

namespace puzzle {

namespace {

using shared::SceneId;

constexpr const char* kSurfaceFailure = "GAMECLEAR:サーフェイス①の読みこみに失敗";
constexpr shared::Rect kScreen{0, 0, 640, 480};
constexpr shared::Rect kCompleteWord{256, 64, 512, 96};

game::Gesture Continue(const game::Game& game) { return game::ClickWithin(kScreen, game.input.PointerPos); }

constexpr game::KeyBinding kClearKeys[] = {
    {.key = "Return", .gesture = Continue},
    {.key = "space", .gesture = Continue},
};

shared::Rect DigitCell(uint32_t digit) {
    const auto x = static_cast<int32_t>(192 + 32 * digit);
    return {x, 96, x + 32, 160};
}

// The file name as the file system has it; empty once the picture is gone.
std::string ReportedName(const std::string& path) { return files::RegisteredPictureName(path); }

// ---------------------------------------------------------------- entry

// The record is written on entry and again on every rebuild; an equal time
// stores the same record once more, so the rebuild changes nothing.
void RecordClear(game::Game& game) {
    files::ScoreStore& score = game.files.score;
    if (game.play.main.AutoSolveUsed != 0) {
        score.NewRecordFlag = 0;
        return;
    }
    const Board& board = game.play.board;
    if (!files::GameClearTimeTextOut(score, board.columns, board.rows, game.play.gameClock.value,
                                     game.scenes.GamePicturePath, game.trace)) {
        shared::DiagnosticTrace(game.trace, "GameClearTimeTextOut:クリア情報ファイルの書き込みに失敗");
    }
}

void TintPicture(game::Game& game) {
    gfx::Display& d = game.display;
    if (d.SceneSurface) gfx::BlendRect(*d.SceneSurface, &kScreen, ClearTint(game.frameClock.ms), 128, game.trace);
}

// The play scene's picture, which it left in BackgroundPath.
void GameClearPictures(game::Game& game, std::vector<std::string>& paths) {
    if (!game.scenes.BackgroundPath.empty()) paths.push_back(game.scenes.BackgroundPath);
}

int GameClearEnter(game::Game& game) {
    RecordClear(game);
    game.play.clear.PictureName = ReportedName(game.scenes.GamePicturePath);
    gfx::Display& d = game.display;
    d.SceneSurface.reset();
    d.SceneSurface = game.pictures.Take(d, game.scenes.BackgroundPath, platform::MemoryPlacement::Video, game.trace);
    if (!d.SceneSurface) {
        shared::DiagnosticTrace(game.trace, kSurfaceFailure);
        d.SceneSurface = gfx::CreateOffscreenSurface(d, platform::MemoryPlacement::Video);
        if (!d.SceneSurface) {
            shared::DiagnosticTrace(game.trace, kSurfaceFailure);
            return 0;
        }
        gfx::FillSurfaceRect(*d.SceneSurface, nullptr, 0);
    }
    TintPicture(game);
    return 1;
}

// ---------------------------------------------------------------- tick

SceneId GameClearTick(game::Game& game) {
    DrawClearScreen(game, game.input.PointerPos);
    if (shared::PointInRect(game.input.PointerPos, kScreen) && (game.input.ButtonState & 0x0F) != 0) {
        audio::SwitchMusic(game.music, game.trace, game.shell.options, "MIDI/bgm.mid");
        audio::LoadAndPlay(game.sound, game.shell.options, audio::Slot::Effect1, "Sound/Let'sPanelEco.wav");
        return SceneId::GameSelect;
    }
    return SceneId::GameClear;
}

void DrawTexts(game::Game& game, platform::Surface& back) {
    platform::TextContext dc(game.text.engine, back);
    if (!dc) return;
    dc.SelectFont(game.text.GameFont.get());
    dc.SetBkMode(platform::BkMode::Transparent);
    dc.SetTextColor(0xFFFFFF);
    const std::string& name = game.play.clear.PictureName;
    if (!name.empty()) dc.TextOut(320 - (dc.TextExtent(name).width >> 1), 96, name);
    dc.SetTextColor(ClickPleaseColour(game.frameClock.lastTime));
    dc.TextOut(260, 320, "CLICK PLEASE");
    if (game.files.score.NewRecordFlag != 0 && game.play.main.AutoSolveUsed == 0) dc.TextOut(280, 272, "HISCORE!!");
}

void DrawClearTime(game::Game& game, platform::Surface& back, const platform::Surface& atlas) {
    const uint16_t clock = game.play.gameClock.value;
    const uint32_t ms = game.frameClock.ms;
    struct Digit {
        uint32_t shift;
        uint16_t x;
        uint16_t phase;
        uint16_t amplitude;
    };
    const Digit digits[3] = {
        {0, 336, static_cast<uint16_t>((ms >> 4) & 0x3F), 64},
        {4, 304, static_cast<uint16_t>((ms >> 3) & 0x7F), 128},
        {8, 272, static_cast<uint16_t>((ms >> 4) & 0x3F), 64},
    };
    for (const Digit& digit : digits) {
        gfx::WaveSprite(digit.x, 400, back, DigitCell((clock >> digit.shift) & 0xF), atlas, 32, digit.phase,
                        digit.amplitude);
    }
}

void DrawCheer(game::Game& game, platform::Surface& back, shared::Point anchor) {
    const uint32_t ms = game.frameClock.ms;
    if ((ms & 0x3C00) < 0x1800) {
        gfx::DrawMessageBalloon(game.text, back, anchor.x, anchor.y, gfx::BalloonSize(5, 1), gfx::kBalloonAbove,
                                "やったね！");
        return;
    }
    const uint8_t side = (ms & 0x400) != 0 ? gfx::kBalloonLeft : gfx::kBalloonRight;
    if ((ms & 0x200) != 0) {
        gfx::DrawMessageBalloon(game.text, back, anchor.x, anchor.y, gfx::BalloonSize(7, 2), side,
                                "よっしゃ♪　　　　よっしゃ♪");
    } else {
        gfx::DrawMessageBalloon(game.text, back, anchor.x, anchor.y, gfx::BalloonSize(6, 2), side,
                                "ほいさ♪　　　　ほいさ♪");
    }
}

// ---------------------------------------------------------------- rebuild

int GameClearRestore(game::Game& game) {
    RecordClear(game);
    if (scene::ReloadBackground(game, kSurfaceFailure) == 0) return 0;
    TintPicture(game);
    return 1;
}

}  // namespace

uint32_t ClearTint(uint32_t frameMs) { return 0x640064u | (frameMs & 0xFF) << 8; }

uint32_t ClickPleaseColour(uint32_t lastTime) {
    const uint32_t v = (lastTime >> 1) & 0xFF;
    return v | (v & 0xDF) << 8;
}

void DrawClearScreen(game::Game& game, shared::Point anchor) {
    gfx::Display& d = game.display;
    if (!d.BackBuffer) return;
    platform::Surface& back = *d.BackBuffer;
    if (d.SceneSurface) back.BltFast(0, 0, *d.SceneSurface, nullptr, false);
    gfx::DrawFrameRect(back, game.play.SourceRegion, 0x0000FF);
    if (d.AtlasSurface) gfx::WaveSprite(198, 240, back, kCompleteWord, *d.AtlasSurface, 32,
                                        static_cast<uint16_t>((game.frameClock.ms >> 3) & 0xFF), 256);
    DrawTexts(game, back);
    if (d.AtlasSurface) DrawClearTime(game, back, *d.AtlasSurface);
    DrawCheer(game, back, anchor);
}

const scene::SceneRow kGameClearScene = {
    .enter = GameClearEnter,
    .tick = GameClearTick,
    .restore = GameClearRestore,
    .fallingBlocks = true,
    .keys = kClearKeys,
    .pictures = GameClearPictures,
};

}  // namespace puzzle
