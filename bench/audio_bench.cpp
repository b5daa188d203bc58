// What the music and the clips cost while they play: the game's own song
// with all three effect slots sounding, through the real mixing path (SDL's
// audio thread, SDL_mixer's channels and the synthesiser's render hook) on
// SDL's disk driver writing to /dev/null. The budget is 5 % of one core.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/midi_file.h"
#include "audio/music.h"
#include "audio/sound.h"

namespace {

constexpr uint64_t kRate = platform::kOutputRate;
constexpr double kAudioSeconds = 10.0;

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::string Asset(const std::string& name) { return std::string(POMURU_SOURCE_DIR) + "/assets/" + name; }

struct Playing {
    shared::Trace trace;
    shared::OptionFlags options;
    audio::Sound sound;
    audio::Music music;

    // The longest voice, a menu tick and the slide click, over the song.
    bool Start() {
        trace.echo = false;
        audio::InitSound(sound, trace);
        audio::InitMusic(music, sound, trace);
        audio::SwitchMusic(music, trace, options, Asset("MIDI/bgm.mid"));
        audio::LoadEffect(sound, audio::Slot::Effect1, Asset("Sound/pomuruPanelEco.wav"));
        audio::LoadEffect(sound, audio::Slot::Effect2, Asset("Sound/ti.wav"));
        audio::LoadEffect(sound, audio::Slot::Effect3, Asset("Sound/biyonUP.wav"));
        return sound.SoundDevice && music.MusicPerformance && music.CurrentMusic && sound.EffectSlot1 &&
               sound.EffectSlot2 && sound.EffectSlot3;
    }

    // A clip that has ended starts again, so all three always sound.
    void KeepClipsSounding() {
        for (audio::Slot slot : {audio::Slot::Effect1, audio::Slot::Effect2, audio::Slot::Effect3}) {
            if (!audio::EffectSlot(sound, slot)->IsPlaying()) audio::PlaySoundEffect(sound, options, slot);
        }
    }

    ~Playing() {
        audio::ReleaseMusic(music);
        audio::ReleaseSound(sound);
    }
};

void UseDiskDriver(const char* delayMs) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    if (delayMs) {
        setenv("SDL_DISKAUDIODELAY", delayMs, 1);
    } else {
        unsetenv("SDL_DISKAUDIODELAY");  // paced like a real device
    }
}

// Renders 10 s of output as fast as the mixer can: CPU seconds spent per
// second of sound is the share of one core the audio takes in real time.
void BM_MusicAndClipsMixing(benchmark::State& state) {
    UseDiskDriver("0");
    for (auto _ : state) {
        Playing playing;
        if (!playing.Start()) {
            state.SkipWithError("the audio assets or the soundfont did not load");
            return;
        }
        const platform::AudioDevice& device = *playing.sound.SoundDevice;
        const double cpuStart = ProcessCpuSeconds();
        const uint64_t frameStart = device.MixedFrames();
        const auto wallStart = std::chrono::steady_clock::now();
        while (device.MixedFrames() - frameStart < static_cast<uint64_t>(kAudioSeconds * kRate)) {
            playing.KeepClipsSounding();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        const double cpu = ProcessCpuSeconds() - cpuStart;
        const double audio = static_cast<double>(device.MixedFrames() - frameStart) / kRate;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        state.counters["cpu_share_of_one_core_%"] = 100.0 * cpu / audio;
        state.counters["x_real_time"] = audio / wall;
    }
}
BENCHMARK(BM_MusicAndClipsMixing)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same playing at the pace of a real device for 10 s of wall time,
// measured as the whole process's user and system time.
void BM_MusicAndClipsRealTime(benchmark::State& state) {
    UseDiskDriver(nullptr);
    for (auto _ : state) {
        Playing playing;
        if (!playing.Start()) {
            state.SkipWithError("the audio assets or the soundfont did not load");
            return;
        }
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        const auto wallStart = std::chrono::steady_clock::now();
        const auto wallEnd = wallStart + std::chrono::duration<double>(kAudioSeconds);
        while (std::chrono::steady_clock::now() < wallEnd) {
            playing.KeepClipsSounding();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));  // once a frame, as the game would
        }
        getrusage(RUSAGE_SELF, &after);
        auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
        const double cpu = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) -
                           seconds(before.ru_stime);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        state.counters["cpu_share_of_one_core_%"] = 100.0 * cpu / wall;
    }
}
BENCHMARK(BM_MusicAndClipsRealTime)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// ------------------------------------------------------------ event floods

