// A new player's first start: registering the pictures the game ships with
// (the search of the data folder's pictures/, the records, file/ made)
// and the list view reloaded over them, as the start-up does it before
// the title. Warm disk cache.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/frame_loop.h"
#include "game/game.h"
#include "files/list_panel.h"
#include "files/registration.h"
#include "platform/headless/headless_frontend.h"

namespace {

namespace fs = std::filesystem;

// range(0): 1 when the list view is reloaded after the registration, as
// the start-up does (it loads the preview of the first picture).
void BM_FirstStartRegistration(benchmark::State& state) {
    const fs::path work = fs::temp_directory_path() / ("pomuru_first_start_bench_" + std::to_string(::getpid()));
    fs::create_directories(work / "pictures");
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(POMURU_SOURCE_DIR) / "assets" / "pictures"))
        fs::copy_file(e.path(), work / "pictures" / e.path().filename(), fs::copy_options::overwrite_existing);
    const fs::path previous = fs::current_path();
    fs::current_path(work);

    platform::HeadlessFrontEnd fe;
    game::Game game(fe);
    game.trace.echo = false;
    app::StartUp(game);
    game.files.shippedPictures = (work / "pictures").string();
    size_t registered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all("file");
        state.ResumeTiming();
        registered = files::RegisterShippedPictures(game);
        if (state.range(0)) files::ReloadPathList(game);
    }
    state.counters["pictures"] = static_cast<double>(registered);
    fs::current_path(previous);
    std::error_code ignored;
    fs::remove_all(work, ignored);
}
BENCHMARK(BM_FirstStartRegistration)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
