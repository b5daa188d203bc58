// The two tunes the game ships, rendered through the game's own music path
// on the disk audio driver and measured as a player hears them: long enough
// not to wear, as loud as each other, under the voices, and looping without
// a hole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "audio/music.h"
#include "audio/sound.h"
#include "audio_fixtures.h"
#include "clip_measures.h"

namespace {

using namespace audio_fixtures;
using namespace clip_measures;

std::string TunePath(const std::string& name) {
    return (std::filesystem::path(POMURU_SOURCE_DIR) / "assets" / "MIDI" / name).string();
}

uint32_t Be(const Bytes& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | b.at(at + static_cast<size_t>(i));
    return v;
}

// One pass of a tune in seconds: its last end-of-track at its one tempo.
// 0 for a file this reading does not follow (the test then fails).
double PassSeconds(const Bytes& smf) {
    if (smf.size() < 14 || Be(smf, 0, 4) != 0x4D546864) return 0;
    const uint32_t division = Be(smf, 12, 2);
    uint32_t usPerBeat = 500000, lastTick = 0;
    size_t at = 14;
    while (at + 8 <= smf.size() && Be(smf, at, 4) == 0x4D54726B) {
        const size_t end = at + 8 + Be(smf, at + 4, 4);
        at += 8;
        uint32_t tick = 0;
        uint8_t status = 0;
        while (at < end) {
            uint32_t delta = 0;
            do delta = delta << 7 | (smf.at(at) & 0x7F);
            while (smf.at(at++) & 0x80);
            tick += delta;
            if (smf.at(at) & 0x80) status = smf.at(at++);
            if (status == 0xFF || status == 0xF0 || status == 0xF7) {
                const uint8_t type = status == 0xFF ? smf.at(at++) : 0;
                uint32_t length = 0;
                do length = length << 7 | (smf.at(at) & 0x7F);
                while (smf.at(at++) & 0x80);
                if (status == 0xFF && type == 0x51) usPerBeat = Be(smf, at, 3);
                if (status == 0xFF && type == 0x2F) lastTick = std::max(lastTick, tick);
                at += length;
                status = 0;
            } else {
                at += (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            }
        }
        at = end;
    }
    return division ? double(lastTick) * usPerBeat / division / 1e6 : 0;
}

struct Rendered {
    uint64_t passFrames = 0;
    std::vector<double> mono;  // the two channels' mean, from the tune's top
};

// A pass and two seconds more of a tune, as the game plays it. Rendered
// once per tune: far faster than real time, yet each is two minutes long.
const Rendered& Render(const std::string& name) {
    static std::map<std::string, Rendered> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    Rendered& r = cache[name];
    r.passFrames = static_cast<uint64_t>(PassSeconds(ReadFile(TunePath(name))) * 44100 + 0.5);
    if (r.passFrames == 0) return r;

    DiskOutput out("0");
    shared::Trace trace;
    trace.echo = false;
    audio::Sound sound;
    audio::Music music;
    audio::InitSound(sound, trace);
    if (!sound.SoundDevice) return r;
    audio::InitMusic(music, sound, trace);
    audio::SoundBuffer marker = audio::LoadSoundEffect(sound, out.dir().Write("marker.wav", MarkerWave()));
    if (!music.MusicPerformance || !marker) return r;
    const uint64_t markerFrame = AtMixerFrame(*sound.SoundDevice, [&] { marker->Play(); });
    music.CurrentMusic = audio::LoadMusic(music, trace, TunePath(name));
    const uint64_t start = AtMixerFrame(*sound.SoundDevice, [&] {
        audio::PlayMusic(music, music.CurrentMusic.get(), true);
    });
    const uint64_t wanted = r.passFrames + 2 * 44100;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (sound.SoundDevice->MixedFrames() < start + wanted && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    marker.reset();
    audio::ReleaseMusic(music);
    audio::ReleaseSound(sound);
    const std::vector<StereoFrame> frames = AlignToMarker(out.Frames(), markerFrame);
    for (uint64_t i = start; i < frames.size() && i < start + wanted; ++i)
        r.mono.push_back((frames[i].left + frames[i].right) / 65536.0);
    return r;
}

const char* const kTunes[] = {"bgm.mid", "bgm_.mid"};

TEST(ShippedTunes, EachPassLastsAtLeastAMinute) {
    for (const char* name : kTunes) EXPECT_GE(PassSeconds(ReadFile(TunePath(name))), 60.0) << name;
}

// Over one pass both tunes are as loud as each other, within a decibel at
// their loudest and on the whole, and 5 to 7 dB under the voice lines, so
// the calls stand out of the music without the music turning thin.
TEST(ShippedTunes, SitTogetherUnderTheVoices) {
    const double voices = VoiceMedianDb();
    std::vector<double> loudest, whole;
    for (const char* name : kTunes) {
        const Rendered& r = Render(name);
        ASSERT_GE(r.mono.size(), r.passFrames) << name << " was not rendered";
        loudest.push_back(LoudestDb(std::vector<double>(r.mono.begin(), r.mono.begin() + long(r.passFrames))));
        whole.push_back(RmsDb(r.mono, 0, r.passFrames));
        EXPECT_GE(voices - loudest.back(), 5.0) << name;
        EXPECT_LE(voices - loudest.back(), 7.0) << name;
    }
    EXPECT_NEAR(loudest[0], loudest[1], 1.0);
    EXPECT_NEAR(whole[0], whole[1], 1.0);
}

// Around the restart no 50 ms is much quieter than the music around it,
// and the restart is no louder a step than the tune's own: the level of the
// second after it stays within 3 dB of the second before.
TEST(ShippedTunes, LoopBackWithoutAGapOrAJump) {
    for (const char* name : kTunes) {
        const Rendered& r = Render(name);
        ASSERT_GE(r.mono.size(), r.passFrames + 44100) << name << " was not rendered";
        const size_t join = r.passFrames, window = 44100 / 20;
        const double around = RmsDb(r.mono, join - 44100, join + 44100);
        for (size_t at = join - 44100 / 2; at < join + 44100 / 2; at += window / 2) {
            EXPECT_GT(RmsDb(r.mono, at, at + window), around - 15.0) << name << " at " << at;
        }
        EXPECT_NEAR(RmsDb(r.mono, join, join + 44100), RmsDb(r.mono, join - 44100, join), 3.0) << name;
    }
}

}  // namespace
