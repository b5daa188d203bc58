// The play scene's frames on the largest board over a played game (tick and
// present), the frames that start a slide and redraw every panel, and the
// frames that entering a game on a 4000 x 3000 JPEG spends while the loader
// fits it.
#include <benchmark/benchmark.h>

#include <jpeglib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/frame_loop.h"
#include "app/window.h"
#include "game/game.h"
#include "jpeg_support.h"
#include "platform/headless/headless_frontend.h"
#include "puzzle/hand_over.h"
#include "puzzle/solver.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBudgetMs = 1000.0 / 60.0;

// A picture with gradients, detail and noise, so it decodes like a photograph.
std::string WriteJpeg(int width, int height) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("pomuru_game_main_bench_" + std::to_string(::getpid()) + "_" +
                               std::to_string(width) + ".jpg"))
                                 .string();
    return bench_support::WritePhotoJpeg(path, width, height) ? path : std::string();
}

struct Picture {
    std::string path;
    explicit Picture(int width, int height) : path(WriteJpeg(width, height)) {}
    ~Picture() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

struct Session {
    platform::HeadlessFrontEnd fe;
    game::Game game{fe};

    bool Start() {
        // No sound device: the frames are what is measured.
        setenv("SDL_AUDIODRIVER", "none", 0);
        game.trace.echo = false;
        if (!app::StartUp(game)) return false;
        platform::WindowEvent e;
        while (fe.PollEvent(e)) app::HandleWindowEvent(game, e);
        game.shell.options.screenEffects = false;
        app::RunFrame(game, 1);
        return true;
    }
    // As the set-up scene's start does it, the whole fitted picture as region.
    double Enter(const std::string& path, int size) {
        puzzle::HandOverPuzzle(game, {0, 0, 640, 480}, size, size, path);
        game.shell.CurrentScene = shared::SceneId::GameMain;
        return Frame();
    }
    // One frame in milliseconds; a late frame never sleeps, even virtually.
    double Frame() {
        fe.Advance(17);
        const auto start = Clock::now();
        app::RunFrame(game, 1);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
};

double Percentile(std::vector<double> v, double share) {
    if (v.empty()) return 0.0;
    const auto k = static_cast<std::ptrdiff_t>(share * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + k, v.end());
    return v[static_cast<size_t>(k)];
}
double Median(const std::vector<double>& v) { return Percentile(v, 0.5); }

// A 16 x 16 game: the shuffle, the start, then a player's clicks until the
// player has made 300 slides (the moves a player would make, worked out by the
// solver's rules on the board as it stands).
void GameMainFrames16x16(benchmark::State& state) {
    const Picture picture(640, 480);
    std::vector<double> frames, slideStarts;
    for (auto _ : state) {
        Session s;
        if (!s.Start()) {
            state.SkipWithError("start-up failed");
            return;
        }
        s.Enter(picture.path, 16);
        puzzle::Solver planner;
        int slides = 0;
        for (int i = 0; i < 20000 && slides < 300; ++i) {
            puzzle::GameMainState& m = s.game.play.main;
            if (m.GameState == 0x00) {
                shared::Point p;
                if (puzzle::SolverStep(planner, s.game.play.board, p) != 0x40) break;
                s.fe.MovePointer(p);
                s.fe.ButtonDown();
            }
            const uint32_t composedBefore = m.view.StripComposed;
            const double ms = s.Frame();
            s.fe.ButtonUp();
            s.fe.MovePointer({630, 300});
            frames.push_back(ms);
            if (composedBefore == 0 && m.view.StripComposed == 1) {
                slideStarts.push_back(ms);
                if ((m.GameState & 0xF0) == 0) ++slides;
            }
        }
    }
    const double median = Median(frames);
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["median_ms"] = median;
    state.counters["median_budget_percent"] = median / kBudgetMs * 100.0;
    state.counters["slide_start_median_percent"] = Median(slideStarts) / kBudgetMs * 100.0;
    state.counters["slide_start_p95_percent"] = Percentile(slideStarts, 0.95) / kBudgetMs * 100.0;
    state.counters["slide_start_max_percent"] =
        slideStarts.empty() ? 0.0 : *std::max_element(slideStarts.begin(), slideStarts.end()) / kBudgetMs * 100.0;
}
BENCHMARK(GameMainFrames16x16)->Unit(benchmark::kMillisecond)->Iterations(3);

// Entering a game with a photo the cache does not hold: the picture is
// fitted on the loader thread while the frames go on (as on the desktop,
// one real frame period apart), and the entry runs once it is ready. The
// most expensive of those frames, and how many the entry waited.
void EnterWithLargeJpeg(benchmark::State& state) {
    const Picture picture(4000, 3000);
    std::vector<double> worst, waited;
    for (auto _ : state) {
        Session s;
        s.fe.SetLoadsWithinFrame(false);
        if (!s.Start()) {
            state.SkipWithError("start-up failed");
            return;
        }
        double longest = s.Enter(picture.path, 4);
        int frames = 0;
        while (s.game.scenes.EnteredScene != shared::SceneId::GameMain && frames < 600) {
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
            longest = std::max(longest, s.Frame());
            ++frames;
        }
        worst.push_back(longest);
        waited.push_back(frames);
    }
    state.counters["worst_frame_ms"] = Median(worst);
    state.counters["worst_frame_budget_percent"] = Median(worst) / kBudgetMs * 100.0;
    state.counters["frames_waited"] = Median(waited);
}
BENCHMARK(EnterWithLargeJpeg)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
