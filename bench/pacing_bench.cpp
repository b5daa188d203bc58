// How evenly the desktop window paints: the real game on the GTK front end
// (needs a display; test.sh and the README use Xvfb with openbox), 3000
// frames on the title, the spread of the intervals between paints.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/frame_loop.h"
#include "app/window.h"
#include "game/game.h"
#include "platform/desktop.h"

namespace {

void PaintedIntervals(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const size_t frames = static_cast<size_t>(state.range(0));
    std::vector<double> intervals;
    for (auto _ : state) {
        std::vector<uint64_t> paints;
        paints.reserve(frames + 64);
        const auto frontEnd = platform::CreateDesktopFrontEnd(&paints);
        game::Game game(*frontEnd);
        game.trace.echo = false;
        if (!app::StartUp(game)) {
            state.SkipWithError("start-up failed");
            return;
        }
        // The first paints wait for the window to map; count from then on.
        while (paints.size() < 30 && !game.shell.quitPosted) app::LoopTurn(game);
        const size_t first = paints.size();
        while (paints.size() < first + frames + 1 && !game.shell.quitPosted) app::LoopTurn(game);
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
    const auto at = [&](double q) { return intervals[static_cast<size_t>(q * (intervals.size() - 1))]; };
    double sum = 0;
    for (double ms : intervals) sum += ms;
    state.counters["intervals"] = static_cast<double>(intervals.size());
    state.counters["outside_14_19.4ms_pct"] = 100.0 * static_cast<double>(outside) / intervals.size();
    state.counters["p1_ms"] = at(0.01);
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["mean_ms"] = sum / intervals.size();
}
BENCHMARK(PaintedIntervals)->Arg(3000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
