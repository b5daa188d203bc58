// Dropping a folder tree of 100000 files onto the window: the whole drop
// handler, from the decoded URIs to the reloaded list view, with the
// folders in the disk cache (the tree is made once and listed before the
// first run). The target is under 2 seconds a drop.
//
// Choosing a folder of 10000 pictures in the folder chooser: from the
// chooser's answer to the picture list entered, its background loaded and
// its list read. The target is under 2 seconds.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/frame_loop.h"
#include "jpeg_support.h"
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

// A game started in a working folder of its own beside the pictures, with
// its file/ made; the folder is left and removed at the end.
struct GameBeside {
    explicit GameBeside(const fs::path& pictures) : work(pictures.string() + "_work"), previous(fs::current_path()) {
        fs::create_directories(work / "file");
        fs::current_path(work);
        game.trace.echo = false;
        app::StartUp(game);
    }
    ~GameBeside() {
        std::error_code ignored;
        fs::current_path(previous, ignored);
        fs::remove_all(work, ignored);
    }
    fs::path work, previous;
    platform::HeadlessFrontEnd fe;
    game::Game game{fe};
};

void BM_DropFolderTree100k(benchmark::State& state) {
    static Tree tree;
    GameBeside beside(tree.root);
    game::Game& game = beside.game;
    // Drops are taken in the picture list only.
    game.shell.options.screenEffects = false;
    game.shell.CurrentScene = shared::SceneId::FileList;
    app::RunFrame(game, 0);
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
}
BENCHMARK(BM_DropFolderTree100k)->Unit(benchmark::kMillisecond)->Iterations(5);

// One folder of 10000 photos of 320 by 240, each a copy of one file.
struct Album {
    fs::path root;
    Album() {
        root = fs::temp_directory_path() / ("pomuru_choose_bench_" + std::to_string(::getpid()));
        fs::create_directories(root);
        const fs::path photo = root / "photo_0.jpg";
        bench_support::WritePhotoJpeg(photo.string(), 320, 240);
        for (int i = 1; i < 10000; ++i) fs::copy_file(photo, root / ("photo_" + std::to_string(i) + ".jpg"));
        for (auto it = fs::directory_iterator(root); it != fs::directory_iterator(); ++it) {
        }
    }
    ~Album() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

void BM_ChooseFolderOf10kPictures(benchmark::State& state) {
    static Album album;
    GameBeside beside(album.root);
    platform::HeadlessFrontEnd& fe = beside.fe;
    game::Game& game = beside.game;
    game.shell.options.screenEffects = false;
    size_t records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ignored;
        fs::remove_all("file", ignored);
        game.shell.CurrentScene = shared::SceneId::Start;
        while (game.scenes.EnteredScene != shared::SceneId::Start) app::LoopTurn(game);
        fe.QueueChooserAnswer({album.root.string()});
        fe.PressKey("Ctrl+D");
        state.ResumeTiming();
        while (game.scenes.EnteredScene != shared::SceneId::FileList) app::LoopTurn(game);
        state.PauseTiming();
        records = game.files.pathList.PathCount;
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_ChooseFolderOf10kPictures)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
