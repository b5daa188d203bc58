// Small wave and MIDI files written out byte by byte, and SDL's disk audio
// driver as a sound device whose output a test reads back sample by sample.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "support/scoped_env.h"

namespace audio_fixtures {

using Bytes = std::vector<uint8_t>;

inline void Le16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Le32(Bytes& out, uint32_t v) {
    Le16(out, v & 0xFFFF);
    Le16(out, v >> 16);
}
inline void Be16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
inline void Be32(Bytes& out, uint32_t v) {
    Be16(out, v >> 16);
    Be16(out, v & 0xFFFF);
}
// Grown and copied by hand: GCC 12 at -O3 misreads a range insert into a
// vector that has to reallocate as writing past its end
// (-Wstringop-overflow), although the insert is sound.
inline void Append(Bytes& out, const uint8_t* data, size_t size) {
    if (size == 0) return;
    const size_t at = out.size();
    out.resize(at + size);
    std::memcpy(out.data() + at, data, size);
}
inline void Append(Bytes& out, const Bytes& more) { Append(out, more.data(), more.size()); }
inline void Append(Bytes& out, const char* text) {
    Append(out, reinterpret_cast<const uint8_t*>(text), std::strlen(text));
}

// One chunk: id, size, body and the pad byte an odd body needs.
inline Bytes Chunk(const char* id, const Bytes& body) {
    Bytes out;
    Append(out, id);
    Le32(out, static_cast<uint32_t>(body.size()));
    Append(out, body);
    if (body.size() & 1) out.push_back(0);
    return out;
}

inline Bytes Riff(const std::vector<Bytes>& chunks, const char* form = "WAVE") {
    Bytes body;
    Append(body, form);
    for (const Bytes& c : chunks) Append(body, c);
    return Chunk("RIFF", body);
}

// The 16 bytes every "fmt " chunk starts with.
inline Bytes FmtFields(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                       uint16_t blockAlign = 0) {
    if (blockAlign == 0) blockAlign = static_cast<uint16_t>(channels * ((bits + 7) / 8));
    Bytes out;
    Le16(out, tag);
    Le16(out, channels);
    Le32(out, rate);
    Le32(out, rate * blockAlign);
    Le16(out, blockAlign);
    Le16(out, bits);
    return out;
}

// Fields, the count of extra bytes, and the extra bytes.
inline Bytes FmtWithExtra(const Bytes& fields, const Bytes& extra) {
    Bytes out = fields;
    Le16(out, static_cast<uint32_t>(extra.size()));
    Append(out, extra);
    return out;
}

// Stereo 16-bit frames whose samples, both channels alike, count up from
// first: the output then tells which frame of the clip is sounding.
inline int16_t RampValue(uint32_t frame, int16_t first) {
    return static_cast<int16_t>(first + static_cast<int16_t>(frame % 20000));
}
inline Bytes RampStereo16(uint32_t frames, int16_t first) {
    Bytes out;
    for (uint32_t i = 0; i < frames; ++i) {
        Le16(out, static_cast<uint16_t>(RampValue(i, first)));
        Le16(out, static_cast<uint16_t>(RampValue(i, first)));
    }
    return out;
}

inline Bytes RampWave(uint32_t frames, int16_t first) {
    return Riff({Chunk("fmt ", FmtFields(1, 2, 44100, 16)), Chunk("data", RampStereo16(frames, first))});
}

// ---------------------------------------------------------------- MIDI

inline void VarLen(Bytes& out, uint32_t v) {
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v);
    while (n > 1) out.push_back(static_cast<uint8_t>(groups[--n] | 0x80));
    out.push_back(groups[0]);
}

inline Bytes Smf(const std::vector<Bytes>& tracks, uint16_t division = 480, uint16_t format = 0) {
    Bytes out;
    Append(out, "MThd");
    Be32(out, 6);
    Be16(out, format);
    Be16(out, static_cast<uint32_t>(tracks.size()));
    Be16(out, division);
    for (const Bytes& t : tracks) {
        Append(out, "MTrk");
        Be32(out, static_cast<uint32_t>(t.size()));
        Append(out, t);
    }
    return out;
}

// A track event: delta time then the event's bytes.
inline void Event(Bytes& track, uint32_t delta, const Bytes& bytes) {
    VarLen(track, delta);
    Append(track, bytes);
}

inline void EndOfTrack(Bytes& track, uint32_t delta) { Event(track, delta, {0xFF, 0x2F, 0x00}); }

