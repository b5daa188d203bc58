// The long run: the idle demonstration looping for one hour of play on the
// headless front end (virtual clock, 60 frames a second), with JPEG and
// bitmap pictures registered so that every entry loads its backgrounds, the
// clips and the songs as in a real game. On the title, after each round of
// the demonstration, it samples the heap in use (mallinfo2), the resident
// memory and the open files ten seconds into the next wait. Takes about
// five minutes (the mixer renders every clip and song flat out); run it by
// hand: build/bench/demo_soak_bench (POMURU_SOAK_MINUTES=N for N minutes of
// play instead of 60).
//
// Counters: loops; heap_growth_kB and rss_growth_kB, the largest sample
// from the second loop on less the second loop's (the first loop still
// fills caches: fonts, the soundfont, the text engine); fd_spread, the
// largest less the smallest count of open files over all loops.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/window.h"
#include "game/game.h"
#include "platform/headless/headless_frontend.h"
#include "support/picture_files.h"

namespace {

namespace fs = std::filesystem;

void WriteJpeg(const std::string& path, int width, int height, int seed) {
    auto clamp = [](double v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    testing_support::WriteJpeg(
        path, width, height,
        [&](int x, int y) {
            const double wave = 60.0 * std::sin((x + seed * 37) * 0.02) * std::cos(y * 0.015);
            return testing_support::Colour{clamp(x * 200.0 / width + wave), clamp(y * 200.0 / height - wave + seed * 20),
                                           clamp(128 + wave)};
        },
        85);
}

// A 24-bit bottom-up bitmap.
void WriteBmp(const std::string& path, int width, int height, int seed) {
    const int rowBytes = (width * 3 + 3) & ~3;
    const uint32_t imageSize = static_cast<uint32_t>(rowBytes * height);
    std::vector<uint8_t> bytes(54 + imageSize, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, imageSize);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bytes.data() + 54 + static_cast<size_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            row[3 * x + 0] = static_cast<uint8_t>((x * 3 + seed * 50) & 0xFF);
            row[3 * x + 1] = static_cast<uint8_t>((y + x / 2) & 0xFF);
            row[3 * x + 2] = static_cast<uint8_t>((y * 2) & 0xFF);
        }
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// The game's folder: its clips and songs, a file/ folder with the picture
// list, and the pictures.
class SoakFolder {
public:
    SoakFolder() : previous_(fs::current_path()) {
        std::string pattern = (fs::temp_directory_path() / "pomuru-soak-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        fs::create_directory_symlink(fs::path(POMURU_SOURCE_DIR) / "assets/Sound", root_ / "Sound");
        fs::create_directory_symlink(fs::path(POMURU_SOURCE_DIR) / "assets/MIDI", root_ / "MIDI");
        fs::create_directory(root_ / "file");
        fs::create_directory(root_ / "pictures");
        std::string list;
        auto add = [&](const fs::path& p) {
            std::string record(260, '\0');
            record.replace(0, p.string().size(), p.string());
            list += record;
        };
        for (int i = 0; i < 4; ++i) {
            const fs::path p = root_ / "pictures" / ("写真" + std::to_string(i) + ".jpg");
            WriteJpeg(p.string(), 1600 + 400 * i, 1200 + 150 * i, i);
            add(p);
        }
        for (int i = 0; i < 2; ++i) {
            const fs::path p = root_ / "pictures" / ("絵 " + std::to_string(i) + ".bmp");
            WriteBmp(p.string(), 800 - 160 * i, 600 + 100 * i, i);
            add(p);
        }
        std::ofstream(root_ / "file/PathList.ini", std::ios::binary).write(list.data(),
                                                                          static_cast<std::streamsize>(list.size()));
        fs::current_path(root_);
    }
    ~SoakFolder() {
        std::error_code ignored;
        fs::current_path(previous_, ignored);
        fs::remove_all(root_, ignored);
    }

private:
    fs::path previous_;
    fs::path root_;
};

struct Sample {
    double heapKb;
    double rssKb;
    int fds;
    double clipsKb;  // the clips the three slots hold, 16-bit stereo
    int playingOn;   // dropped clips still sounding
};

Sample Measure(const game::Game& game) {
    Sample s{};
    // Clips dropped while they sounded are freed at the next clip the game
    // loads or plays; nothing does on the title, so they are freed here.
    if (game.sound.SoundDevice) s.playingOn = static_cast<int>(game.sound.SoundDevice->PlayingOnCount());
    for (const audio::SoundBuffer* slot : {&game.sound.EffectSlot1, &game.sound.EffectSlot2, &game.sound.EffectSlot3}) {
        if (*slot) s.clipsKb += (*slot)->Frames() * 4.0 / 1024.0;
    }
    s.heapKb = static_cast<double>(mallinfo2().uordblks) / 1024.0;
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    s.rssKb = static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024.0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++s.fds;
    }
    return s;
}

void BM_DemoSoakOneHour(benchmark::State& state) {
    // The clips and songs are mixed as with a sound card, into nothing and
    // as fast as the mixer goes, so that a clip has played out by the time
    // the virtual clock says it has (the dummy driver keeps to real time,
    // and this run is much faster than that).
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    setenv("SDL_DISKAUDIODELAY", "0", 0);
    // POMURU_SOAK_MINUTES shortens (or lengthens) the hour.
    const char* minutes = std::getenv("POMURU_SOAK_MINUTES");
    const uint32_t kHourMs = (minutes ? static_cast<uint32_t>(std::atoi(minutes)) : 60u) * 60u * 1000u;
    std::vector<Sample> samples;
    uint64_t frames = 0;
    for (auto _ : state) {
        SoakFolder folder;
        platform::HeadlessFrontEnd fe(1000000, 20261218);
        game::Game game(fe);
        game.trace.echo = false;
        if (!app::StartUp(game)) {
            state.SkipWithError("start-up failed");
            return;
        }
        const uint32_t start = fe.NowMs();
        bool demoRan = false;
        bool waiting = false;
        uint32_t sampleAt = 0;
        while (fe.NowMs() - start < kHourMs) {
            app::LoopTurn(game);
            ++frames;
            const scene::Scenes& s = game.scenes;
            if (s.idleDemo.IdleDemoActive != 0) demoRan = true;
            const bool onTitle = s.EnteredScene == shared::SceneId::Start && s.TransitionActive == 0 &&
                                 game.shell.CurrentScene == shared::SceneId::Start;
            // Ten seconds into the next wait: the clips of the last round
            // have played out and their buffers are gone.
            if (demoRan && onTitle && s.idleDemo.IdleDemoActive == 0) {
                demoRan = false;
                sampleAt = fe.NowMs() + 10000;
                waiting = true;
            }
            if (waiting && onTitle && static_cast<int32_t>(fe.NowMs() - sampleAt) >= 0) {
                waiting = false;
                samples.push_back(Measure(game));
            }
        }
        app::ReleaseAllResources(game);
    }
    if (samples.size() < 3) {
        state.SkipWithError("fewer than three rounds of the demonstration");
        return;
    }
    double heapMax = 0, rssMax = 0;
    int fdMin = samples[0].fds, fdMax = samples[0].fds;
    std::fprintf(stderr, "loop  heap in use kB  resident kB  open files  clips held kB  still sounding\n");
    for (size_t i = 0; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        std::fprintf(stderr, "%4zu  %14.0f  %11.0f  %10d  %13.0f  %14d\n", i + 1, s.heapKb, s.rssKb, s.fds, s.clipsKb,
                     s.playingOn);
        if (i >= 1) {
            heapMax = std::max(heapMax, s.heapKb);
            rssMax = std::max(rssMax, s.rssKb);
        }
        fdMin = std::min(fdMin, s.fds);
        fdMax = std::max(fdMax, s.fds);
    }
    state.counters["loops"] = static_cast<double>(samples.size());
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["heap_loop2_kB"] = samples[1].heapKb;
    state.counters["heap_growth_kB"] = heapMax - samples[1].heapKb;
    state.counters["rss_loop2_kB"] = samples[1].rssKb;
    state.counters["rss_growth_kB"] = rssMax - samples[1].rssKb;
    state.counters["fd_spread"] = fdMax - fdMin;
}
BENCHMARK(BM_DemoSoakOneHour)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
