// Dropping a folder tree of 100000 files onto the window: the whole drop
// handler, from the decoded URIs to the reloaded list view, with the
// folders in the disk cache (the tree is made once and listed before the
// first run). The target is under 2 seconds a drop.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/frame_loop.h"
#include "files/registration.h"
#include "game/game.h"
#include "platform/headless/headless_frontend.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 1000;

// 100 folders of 1000 files, a few of them nested a level deeper; nine in
// ten are pictures.
struct Tree {
    fs::path root;
    Tree() {
        root = fs::temp_directory_path() / ("pomuru_drop_bench_" + std::to_string(::getpid()));
        for (int f = 0; f < kFolders; ++f) {
            fs::path folder = root / ("album " + std::to_string(f));
            if (f % 10 == 0) folder /= "nested";
            fs::create_directories(folder);
            for (int i = 0; i < kFilesPerFolder; ++i) {
                const char* ext = i % 10 == 0 ? ".txt" : (i % 2 ? ".jpg" : ".BMP");
                std::FILE* out = std::fopen((folder / ("photo_" + std::to_string(i) + ext)).c_str(), "wb");
                if (out) std::fclose(out);
            }
        }
        for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        }
    }
    ~Tree() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

void BM_DropFolderTree100k(benchmark::State& state) {
    static Tree tree;
    const fs::path work = tree.root.string() + "_work";
    fs::create_directories(work / "file");
    const fs::path previous = fs::current_path();
    fs::current_path(work);

    platform::HeadlessFrontEnd fe;
    game::Game game(fe);
    game.trace.echo = false;
    app::StartUp(game);
    size_t records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove("file/PathList.ini");
        state.ResumeTiming();
        files::HandleDroppedFiles(game, {tree.root.string()});
        state.PauseTiming();
        records = fs::file_size("file/PathList.ini") / 260;
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(records);
    fs::current_path(previous);
    std::error_code ignored;
    fs::remove_all(work, ignored);
}
BENCHMARK(BM_DropFolderTree100k)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
