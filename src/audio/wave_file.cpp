/*
 * Parses wave data from a file or from the caller's memory and hands out its sample bytes in
 * pieces. OpenWaveFile and OpenWaveBytes set the source and fileSize of a WaveFile and pass it to
 * Parse, which finds both chunks and leaves position on the first sample byte. ReadWaveData then
 * moves position and dataLeft on from call to call. Reads from either source go through ReadAt,
 * which cuts each request to fileSize.
 */
#include "audio/wave_file.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace audio {

namespace {

constexpr uint16_t kPcmFormatSize = 16;

// Built by shifts, so the host's byte order does not matter: the bytes 44 AC give 0xAC44, 44100.
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t Le32(const uint8_t* p) {
    // Each byte is widened to 32 unsigned bits first; as an int, a top byte of 0x80 or more would
    // be shifted into the sign bit.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

size_t ReadAt(const WaveFile& wave, uint64_t offset, uint8_t* destination, size_t count) {
    // An empty request ends here, before destination is touched; ReadFormat relies on that when a
    // format has no extra bytes and its vector may hold a null pointer.
    if (count == 0 || offset >= wave.fileSize) return 0;
    count = static_cast<size_t>(std::min<uint64_t>(count, wave.fileSize - offset));
    if (wave.bytes) {
        std::memcpy(destination, wave.bytes + offset, count);
        return count;
    }
    // Seeks for every read, so no caller depends on where an earlier read left the stream.
    if (std::fseek(wave.file.get(), static_cast<long>(offset), SEEK_SET) != 0) return 0;
    return std::fread(destination, 1, count, wave.file.get());
}

bool ReadExactly(const WaveFile& wave, uint64_t offset, uint8_t* destination, size_t count) {
    return ReadAt(wave, offset, destination, count) == count;
}

struct ChunkSpan {
    uint64_t start = 0;  // first byte of the chunk's data
    uint32_t size = 0;
};

// Searches the chunks between from and end for one with the given id. Each
// chunk is padded to an even length.
std::optional<ChunkSpan> FindChunk(const WaveFile& wave, const char* id, uint64_t from, uint64_t end) {
    uint8_t header[8];
    // The position has 64 bits and grows by at least 8 a round, so even a size of 0xFFFFFFFF
    // neither wraps it nor stalls the loop.
    for (uint64_t at = from; at + 8 <= end;) {
        if (!ReadExactly(wave, at, header, sizeof header)) return std::nullopt;
        const uint32_t size = Le32(header + 4);
        if (std::memcmp(header, id, 4) == 0) return ChunkSpan{at + 8, size};
        // An odd size has one pad byte: 5 bytes of data put the next header 8 + 5 + 1 = 14 bytes
        // on.
        at += 8 + uint64_t{size} + (size & 1);
    }
    return std::nullopt;
}

bool ReadFormat(const WaveFile& wave, const ChunkSpan& chunk, platform::WaveFormat& format) {
    if (chunk.size < kPcmFormatSize) return false;
    uint8_t fields[kPcmFormatSize];
    if (!ReadExactly(wave, chunk.start, fields, sizeof fields)) return false;
    format.formatTag = Le16(fields);
    format.channels = Le16(fields + 2);
    format.samplesPerSec = Le32(fields + 4);
    format.avgBytesPerSec = Le32(fields + 8);
    format.blockAlign = Le16(fields + 12);
    format.bitsPerSample = Le16(fields + 14);
    format.extra.clear();
    // PCM has no extra bytes; whatever follows its 16 bytes is ignored.
    if (format.formatTag == platform::kWaveFormatPcm) return true;

    // Other formats carry a count and that many bytes, which must lie inside
    // the chunk; reading on into the next chunk would only make up a format.
    uint8_t count[2];
    if (chunk.size < kPcmFormatSize + 2 || !ReadExactly(wave, chunk.start + kPcmFormatSize, count, 2))
        return false;
    const uint16_t extraSize = Le16(count);
    // The count must fit behind the 18 bytes before it: 22 extra bytes need a chunk of at least
    // 40.
    if (uint32_t{kPcmFormatSize} + 2 + extraSize > chunk.size) return false;
    format.extra.resize(extraSize);
    return ReadExactly(wave, chunk.start + kPcmFormatSize + 2, format.extra.data(), extraSize);
}

std::optional<WaveFile> Parse(WaveFile wave, std::string& why) {
    uint8_t header[12];
    if (!ReadExactly(wave, 0, header, sizeof header)) {
        why = wave.fileSize == 0 ? "empty file" : "cut short in its RIFF header";
        return std::nullopt;
    }
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) {
        why = "not a RIFF WAVE file";
        return std::nullopt;
    }
    const uint32_t riffSize = Le32(header + 4);
    // The RIFF size includes the four bytes of the form type, so a smaller value cannot be right.
    if (riffSize < 4) {
        why = "RIFF size below 4";
        return std::nullopt;
    }
    // Chunks are searched from just after the form type, for each chunk
    // anew, so their order does not matter.
    const uint64_t contentStart = 12;
    // The RIFF size leaves out its own 8-byte header: 36 ends the search at byte 44. Bytes after
    // that are not searched, and a larger claim stops at the end of the file.
    const uint64_t contentEnd = std::min<uint64_t>(8 + uint64_t{riffSize}, wave.fileSize);

    const std::optional<ChunkSpan> fmt = FindChunk(wave, "fmt ", contentStart, contentEnd);
    if (!fmt) {
        why = "no \"fmt \" chunk";
        return std::nullopt;
    }
    if (!ReadFormat(wave, *fmt, wave.format)) {
        why = "damaged \"fmt \" chunk";
        return std::nullopt;
    }
    const std::optional<ChunkSpan> data = FindChunk(wave, "data", contentStart, contentEnd);
    if (!data) {
        why = "no \"data\" chunk";
        return std::nullopt;
    }
    wave.dataSize = data->size;
    wave.dataLeft = data->size;
    wave.position = data->start;
    return wave;
}

}  // namespace

std::optional<WaveFile> OpenWaveFile(const std::string& path, std::string& why) {
    WaveFile wave;
    platform::RegularFileInfo info;
    wave.file = platform::OpenRegularFile(path, &info, why);
    if (!wave.file) return std::nullopt;
    // Offsets are handed to fseek as a long.
    if (info.size > static_cast<uint64_t>(LONG_MAX)) {
        why = "too large";
        return std::nullopt;
    }
    wave.fileSize = info.size;
    return Parse(std::move(wave), why);
}

std::optional<WaveFile> OpenWaveBytes(const uint8_t* bytes, size_t size) {
    WaveFile wave;
    static const uint8_t kNothing = 0;
    wave.bytes = bytes ? bytes : &kNothing;
    wave.fileSize = bytes ? size : 0;
    std::string why;
    return Parse(std::move(wave), why);
}

size_t ReadWaveData(WaveFile& wave, size_t count, uint8_t* destination) {
    count = std::min<size_t>(count, wave.dataLeft);
    const size_t read = ReadAt(wave, wave.position, destination, count);
    wave.position += read;
    wave.dataLeft -= static_cast<uint32_t>(read);
    return read;
}

}  // namespace audio
