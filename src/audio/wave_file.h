// Reading wave clips: a "RIFF" file of form "WAVE" whose "fmt " and "data"
// chunks may come in any order, with any other chunks between.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio.h"
#include "platform/file_ops.h"

namespace audio {

// An open wave file whose reading position is inside its "data" chunk.
struct WaveFile {
    platform::WaveFormat format;
    uint32_t dataSize = 0;  // the "data" chunk's size as the file states it
    uint32_t dataLeft = 0;  // of dataSize, not read yet
    uint64_t position = 0;  // of the next byte to read
    uint64_t fileSize = 0;

    // The bytes come from a file or from memory the caller keeps alive.
    platform::FilePtr file;
    const uint8_t* bytes = nullptr;

    // What the file really holds from the reading position on, which a
    // damaged file may make less than dataLeft.
    uint64_t BytesInFile() const { return fileSize > position ? fileSize - position : 0; }
};

// None for a missing file, anything but a regular file (opened as
// platform::OpenRegularFile does), one that is not RIFF/WAVE, a "fmt " chunk
// that is missing, shorter than 16 bytes or whose extra format bytes are cut
// short, and a missing "data" chunk; why then names the fault.
std::optional<WaveFile> OpenWaveFile(const std::string& path, std::string& why);
std::optional<WaveFile> OpenWaveBytes(const uint8_t* bytes, size_t size);

// Reads at most count bytes, never past the "data" chunk; fewer than asked
// for when the file ends early.
size_t ReadWaveData(WaveFile& wave, size_t count, uint8_t* destination);

}  // namespace audio
