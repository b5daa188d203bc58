// Pictures fitted off the frame thread, measured on the headless front end
// with pictures arriving as on the desktop (frames go on while the loader
// fits, one real frame period apart):
//
// BM_TourWorstFrame: the most expensive frame of a tour of every scene and
// of every list step, wheel notch and random pick, with six 12-megapixel
// JPEGs registered, in per cent of the 16.7 ms budget; and how many fits
// each picture shown took.
// BM_StepToPreview: frames from a list step to its preview on the screen,
// with the neighbours fitted ahead and cold, beside one decode of the photo.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/frame_loop.h"
#include "app/window.h"
#include "files/list_panel.h"
#include "files/path_list.h"
#include "game/game.h"
#include "jpeg_support.h"
#include "photo_folder.h"
#include "platform/headless/headless_frontend.h"

namespace {

using shared::SceneId;
using Clock = std::chrono::steady_clock;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// The frame thread's own processor time, which a loaded machine's other
// work does not inflate.
double ThreadMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// A started game whose pictures arrive frames later, as on the desktop;
// each frame's work timed, and a real frame period between frames for
// the loader to work in.
struct Player {
    platform::HeadlessFrontEnd fe;
    game::Game game{fe};
    double worstMs = 0, worstCpuMs = 0;
    int frames = 0;

    bool Start() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        fe.SetLoadsWithinFrame(false);
        game.trace.echo = false;
        if (!app::StartUp(game)) return false;
        platform::WindowEvent e;
        while (fe.PollEvent(e)) app::HandleWindowEvent(game, e);
        return true;
    }
    void Frame() {
        const auto due = Clock::now() + std::chrono::microseconds(16667);
        fe.Advance(16);
        const auto t0 = Clock::now();
        const double cpu0 = ThreadMs();
        app::LoopTurn(game);
        const double cpu = ThreadMs() - cpu0;
        const std::chrono::duration<double, std::milli> spent = Clock::now() - t0;
        if (std::getenv("POMURU_BENCH_FRAMES") && spent.count() > 1.5)
            std::fprintf(stderr, "frame %d scene %d entered %d busy %u: %.2f ms, %.2f ms of processor\n", frames,
                         static_cast<int>(game.shell.CurrentScene), static_cast<int>(game.scenes.EnteredScene),
                         game.shell.TransitionBusy, spent.count(), cpu);
        worstMs = std::max(worstMs, spent.count());
        worstCpuMs = std::max(worstCpuMs, cpu);
        ++frames;
        std::this_thread::sleep_until(due);
    }
    void Until(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit && !done(); ++i) Frame();
    }
    void Settle() {
        Until([&] { return game.shell.TransitionBusy == 0 && game.scenes.EnteredScene == game.shell.CurrentScene; });
        Frame();
    }
    void Enter(SceneId id) {
        game.shell.CurrentScene = id;
        Frame();
        Settle();
    }
    void Click(int x, int y) {
        fe.MovePointer({x, y});
        fe.ButtonDown();
        Frame();
        fe.ButtonUp();
        Frame();
        Frame();
    }
    void Wheel(int32_t value) {
        platform::WindowEvent e;
        e.kind = platform::WindowEvent::Kind::Wheel;
        e.value = value;
        fe.Queue(e);
        Frame();
        Frame();
    }
    // Steps, wheel notches and random picks in a list scene.
    void BrowseList(bool randomButton) {
        for (int i = 0; i < 3; ++i) Click(254, 218);
        Click(254, 136);
        Wheel(-120);
        Wheel(120);
        Wheel(-240);
        if (randomButton) {
            for (int i = 0; i < 3; ++i) Click(380, 430);
        }
        fe.MovePointer({10, 470});
    }
};

void BM_TourWorstFrame(benchmark::State& state) {
    bench_support::PhotoFolder folder(6, 6);
    for (auto _ : state) {
        Player p;
        if (!p.Start()) {
            state.SkipWithError("start-up failed");
            return;
        }
        p.fe.MovePointer({10, 470});
        p.Settle();
        // The first frames fit the title's picture; the tour is measured
        // from the title on.
        p.worstMs = p.worstCpuMs = 0;
        p.frames = 0;
        p.Enter(SceneId::Select);
        p.Enter(SceneId::Option);
        p.Enter(SceneId::Score);
        p.Enter(SceneId::FileList);
        p.BrowseList(false);
        p.Enter(SceneId::GameSelect);
        p.BrowseList(true);
        p.Click(540, 430);  // start
        p.Settle();
        p.Enter(SceneId::GameClear);
        p.Enter(SceneId::GameSelect);
        p.Enter(SceneId::Start);
        std::set<std::string> shown;
        uint64_t fits = 0;
        for (const std::string& path : folder.paths) {
            fits += p.game.pictures.FitsOf(path);
            if (p.game.pictures.FitsOf(path) > 0) shown.insert(path);
        }
        state.counters["worst_frame_budget_percent"] = p.worstMs / kFrameBudgetMs * 100.0;
        state.counters["worst_frame_cpu_budget_percent"] = p.worstCpuMs / kFrameBudgetMs * 100.0;
        state.counters["frames"] = p.frames;
        state.counters["fits_per_picture"] = shown.empty() ? 0.0 : static_cast<double>(fits) / shown.size();
    }
}
BENCHMARK(BM_TourWorstFrame)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_StepToPreview(benchmark::State& state) {
    bench_support::PhotoFolder folder(12, 12);
    double decodeMs = 0;
    {
        const auto t0 = Clock::now();
        bench_support::BareDecode(folder.paths[0]);
        decodeMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    for (auto _ : state) {
        Player p;
        if (!p.Start()) {
            state.SkipWithError("start-up failed");
            return;
        }
        p.game.shell.options.screenEffects = false;
        p.fe.MovePointer({10, 470});
        p.Settle();
        p.Enter(SceneId::GameSelect);
        files::ListPanel& panel = p.game.files.panel;
        files::PathListView& view = p.game.files.pathList;
        auto selection = [&] { return folder.paths[files::SelectedPathIndex(view)]; };
        auto fitted = [&](int step) {
            const int64_t n = view.PathCount, at = files::SelectedPathIndex(view);
            return p.game.pictures.Ready(folder.paths[static_cast<size_t>(((at + step) % n + n) % n)]);
        };
        p.Until([&] { return !p.game.pictures.Busy() && fitted(1); });
        // The step is made after its frame is drawn: frames from the one
        // after the press to the one that shows the new picture.
        p.fe.MovePointer({254, 218});
        p.fe.ButtonDown();
        p.Frame();
        p.fe.ButtonUp();
        int warm = 0;
        p.Until([&] { return ++warm, panel.PreviewSource == selection(); });
        // Cold: a jump to the far side of the list, where nothing is fitted.
        p.Until([&] { return !p.game.pictures.Busy(); });
        files::JumpSelection(view, (files::SelectedPathIndex(view) + 6) % view.PathCount);
        files::WrapCursor(view);
        panel.ListSubstate = files::kListRefresh;
        const auto t0 = Clock::now();
        int cold = 0;
        p.Until([&] { return ++cold, panel.PreviewSource == selection(); });
        state.counters["warm_frames"] = warm - 1;
        state.counters["cold_frames"] = cold - 1;
        state.counters["cold_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        state.counters["decode_ms"] = decodeMs;
    }
}
BENCHMARK(BM_StepToPreview)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