// At 120 beats a minute and 480 ticks a beat, a tick is 1/960 s: one note
// of noteTicks from the top, and the song ends at songTicks.
inline Bytes OneNoteSong(uint32_t noteTicks, uint32_t songTicks, uint8_t program = 80, uint8_t note = 69) {
    Bytes track;
    Event(track, 0, {0xC0, program});
    Event(track, 0, {0x90, note, 110});
    Event(track, noteTicks, {0x80, note, 0});
    EndOfTrack(track, songTicks - noteTicks);
    return Smf({track});
}

// The busiest song the MIDI check lets through: note-ons (on all sixteen
// channels, in running status) at one a tick at 4600 ticks a beat, over
// 200 to every output buffer of the endless loop, for seconds.
inline Bytes BusiestSong(uint32_t seconds) {
    Bytes track;
    const uint32_t events = seconds * 9200;
    for (uint32_t i = 0; i < events; ++i) {
        VarLen(track, i == 0 ? 0 : 1);
        track.push_back(static_cast<uint8_t>(0x90 | (i / 16 % 16)));
        track.push_back(static_cast<uint8_t>(36 + i % 60));
        track.push_back(static_cast<uint8_t>(i % 7 == 0 ? 0 : 90));
    }
    EndOfTrack(track, 1);
    return Smf({track}, 4600);
}

// ---------------------------------------------------------------- files

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pomuru-audio-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Write(const std::string& name, const Bytes& bytes) const {
        const std::string file = File(name);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return file;
    }

private:
    std::filesystem::path path_;
};

inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------- disk output

struct StereoFrame {
    int16_t left = 0, right = 0;
};

// Makes the next device opened write its raw S16LE output to a file of
// its own. delayMs paces each 1024-frame buffer: 1 runs about twenty times
// faster than real time yet leaves the test time to act between buffers.
class DiskOutput {
public:
    explicit DiskOutput(const char* delayMs = "1")
        : file_(dir_.File("output.raw")),
          driver_("SDL_AUDIODRIVER", "disk"),
          output_("SDL_DISKAUDIOFILE", file_.c_str()),
          delay_("SDL_DISKAUDIODELAY", delayMs) {}

    // Every frame written, once the device has closed.
    std::vector<StereoFrame> Frames() const {
        const Bytes raw = ReadFile(file_);
        std::vector<StereoFrame> frames(raw.size() / 4);
        std::memcpy(frames.data(), raw.data(), frames.size() * 4);
        return frames;
    }

    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
    std::string file_;
    testing_support::ScopedEnv driver_, output_, delay_;
};

// Waits (boundedly) until the mixer has passed frame; false on time-out.
inline bool WaitForFrame(const platform::AudioDevice& device, uint64_t frame) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (device.MixedFrames() < frame) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Runs action with the mixer held and returns the mixer frame at which its
// effect is first heard.
template <typename Action>
uint64_t AtMixerFrame(platform::AudioDevice& device, Action action) {
    platform::MixerHold hold(device);
    action();
    return hold.Frame();
}

// The output file starts with however many silent buffers SDL wrote before
// the mixer ran. A one-frame marker clip started at a known mixer frame
// tells where mixer frames begin in the file.
inline constexpr int16_t kMarker = 31111;

inline Bytes MarkerWave() {
    Bytes data;
    Le16(data, static_cast<uint16_t>(kMarker));
    Le16(data, static_cast<uint16_t>(kMarker));
    return Riff({Chunk("fmt ", FmtFields(1, 2, 44100, 16)), Chunk("data", data)});
}

// Output frames indexed by mixer frame, given where the marker was started.
inline std::vector<StereoFrame> AlignToMarker(const std::vector<StereoFrame>& file, uint64_t markerFrame) {
    for (size_t i = 0; i < file.size(); ++i) {
        if (file[i].left == 0 && file[i].right == 0) continue;
        if (file[i].left != kMarker || i < markerFrame) return {};
        return std::vector<StereoFrame>(file.begin() + static_cast<std::ptrdiff_t>(i - markerFrame), file.end());
    }
    return {};
}

inline bool Silent(const std::vector<StereoFrame>& frames, uint64_t from, uint64_t to) {
    for (uint64_t i = from; i < to && i < frames.size(); ++i) {
        if (frames[i].left != 0 || frames[i].right != 0) return false;
    }
    return to <= frames.size();
}

}  // namespace audio_fixtures
