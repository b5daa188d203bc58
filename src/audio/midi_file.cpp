#include "audio/midi_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace audio {

namespace {

constexpr double kBufferSeconds = 1024.0 / 44100.0;
constexpr uint32_t kDefaultTempo = 500'000;  // microseconds a quarter note

uint32_t Be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

struct Cursor {
    const uint8_t* at;
    const uint8_t* end;

    bool Byte(uint8_t& out) {
        if (at >= end) return false;
        out = *at++;
        return true;
    }
    // Variable-length quantity: at most four bytes.
    bool Number(uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b;
            if (!Byte(b)) return false;
            out = out << 7 | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool Skip(uint32_t count) {
        if (static_cast<size_t>(end - at) < count) return false;
        at += count;
        return true;
    }
};

struct TempoChange {
    uint64_t tick;
    uint32_t tempo;
};

// What the checks need of the whole song, gathered track by track.
struct SongEvents {
    uint64_t count = 0;                 // every event, for the cost of reading the file
    std::vector<uint64_t> soundTicks;   // channel and system-exclusive events: the synthesiser's work
    std::vector<TempoChange> tempos;
    uint64_t endTick = 0;
};

// The synthesiser's reader refuses a file whose end-of-track, tempo, SMPTE
// offset, time or key signature has any other length; refused here, since
// a song it cannot read would have it read the file again and again,
// without end, on the audio thread.
bool MetaLengthFits(uint8_t type, uint32_t length) {
    switch (type) {
    case 0x2F: return length == 0;
    case 0x51: return length == 3;
    case 0x54: return length == 5;
    case 0x58: return length == 4;
    case 0x59: return length == 2;
    default: return true;
    }
}

bool ReadTrack(const uint8_t* bytes, size_t size, SongEvents& song) {
    Cursor c{bytes, bytes + size};
    uint8_t running = 0;
    uint64_t tick = 0;
    while (true) {
        uint32_t delta, length;
        uint8_t status;
        if (!c.Number(delta) || !c.Byte(status)) return false;
        tick += delta;
        if (++song.count > kMaxMidiEvents) return false;
        if (status < 0x80) {
            if (!running) return false;
            --c.at;  // the byte was the first data byte
            status = running;
        }
        if (status < 0xF0) {
            running = status;
            const uint8_t kind = status & 0xF0;
            if (!c.Skip(kind == 0xC0 || kind == 0xD0 ? 1 : 2)) return false;
            song.soundTicks.push_back(tick);
        } else if (status == 0xF0) {
            running = 0;
            if (!c.Number(length) || !c.Skip(length)) return false;
            song.soundTicks.push_back(tick);
        } else if (status == 0xFF) {
            running = 0;
            uint8_t type;
            if (!c.Byte(type) || !c.Number(length) || !MetaLengthFits(type, length)) return false;
            const uint8_t* data = c.at;
            if (!c.Skip(length)) return false;
            if (type == 0x51 && length == 3) {
                const uint32_t tempo = uint32_t{data[0]} << 16 | uint32_t{data[1]} << 8 | data[2];
                // The synthesiser divides by it.
                if (tempo == 0) return false;
                song.tempos.push_back({tick, tempo});
            }
            if (type == 0x2F) {
                song.endTick = std::max(song.endTick, tick);
                return true;
            }
        } else {
            // Real-time and system common messages have no place in a file,
            // and the synthesiser takes no F7 escape either.
            return false;
        }
    }
}

// Seconds from the top of the song, through the tempo changes of every
// track (the synthesiser applies each to all of them).
class TempoMap {
public:
    TempoMap(std::vector<TempoChange> changes, uint16_t division) : division_(division) {
        std::stable_sort(changes.begin(), changes.end(),
                         [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
        uint64_t tick = 0;
        uint32_t tempo = kDefaultTempo;
        double seconds = 0;
        for (const TempoChange& change : changes) {
            seconds += Span(change.tick - tick, tempo);
            tick = change.tick;
            tempo = change.tempo;
            marks_.push_back({tick, tempo, seconds});
        }
    }

    double Seconds(uint64_t tick) const {
        auto after = std::upper_bound(marks_.begin(), marks_.end(), tick,
                                      [](uint64_t t, const Mark& m) { return t < m.tick; });
        if (after == marks_.begin()) return Span(tick, kDefaultTempo);
        const Mark& m = *(after - 1);
        return m.seconds + Span(tick - m.tick, m.tempo);
    }

private:
    struct Mark {
        uint64_t tick;
        uint32_t tempo;
        double seconds;
    };
    double Span(uint64_t ticks, uint32_t tempo) const {
        return static_cast<double>(ticks) * tempo / (1e6 * division_);
    }
    uint16_t division_;
    std::vector<Mark> marks_;
};

// The most events that fall within one output buffer's stretch of song
// time anywhere in the endless loop.
size_t BusiestBuffer(std::vector<double> times, double length) {
    if (times.empty()) return 0;
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    // The loop's second pass, so that a window may reach across its seam.
    auto at = [&](size_t i) { return i < n ? times[i] : times[i - n] + length; };
    size_t busiest = 0, first = 0;
    for (size_t last = 0; last < 2 * n; ++last) {
        while (at(last) - at(first) >= kBufferSeconds) ++first;
        busiest = std::max(busiest, last - first + 1);
    }
    return busiest;
}

}  // namespace

bool IsPlayableMidiFile(const uint8_t* bytes, size_t size) {
    if (!bytes || size < 14 || std::memcmp(bytes, "MThd", 4) != 0) return false;
    // The synthesiser reads a header of six bytes and no other.
    const uint32_t headerSize = Be32(bytes + 4);
    if (headerSize != 6) return false;
    const uint16_t format = Be16(bytes + 8);
    const uint16_t tracks = Be16(bytes + 10);
    const uint16_t division = Be16(bytes + 12);
    if (format > 1 || tracks == 0 || division == 0 || (division & 0x8000)) return false;

    SongEvents song;
    uint32_t found = 0;
    size_t at = 8 + size_t{headerSize};
    while (found < tracks) {
        if (size - at < 8) return false;
        const uint32_t length = Be32(bytes + at + 4);
        if (length > size - at - 8) return false;
        // The synthesiser's reader fails on a chunk of any other kind
        // before the last track; after it, nothing reads them.
        if (std::memcmp(bytes + at, "MTrk", 4) != 0 || !ReadTrack(bytes + at + 8, length, song)) return false;
        ++found;
        at += 8 + size_t{length};
    }

    const TempoMap tempo(std::move(song.tempos), division);
    const double length = tempo.Seconds(song.endTick);
    if (!(length >= kMinSongSeconds)) return false;
    std::vector<double> times;
    times.reserve(song.soundTicks.size());
    for (uint64_t tick : song.soundTicks) times.push_back(tempo.Seconds(tick));
    return BusiestBuffer(std::move(times), length) <= kMaxMidiEventsPerBuffer;
}

}  // namespace audio
