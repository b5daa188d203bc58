#include "app/frame_loop.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/commands.h"
#include "app/startup_dialog.h"
#include "app/window.h"
#include "files/list_panel.h"
#include "files/path_list.h"
#include "files/registration.h"
#include "files/score_file.h"
#include "game/game.h"
#include "game/input.h"
#include "game/key_map.h"
#include "platform/file_ops.h"
#include "resources/icon.h"
#include "resources/menu.h"
#include "scene/dispatch.h"
#include "scene/idle_demo.h"
#include "scene/restore.h"
#include "scene/scene_table.h"

namespace app {

namespace {

using shared::SceneId;

SceneId RunSceneTick(Game& game, SceneId id) {
    const scene::SceneRow& row = scene::SceneRowFor(id);
    return row.tick ? row.tick(game) : SceneId::Quit;
}

}  // namespace

bool StartUp(Game& game) {
    platform::FrontEnd& fe = game.frontEnd;
    game::Shell& shell = game.shell;
    SeedRandom(game.random, fe.CalendarSeconds());
    if (!fe.CreateMainWindow(kWindowTitle, resources::MainMenu(), resources::IconPngs())) {
        DiagnosticTrace(game.trace, "Windowの生成に失敗しました。");
        return false;
    }
    // The settings are asked while the window is still hidden and before
    // any display, sound or music exists; 終了 ends the program here.
    shell.StartupBits = RunStartupDialog(fe);
    StartupSettings settings;
    if (!ConvertStartupBits(shell.StartupBits, settings)) return false;
    shell.options = settings.options;
    shell.displayEmulation = settings.displayEmulation;
    shell.DisplayMode = shell.options.windowMode ? gfx::kWindowMode : gfx::kFullScreen;
    if (shell.DisplayMode == gfx::kFullScreen) fe.SetMenuBar(nullptr);
    fe.ShowMainWindow();
    fe.LoadAccelerators(resources::AcceleratorTable());
    // Emulation changes nothing visible here: every surface is the
    // program's own memory either way.
    if (!gfx::InitDisplay(game.display, fe, shell.DisplayMode,
                          gfx::kCreateDevice | gfx::kClipperInFullScreen | gfx::kFlipToGdi | shell.displayEmulation,
                          game.trace)) {
        DiagnosticTrace(game.trace, "DirectDrawの生成に失敗しました。");
        return false;
    }
    if (scene::RestoreSurfacesDraw(game, SceneId::Quit) == 0) {
        DiagnosticTrace(game.trace, "サーフェイスの初期化に失敗しました。");
        return false;
    }
    // Without a sound device or the soundfont the game plays on silently.
    audio::InitSound(game.sound, game.trace);
    audio::InitMusic(game.music, game.sound, game.trace);
    audio::SwitchMusic(game.music, game.trace, shell.options, "MIDI/bgm.mid");
    // The wheel needs no registered message of its own here (the front end
    // delivers every wheel step as one event), and a shown window paints
    // its whole game area by itself: nothing to register, nothing to
    // invalidate.
    game.text.GameFont = gfx::CreateGameFont(game.text, 20, 0, 700, gfx::kGameFontFace);
    // A write killed between making its copy and renaming it over the list
    // or the scores leaves the copy behind.
    for (const char* copy : {files::kPathTempFile, files::kScoreTempPath}) {
        std::string error;
        if (!platform::RemoveRegularFile(copy, error)) DiagnosticTrace(game.trace, "StartUp: " + error);
    }
    // The backgrounds of the first scenes are picked from the registered
    // pictures; a first start registers the shipped ones, and a missing
    // list after that is simply an empty one.
    files::RegisterShippedPictures(game);
    files::ReloadPathList(game);
    if (!files::InitScoreStore(game.files.score)) DiagnosticTrace(game.trace, "SCORE:動的メモリの読み込みに失敗");
    UpdateFrameClock(game);
    fe.ShowSystemCursor(false);
    return true;
}

std::optional<SceneId> LoopTurn(Game& game) {
    platform::FrontEnd& fe = game.frontEnd;
    platform::WindowEvent event;
    game.shell.quitAsked = false;
    while (!game.shell.quitPosted && fe.PollEvent(event)) HandleWindowEvent(game, event);
    if (game.shell.quitPosted) return std::nullopt;
    if (game.shell.AppActive == 0) {
        // An inactive or minimised window runs no frame and spends no time.
        fe.WaitEvent();
        return std::nullopt;
    }
    const SceneId result = RunFrame(game, 1);
    if (result == SceneId::Quit) PostQuit(game);
    return result;
}

void MessageLoop(Game& game) {
    while (!game.shell.quitPosted) LoopTurn(game);
}

int ProgramEntry(Game& game) {
    if (!StartUp(game)) return 0;
    MessageLoop(game);
    game.frontEnd.ShowSystemCursor(true);
    ReleaseAllResources(game);
    return 0;
}

void UpdateFrameClock(Game& game) {
    game::FrameClock& c = game.frameClock;
    if (c.lastTime == 0) {
        c.ms = 0;
        c.minutes = 0;
        c.lastTime = game.frontEnd.NowMs();
    }
    const uint32_t now = game.frontEnd.NowMs();
    c.ms += now - c.lastTime;
    if (c.ms > 60000) {
        ++c.minutes;
        c.ms -= 60000;
    }
    c.lastTime = now;
}

float LimitFrameRate(Game& game, uint32_t target) {
    game::FrameLimiter& l = game.limiter;
    platform::FrontEnd& fe = game.frontEnd;
    const uint32_t now = fe.NowMs();
    const uint32_t previous = l.previousFrameTime;
    double measured = 60.0;
    if (previous != 0 && previous != now) measured = 1000.0 / (now - previous);
    // Each frame is due one budget after the previous one was due, and the
    // wait lasts until that moment. The plain rule (sleep the budget less
    // the time since the previous frame began, that start taken before its
    // sleep) lets a long sleep excuse the next frame from sleeping, and a
    // cheap frame then runs far above 60 a second. Counting from when the
    // frame was due keeps a late wake or a late frame from adding up, and
    // the monotonic clock finer than a millisecond keeps frames from waking
    // early by the part of a millisecond the game's timer truncates. A frame
    // more than a little late starts the schedule afresh rather than making
    // the next frames early to catch up: an early frame shows as a hitch as
    // much as a late one. The game's own frame clock stays in whole
    // milliseconds.
    const uint64_t nowUs = fe.MonotonicMicros();
    if (target != 0 && previous != 0 && previous != now) {
        const double budget = 1e6 / target;
        constexpr double kCatchUpMicros = 2000.0;
        l.dueMicros += budget;
        const double ahead = l.dueMicros - static_cast<double>(nowUs);
        if (ahead < -kCatchUpMicros) {
            l.dueMicros = static_cast<double>(nowUs);
        } else if (ahead > 0) {
            fe.SleepUntilMicros(static_cast<uint64_t>(l.dueMicros));
        }
    } else {
        l.dueMicros = static_cast<double>(nowUs);
    }
    fe.FrameDue();
    l.previousFrameTime = now;
    return static_cast<float>(measured);
}

SceneId RunFrame(Game& game, int pollButton) {
    game::Shell& shell = game.shell;
    UpdateFrameClock(game);
    shell.lastFps = LimitFrameRate(game, 60);
    if (pollButton != 0) game.input.ButtonState = game.frontEnd.PollLeftButton();
    if (shell.LeftButtonEnabled == 0) game.input.ButtonState = 0;
    game.input.PointerPos = game::ReadPointer(game.frontEnd, game.input.PointerPos);
    game::ApplyKeys(game, scene::SceneRowFor(shell.CurrentScene).keys);
    scene::RunIdleTiming(game);

    shell.TransitionBusy = 0;
    const SceneId entered = game.scenes.EnteredScene;
    const SceneId next = scene::ChangeScene(game, shell.CurrentScene);
    if (shell.logScenes && game.scenes.EnteredScene != entered)
        std::fprintf(stderr, "scene %u\n", shared::SceneNumber(game.scenes.EnteredScene));
    if (next == SceneId::Quit) {
        shell.CurrentScene = SceneId::Quit;
        ReleaseAllResources(game);
        return SceneId::Quit;
    }
    if (next == SceneId::TransitionFrame) {
        shell.TransitionBusy = 1;
    } else {
        ShowChosenPictureOnEntry(game, next);
        // A tick reads its own id from the shell, as the id it returns to stay.
        shell.CurrentScene = next;
        shell.CurrentScene = RunSceneTick(game, next);
    }

    scene::DrawIdleDemoBanner(game);
    gfx::Display& d = game.display;
    if (d.BackBuffer) {
        game::DrawPointerSprite(game.frontEnd, game.frameClock, game.input.PointerPos, *d.BackBuffer,
                                d.AtlasSurface.get(), game.input.keys.at);
    }
    if (shell.options.frameRate) gfx::DrawFpsCounter(game.text, d, shell.lastFps);
    if (gfx::PresentFrame(d, shell.DisplayMode) == 0) {
        // The back buffer belongs to the primary's chain and comes back with it.
        if (d.PrimarySurface) d.PrimarySurface->Restore();
        if (d.BackBuffer) d.BackBuffer->Restore();
        scene::RestoreSurfacesDraw(game, shell.CurrentScene);
    }
    return shell.CurrentScene;
}

}  // namespace app
