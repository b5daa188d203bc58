#include "audio/midi_file.h"

#include <cstring>

namespace audio {

namespace {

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

bool IsCompleteTrack(const uint8_t* bytes, size_t size) {
    Cursor c{bytes, bytes + size};
    uint8_t running = 0;
    while (true) {
        uint32_t delta, length;
        uint8_t status;
        if (!c.Number(delta) || !c.Byte(status)) return false;
        if (status < 0x80) {
            if (!running) return false;
            --c.at;  // the byte was the first data byte
            status = running;
        }
        if (status < 0xF0) {
            running = status;
            const uint8_t kind = status & 0xF0;
            if (!c.Skip(kind == 0xC0 || kind == 0xD0 ? 1 : 2)) return false;
        } else if (status == 0xF0 || status == 0xF7) {
            if (!c.Number(length) || !c.Skip(length)) return false;
        } else if (status == 0xFF) {
            uint8_t type;
            if (!c.Byte(type) || !c.Number(length) || !c.Skip(length)) return false;
            if (type == 0x2F) return true;
        } else {
            return false;  // real-time and system common messages have no place in a file
        }
    }
}

}  // namespace

bool IsPlayableMidiFile(const uint8_t* bytes, size_t size) {
    if (!bytes || size < 14 || std::memcmp(bytes, "MThd", 4) != 0) return false;
    const uint32_t headerSize = Be32(bytes + 4);
    if (headerSize < 6 || headerSize > size - 8) return false;
    const uint16_t format = Be16(bytes + 8);
    const uint16_t tracks = Be16(bytes + 10);
    const uint16_t division = Be16(bytes + 12);
    if (format > 1 || tracks == 0 || division == 0 || (division & 0x8000)) return false;

    uint32_t found = 0;
    size_t at = 8 + size_t{headerSize};
    while (found < tracks) {
        if (size - at < 8) return false;
        const uint32_t length = Be32(bytes + at + 4);
        if (length > size - at - 8) return false;
        if (std::memcmp(bytes + at, "MTrk", 4) == 0) {
            if (!IsCompleteTrack(bytes + at + 8, length)) return false;
            ++found;
        }
        at += 8 + size_t{length};
    }
    return true;
}

}  // namespace audio
