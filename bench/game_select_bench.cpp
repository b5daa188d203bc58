// The set-up scene's costs: one whole frame with 300 registered pictures,
// reloading a list of 10000 entries, and the selection refresh of a
// 12-megapixel JPEG beside a bare libjpeg decode of the same file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "app/frame_loop.h"
#include "app/window.h"
#include "files/list_panel.h"
#include "files/path_list.h"
#include "game/game.h"
#include "jpeg_support.h"
#include "platform/headless/headless_frontend.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// A working directory of its own with file/, and pictures in pics/.
struct BenchDir {
    std::filesystem::path dir, previous;
    BenchDir() : previous(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "pomuru-bench-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(dir / "file");
        std::filesystem::create_directories(dir / "pics");
        std::filesystem::current_path(dir);
    }
    ~BenchDir() {
        std::filesystem::current_path(previous);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // count empty picture files registered in order; gives their paths.
    std::vector<std::string> Register(int count, const std::string& extension) const {
        std::vector<std::string> paths;
        std::string bytes;
        for (int i = 0; i < count; ++i) {
            const std::string path = (dir / "pics" / ("picture " + std::to_string(i) + extension)).string();
            std::ofstream(path).flush();
            std::string record(260, '\0');
            record.replace(0, path.size(), path);
            bytes += record;
            paths.push_back(path);
        }
        std::ofstream("file/PathList.ini", std::ios::binary | std::ios::trunc) << bytes;
        return paths;
    }
};

std::unique_ptr<game::Game> StartedGame(platform::HeadlessFrontEnd& fe) {
    setenv("SDL_AUDIODRIVER", "none", 0);
    auto game = std::make_unique<game::Game>(fe);
    game->trace.echo = false;
    if (!app::StartUp(*game)) return nullptr;
    platform::WindowEvent e;
    while (fe.PollEvent(e)) app::HandleWindowEvent(*game, e);
    return game;
}

// A whole frame of the set-up scene: the panel with 26 name rows, the
// preview stretched into its area, the knobs, the counts, the buttons and
// the start balloon under the pointer.
void BM_GameSelectFrame(benchmark::State& state) {
    BenchDir dir;
    const auto paths = dir.Register(300, ".bmp");
    platform::HeadlessFrontEnd fe;
    auto game = StartedGame(fe);
    if (!game) {
        state.SkipWithError("start-up failed");
        return;
    }
    game->shell.options.screenEffects = false;
    game->files.pathList.Cursor = 150;
    app::RunFrame(*game, 1);
    game->shell.CurrentScene = shared::SceneId::GameSelect;
    fe.MovePointer({540, 430});
    fe.Advance(17);
    app::RunFrame(*game, 1);
    fe.Advance(17);
    app::RunFrame(*game, 1);  // the selection refresh, which is not counted
    if (game->shell.CurrentScene != shared::SceneId::GameSelect || game->files.pathList.PathCount != 300) {
        state.SkipWithError("not in the set-up scene");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        fe.Advance(17);
        app::RunFrame(*game, 1);
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    state.counters["budget_percent"] = spent.count() / static_cast<double>(state.iterations()) / kFrameBudgetMs * 100.0;
}
BENCHMARK(BM_GameSelectFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Counting a list of 10000 entries and filling the window's 256 names;
// the selection's preview is not loaded.
void BM_ReloadPathList10000(benchmark::State& state) {
    BenchDir dir;
    dir.Register(10000, ".jpg");
    files::PathListView view;
    std::string selection;
    for (auto _ : state) {
        view.Cursor = 77;
        files::ReloadPathList(view, selection);
        benchmark::DoNotOptimize(view.NameCache.data());
    }
    if (view.PathCount != 10000 || view.NameCache[0].empty()) state.SkipWithError("list not read");
}
BENCHMARK(BM_ReloadPathList10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 4000 x 3000 picture with gradients, detail and noise, so that it costs
// about what a photograph of that size costs to decode.
std::string WriteTwelveMegapixelJpeg(const std::filesystem::path& path) {
    return bench_support::WritePhotoJpeg(path.string(), 4000, 3000) ? path.string() : std::string();
}

struct Photo {
    BenchDir dir;
    std::string path = WriteTwelveMegapixelJpeg(dir.dir / "pics" / "photo.jpg");
};

Photo& ThePhoto() {
    static Photo photo;
    return photo;
}

void BM_BareDecode12MP(benchmark::State& state) {
    const std::string& path = ThePhoto().path;
    for (auto _ : state) {
        if (!bench_support::BareDecode(path)) {
            state.SkipWithError("no test picture");
            return;
        }
    }
}
BENCHMARK(BM_BareDecode12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// The selection refresh: read the entry, decode and fit the picture into a
// new preview surface. The frame that does it stalls for this long.
void BM_SelectionRefresh12MP(benchmark::State& state) {
    Photo& photo = ThePhoto();
    std::string record(260, '\0');
    record.replace(0, photo.path.size(), photo.path);
    std::ofstream("file/PathList.ini", std::ios::binary | std::ios::trunc) << record;
    platform::HeadlessFrontEnd fe;
    auto game = StartedGame(fe);
    if (!game) {
        state.SkipWithError("start-up failed");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        game->files.panel.ListSubstate = files::kListRefresh;
        files::SelectionRefresh(*game);
        benchmark::DoNotOptimize(game->display.WorkSurface.get());
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    if (game->files.panel.PreviewSource != photo.path) state.SkipWithError("the photo was not the selection");
    state.counters["frames_of_stall"] = spent.count() / static_cast<double>(state.iterations()) / kFrameBudgetMs;
}
BENCHMARK(BM_SelectionRefresh12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