void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v);
    while (n > 1) out.push_back(static_cast<uint8_t>(groups[--n] | 0x80));
    out.push_back(groups[0]);
}

// One track of note-ons a tick apart (gap 0: all at once), sixteen channels.
std::vector<uint8_t> NoteFlood(uint32_t events, uint32_t gap, uint16_t division) {
    std::vector<uint8_t> track;
    for (uint32_t i = 0; i < events; ++i) {
        PutVarLen(track, i == 0 ? 0 : gap);
        track.push_back(static_cast<uint8_t>(0x90 | (i / 16 % 16)));
        track.push_back(static_cast<uint8_t>(36 + i % 60));
        track.push_back(static_cast<uint8_t>(i % 7 == 0 ? 0 : 90));
    }
    PutVarLen(track, division);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1,
                                 static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division)};
    const auto size = static_cast<uint32_t>(track.size());
    file.insert(file.end(), {'M', 'T', 'r', 'k', static_cast<uint8_t>(size >> 24), static_cast<uint8_t>(size >> 16),
                             static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)});
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

std::string WriteTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = "/tmp/pomuru_audio_bench_" + std::to_string(::getpid()) + "_" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

// A million note-ons at one tick (3 MB) is refused by the check as it
// loads; the figure is what loading it costs the frame.
void BM_LoadMidiFlood(benchmark::State& state) {
    const std::string path = WriteTemp("flood.mid", NoteFlood(1'000'000, 0, 480));
    shared::Trace trace;
    trace.echo = false;
    audio::Music music;
    for (auto _ : state) {
        audio::Segment segment = audio::LoadMusic(music, trace, path);
        if (segment) state.SkipWithError("the flood was accepted");
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadMidiFlood)->Unit(benchmark::kMillisecond);

// The busiest song the check accepts (over 200 note-ons in every output
// buffer), with the audio thread rendering flat out, while frames stop,
// restart and switch it: the longest time any of those calls keeps a frame.
void BM_StopMusicDuringFlood(benchmark::State& state) {
    UseDiskDriver("0");
    const std::string path = WriteTemp("busiest.mid", NoteFlood(9200 * 5, 1, 4600));
    Playing playing;
    if (!playing.Start()) {
        state.SkipWithError("the audio assets or the soundfont did not load");
        return;
    }
    audio::Music& music = playing.music;
    double longest = 0, total = 0;
    int calls = 0;
    auto timed = [&](auto&& call) {
        const auto start = std::chrono::steady_clock::now();
        call();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        longest = std::max(longest, ms);
        total += ms;
        ++calls;
    };
    for (auto _ : state) {
        timed([&] { audio::SwitchMusic(music, playing.trace, playing.options, path); });
        if (!music.CurrentMusic) {
            state.SkipWithError("the busiest song was refused");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        for (int frame = 0; frame < 20; ++frame) {
            timed([&] { audio::ToggleMusicOption(music, playing.options); });
            std::this_thread::sleep_for(std::chrono::milliseconds(frame % 3 == 0 ? 1 : 16));
        }
        timed([&] { audio::StopMusic(music, music.CurrentMusic.get()); });
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::remove(path.c_str());
    state.counters["longest_call_ms"] = longest;
    state.counters["mean_call_ms"] = total / std::max(calls, 1);
}
BENCHMARK(BM_StopMusicDuringFlood)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
