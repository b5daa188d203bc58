// How evenly the desktop window paints and what it costs: the real game on
// the GTK front end (needs a display; test.sh and the README use Xvfb with
// openbox).
//
// PaintedIntervals/0: 3000 frames on the title, the idle demonstration
// kept from starting. PaintedIntervals/1: 3000 frames with 300 registered
// 12-megapixel JPEGs and the idle demonstration running from the start, so
// that scene changes, random picks and list steps fit pictures all along.
// SceneProcessorUse: the game's processor time in every scene with sound
// and music on, while no picture is being fitted.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/window.h"
#include "files/path_list.h"
#include "game/game.h"
#include "jpeg_support.h"
#include "photo_folder.h"
#include "platform/desktop.h"
#include "puzzle/hand_over.h"

namespace {

using shared::SceneId;

bool Started(game::Game& game, benchmark::State& state) {
    if (app::StartUp(game)) return true;
    state.SkipWithError("start-up failed");
    return false;
}

void PaintedIntervals(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const bool demo = state.range(0) == 1;
    bench_support::PhotoFolder folder(demo ? 300 : 0, 6);
    constexpr size_t kFrames = 3000;
    std::vector<double> intervals;
    uint64_t fits = 0;
    for (auto _ : state) {
        std::vector<uint64_t> paints;
        paints.reserve(kFrames + 64);
        const auto frontEnd = platform::CreateDesktopFrontEnd(&paints);
        game::Game game(*frontEnd);
        game.trace.echo = false;
        if (!Started(game, state)) return;
        scene::IdleDemo& idle = game.scenes.idleDemo;
        // The first paints wait for the window to map; count from then on.
        while (paints.size() < 30 && !game.shell.quitPosted) app::LoopTurn(game);
        const size_t first = paints.size();
        while (paints.size() < first + kFrames + 1 && !game.shell.quitPosted) {
            // The demonstration runs when asked for, and only then.
            if (demo) {
                idle.IdleDemoActive = 1;
            } else {
                idle.IdleSince = 0;
            }
            app::LoopTurn(game);
        }
        fits = game.pictures.Fits();
        app::ReleaseAllResources(game);
        for (size_t i = first + 1; i < paints.size(); ++i)
            intervals.push_back(static_cast<double>(paints[i] - paints[i - 1]) / 1000.0);
    }
    if (intervals.empty()) {
        state.SkipWithError("nothing painted");
        return;
    }
    std::sort(intervals.begin(), intervals.end());
    const auto outside = std::count_if(intervals.begin(), intervals.end(),
                                       [](double ms) { return ms < 14.0 || ms > 19.4; });
    const auto over34 = std::count_if(intervals.begin(), intervals.end(), [](double ms) { return ms > 34.0; });
    const auto at = [&](double q) { return intervals[static_cast<size_t>(q * (intervals.size() - 1))]; };
    double sum = 0;
    for (double ms : intervals) sum += ms;
    state.counters["intervals"] = static_cast<double>(intervals.size());
    state.counters["outside_14_19.4ms_pct"] = 100.0 * static_cast<double>(outside) / intervals.size();
    state.counters["over_34ms"] = static_cast<double>(over34);
    state.counters["p1_ms"] = at(0.01);
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = intervals.back();
    state.counters["mean_ms"] = sum / intervals.size();
    state.counters["pictures_fitted"] = static_cast<double>(fits);
}
BENCHMARK(PaintedIntervals)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

double ProcessSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) * 1e-6;
}

// Every scene for a few seconds once its entry is done and no picture is
// being fitted: the process's processor time over that stretch of time.
void SceneProcessorUse(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    bench_support::PhotoFolder folder(12, 6);
    const struct {
        SceneId id;
        const char* name;
    } scenes[] = {{SceneId::Start, "title"},      {SceneId::Select, "menu"},         {SceneId::Option, "options"},
                  {SceneId::Score, "scores"},     {SceneId::FileList, "file_list"},  {SceneId::GameSelect, "set_up"},
                  {SceneId::GameMain, "playing"}, {SceneId::GameClear, "cleared"}};
    for (auto _ : state) {
        const auto frontEnd = platform::CreateDesktopFrontEnd();
        game::Game game(*frontEnd);
        game.trace.echo = false;
        if (!Started(game, state)) return;
        double worst = 0;
        for (const auto& s : scenes) {
            if (s.id == SceneId::GameMain) puzzle::HandOverPuzzle(game, {0, 0, 640, 480}, 4, 4, folder.paths[0]);
            game.shell.CurrentScene = s.id;
            const auto settle = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (!game.shell.quitPosted && (std::chrono::steady_clock::now() < settle ||
                                              game.shell.TransitionBusy != 0 || game.pictures.Busy()))
                app::LoopTurn(game);
            game.scenes.idleDemo.IdleSince = 0;
            const double cpu0 = ProcessSeconds();
            const auto t0 = std::chrono::steady_clock::now();
            while (!game.shell.quitPosted && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(5)) {
                game.scenes.idleDemo.IdleSince = 0;
                app::LoopTurn(game);
            }
            const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - t0;
            const double percent = 100.0 * (ProcessSeconds() - cpu0) / wall.count();
            state.counters[std::string("cpu_pct_") + s.name] = percent;
            worst = std::max(worst, percent);
            if (game.scenes.EnteredScene != s.id) state.counters[std::string("left_") + s.name] = 1;
        }
        state.counters["cpu_pct_worst"] = worst;
        app::ReleaseAllResources(game);
    }
}
BENCHMARK(SceneProcessorUse)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
