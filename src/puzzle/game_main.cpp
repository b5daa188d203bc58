// The play scene. Its state is GameMainState (game/play_state.h): the phase
// in the high nibble of GameState and the animating slide's direction in
// the low one, so that the phase's own work waits while a slide animates.
#include "puzzle/game_main.h"

#include <string>
#include <string_view>

#include "audio/music.h"
#include "audio/sound.h"
#include "files/picture_file.h"
#include "game/game.h"
#include "gfx/balloon.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "puzzle/board_view.h"
#include "puzzle/clock_display.h"
#include "puzzle/slide_click.h"
#include "scene/restore.h"
#include "shared/utf8.h"

namespace puzzle {

namespace {

using audio::Slot;
using shared::Rect;
using shared::SceneId;

constexpr Rect kGiveUpButton{512, 320, 640, 352};
constexpr Rect kSolveButton{512, 256, 640, 288};
constexpr Rect kShuffleButton{512, 208, 640, 240};
constexpr const char* kSurfaceFailure = "GAMEMAIN:サーフェイス①の読みこみに失敗";

shared::Point blankCell(const Board& b) { return {b.blankColumn, b.blankRow}; }

// An arrow moves the panel on the empty cell's far side into it, in the
// arrow's way, as a click on that panel does; with Shift, the whole run up
// to the board's edge, as a click on the farthest panel in line. The
// column and row steps are from the empty cell to the panel.
template <int dc, int dr, bool run>
game::Gesture slideKey(const game::Game& game) {
    const Board& b = game.play.board;
    const int32_t column = b.blankColumn + dc, row = b.blankRow + dr;
    if (column < 0 || column >= b.columns || row < 0 || row >= b.rows) return {};
    if (!run) return game::ClickAt(cellPoint(b, row, column));
    const int32_t farColumn = dc < 0 ? 0 : dc > 0 ? b.columns - 1 : column;
    const int32_t farRow = dr < 0 ? 0 : dr > 0 ? b.rows - 1 : row;
    return game::ClickAt(cellPoint(b, farRow, farColumn));
}

constexpr game::KeyBinding kGameMainKeys[] = {
    {.key = "Left", .gesture = slideKey<+1, 0, false>, .repeats = true},
    {.key = "Right", .gesture = slideKey<-1, 0, false>, .repeats = true},
    {.key = "Up", .gesture = slideKey<0, +1, false>, .repeats = true},
    {.key = "Down", .gesture = slideKey<0, -1, false>, .repeats = true},
    {.key = "Shift+Left", .gesture = slideKey<+1, 0, true>, .repeats = true},
    {.key = "Shift+Right", .gesture = slideKey<-1, 0, true>, .repeats = true},
    {.key = "Shift+Up", .gesture = slideKey<0, +1, true>, .repeats = true},
    {.key = "Shift+Down", .gesture = slideKey<0, -1, true>, .repeats = true},
    {.key = "S", .at = game::Centre(kSolveButton), .padButton = "x"},
    {.key = "R", .at = game::Centre(kShuffleButton)},
    {.key = "BackSpace", .at = game::Centre(kGiveUpButton)},
};

bool clicked(const game::Game& game) { return (game.input.ButtonState & 0x0F) != 0; }

void voice(game::Game& game, const std::string& clip) {
    audio::LoadAndPlay(game.sound, game.shell.options, Slot::Effect2, clip);
}

void balloon(game::Game& game, uint8_t columns, uint8_t lines, uint8_t side, std::string_view text) {
    if (!game.display.BackBuffer) return;
    const shared::Point at = game.input.PointerPos;
    gfx::DrawMessageBalloon(game.text, *game.display.BackBuffer, at.x, at.y, gfx::BalloonSize(columns, lines),
                            side, text);
}

// The name as the file system reports it, or nothing for a missing file.
std::string pictureName(const std::string& path) {
    return std::string(shared::Utf8Cut(files::RegisteredPictureName(path), 127));
}

void layWashes(game::Game& game) {
    if (game.display.WorkSurface) LayClockWashes(*game.display.WorkSurface, game.trace);
}

// ---- Entry ----

// The picture the set-up scene handed over, fitted before the entry.
void GameMainPictures(game::Game& game, std::vector<std::string>& paths) {
    if (!game.scenes.GamePicturePath.empty()) paths.push_back(game.scenes.GamePicturePath);
}

int GameMainEnter(game::Game& game) {
    audio::LoadEffect(game.sound, Slot::Effect1, "Sound/ti.wav");
    audio::LoadEffect(game.sound, Slot::Effect3, "Sound/biyonUP.wav");
    // The clear scene and every rebuild load the picture from here.
    game.scenes.BackgroundPath = game.scenes.GamePicturePath;
    gfx::Display& d = game.display;
    d.SceneSurface = game.pictures.Take(d, game.scenes.BackgroundPath, platform::MemoryPlacement::Video, game.trace);
    if (!d.SceneSurface) {
        d.SceneSurface = gfx::CreateOffscreenSurface(d, platform::MemoryPlacement::Video);
        shared::DiagnosticTrace(game.trace, kSurfaceFailure);
        if (!d.SceneSurface) {
            shared::DiagnosticTrace(game.trace, kSurfaceFailure);
            // The tick still runs without surfaces; it must at least find a
            // board laid out for the counts it was handed.
            BoardSetup(game);
            return 0;
        }
        gfx::FillSurfaceRect(*d.SceneSurface, nullptr, 0);
    }
    BoardSetup(game);
    layWashes(game);
    audio::SwitchMusic(game.music, game.trace, game.shell.options, "MIDI/bgm_.mid");
    return 1;
}

// ---- Tick ----

// Moving onto a button ticks once; the red scribble marks it while the
// pointer stays.
void buttonHighlights(game::Game& game) {
    uint8_t& armed = game.files.panel.HoverTickArmed;
    bool overAny = false;
    for (const Rect& button : {kGiveUpButton, kSolveButton, kShuffleButton}) {
        if (!shared::PointInRect(game.input.PointerPos, button)) continue;
        overAny = true;
        if (armed) {
            audio::PlaySoundEffect(game.sound, game.shell.options, Slot::Effect1);
            armed = 0;
        }
        if (game.display.BackBuffer && game.display.AtlasSurface) {
            const Rect scribble = (game.frameClock.ms & 0x80) ? Rect{512, 96, 640, 128} : Rect{512, 128, 640, 160};
            game.display.BackBuffer->BltFast(button.left, button.top, *game.display.AtlasSurface, &scribble, true);
        }
    }
    if (!overAny) armed = 1;
}

void shuffleChatter(game::Game& game) {
    const uint32_t ms = game.frameClock.ms;
    if ((ms & 0x3C00) < 0x1800) {
        balloon(game, 10, 1, gfx::kBalloonAbove, "シャッフルしま～す！");
    } else {
        const uint8_t side = (ms & 0x400) ? gfx::kBalloonLeft : gfx::kBalloonRight;
        balloon(game, 5, 2, side, (ms & 0x200) ? "まぜ♪　　　　まぜ♪" : "　　まぜ♪まぜ♪　　");
    }
    // Only frames whose clock reading hits these values exactly speak.
    const uint32_t t = ms & 0x1FF;
    if (t == 1) voice(game, "Sound/mazemaze.wav");
    if (t == 32) voice(game, "Sound/orya.wav");
}

void slideTo(game::Game& game, uint8_t phase, shared::Point point) {
    GameMainState& s = game.play.main;
    s.PreviousBlank = blankCell(game.play.board);
    // A button may have cut the last animation short; this slide's own
    // animation starts afresh all the same.
    s.view.StripComposed = 0;
    s.view.SlideOffset = game.play.board.cellSize;
    const SlideDirection moved = SlideWithClick(game.play.board, point, game.sound, game.shell.options);
    s.GameState = static_cast<uint8_t>(phase + static_cast<uint8_t>(moved));
}

void phaseWork(game::Game& game, int32_t elapsed) {
    GameMainState& s = game.play.main;
    switch (s.GameState) {
        case kShuffling: {
            if (elapsed <= 1000) return;
            shared::Point p;
            uint8_t phase = kShuffling;
            if (ShuffleStep(game.play.board, game.random, p) == 0) {
                phase = kReady;
                game.play.gameClock.StateMark = static_cast<int32_t>(game.frameClock.ms);
            }
            slideTo(game, phase, p);
            if (s.GameState & kReady) voice(game, "Sound/junnbihaii.wav");
            return;
        }
        case kReady:
            if (elapsed >= 1500) {
                voice(game, "Sound/hazime.wav");
                s.GameState = kPlaying;
                // The clock takes its first mark on its next tick.
                game.play.gameClock.StateMark = kClockNotStarted;
            } else {
                balloon(game, 10, 1, gfx::kBalloonAbove, "じゃぁ、はじめるよ！");
            }
            return;
        case kSolving: {
            shared::Point p;
            if (SolverStep(game.play.solver, game.play.board, p) == kSolving) {
                slideTo(game, kSolving, p);
            } else {
                s.GameState = kSolved;
            }
            return;
        }
        default:
            return;
    }
}

SceneId GameMainTick(game::Game& game) {
    GameMainState& s = game.play.main;
    GameClock& clock = game.play.gameClock;
    gfx::Display& d = game.display;
    const uint32_t ms = game.frameClock.ms;
    const shared::Point pointer = game.input.PointerPos;

    // 1. Time in the current phase.
    int32_t elapsed = 0;
    if (clock.StateMark == kMarkNotTaken) {
        clock.StateMark = static_cast<int32_t>(ms);
    } else {
        elapsed = static_cast<int32_t>(ms) - clock.StateMark;
        if (elapsed < 0) elapsed += 60000;
    }

    // 2-4. The backdrop, the button marks, the board and any slide.
    if (d.BackBuffer && d.WorkSurface) d.BackBuffer->BltFast(0, 0, *d.WorkSurface, nullptr, false);
    buttonHighlights(game);
    s.GameState = static_cast<uint8_t>((s.GameState & 0xC0) | BoardView(game, s.GameState, s.PreviousBlank));

    // 5. The clock runs while playing or solving, animating or not.
    if ((s.GameState & 0xB0) == 0) {
        ClockTick(clock, ms);
        if (d.BackBuffer && d.AtlasSurface) DrawClock(clock, clock.value, *d.BackBuffer, *d.AtlasSurface);
    }

    // 6. Give up, from any phase.
    if (shared::PointInRect(pointer, kGiveUpButton)) {
        if ((s.GameState & 0xD0) == 0) {
            balloon(game, 2, 13, gfx::kBalloonLeft, "　諦　め　たそらこ　で　試　合　終　了　だ　よ");
        }
        if (clicked(game)) {
            s.GameState = kShuffling;
            audio::SwitchMusic(game.music, game.trace, game.shell.options, "MIDI/bgm.mid");
            voice(game, "Sound/uwaaEco.wav");
            return SceneId::GameSelect;
        }
    }

    // 7. Shuffle again, from any phase, on from the present arrangement.
    if (shared::PointInRect(pointer, kShuffleButton)) {
        if ((s.GameState & 0xD0) == 0) balloon(game, 9, 2, gfx::kBalloonLeft, "もう一度、　　　　混ぜてやりなおすよ");
        if (clicked(game)) {
            s.GameState = kShuffling;
            ResetClock(clock);
            voice(game, "Sound/mazemaze.wav");
            return SceneId::GameMain;
        }
    }

    // 8. The solve button while playing, solving or solved; the chatter
    // while shuffling.
    if ((s.GameState & 0x90) == 0) {
        if (shared::PointInRect(pointer, kSolveButton)) {
            if (s.GameState & kSolving) {
                balloon(game, 11, 1, gfx::kBalloonLeft, "もうちょっと待ってよ！");
            } else {
                balloon(game, 10, 2, gfx::kBalloonLeft, "この先は、　　　　　　僕がといちゃうよ？");
            }
            if (clicked(game)) {
                s.GameState = kSolving;
                if (s.AutoSolveUsed == 0) {
                    s.AutoSolveUsed = 1;
                    voice(game, "Sound/ganbaruzo.wav");
                }
                return SceneId::GameMain;
            }
        }
    } else if (s.GameState & kShuffling) {
        shuffleChatter(game);
    }

    // 9. The phase's own work, only while no slide animates.
    phaseWork(game, elapsed);

    // 10. The player's click slides the run up to the pointed cell.
    if (clicked(game) && s.GameState == kPlaying) slideTo(game, kPlaying, pointer);

    // 11-12. One frame showing the last panel, then a second's pause.
    if (s.GameState == kSolved) {
        s.GameState = kClearPause;
        clock.StateMark = static_cast<int32_t>(ms);
        return SceneId::GameMain;
    }
    if (s.GameState == kClearPause && elapsed > 1000) {
        audio::LoadAndPlay(game.sound, game.shell.options, Slot::Effect1, "Sound/yoshaaEco.wav");
        s.GameState = kShuffling;
        return SceneId::GameClear;
    }
    return SceneId::GameMain;
}

// ---- Rebuild ----

int GameMainRestore(game::Game& game) {
    if (scene::ReloadBackground(game, kSurfaceFailure) == 0) return 0;
    BoardRestore(game);
    layWashes(game);
    return 1;
}

}  // namespace

void BoardSetup(game::Game& game) {
    GameMainState& s = game.play.main;
    game.play.gameClock.StateMark = kMarkNotTaken;
    game.play.solver.SolverPhase = kSolverApproach;
    s.AutoSolveUsed = 0;
    s.PictureName = pictureName(game.scenes.GamePicturePath);
    ResetBoard(game.play.board);
    ResetClock(game.play.gameClock);
    ComposeBoard(game);
}

void BoardRestore(game::Game& game) {
    ComposeBoard(game);
    // A slide still moving goes on being cut from the WorkSurface; without
    // its empty cell the missing panel would slide in with the others.
    if (game.play.main.view.StripComposed != 0) DrawSlidingBlank(game);
}

namespace {

// Whoever ends a game (its own buttons, the clear, or the demonstration
// cancelled by a press) leaves it shuffling with no slide under way, so that
// the next game shuffles and records as a game should.
void GameMainLeave(game::Game& game) {
    game.play.main.GameState = kShuffling;
    game.play.main.view = BoardViewState{};
}

}  // namespace

const scene::SceneRow kGameMainScene = {
    .enter = GameMainEnter,
    .tick = GameMainTick,
    .restore = GameMainRestore,
    .leave = GameMainLeave,
    .keys = kGameMainKeys,
    .pictures = GameMainPictures,
};

}  // namespace puzzle
