// What the music and the clips cost while they play: the game's own song
// with all three effect slots sounding, through the real mixing path (SDL's
// audio thread, SDL_mixer's channels and the synthesiser's render hook) on
// SDL's disk driver writing to /dev/null. The budget is 5 % of one core.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>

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

}  // namespace
