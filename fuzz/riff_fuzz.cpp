// The wave file reader on arbitrary bytes: it must refuse or read, never
// read outside the input, and never promise more than the "data" chunk.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<audio::WaveFile> wave = audio::OpenWaveBytes(data, size);
    if (!wave) return 0;
    if (wave->position > size) std::abort();
    // Read in small pieces, as a streaming reader would, up to a bound.
    std::vector<uint8_t> piece(4096);
    size_t total = 0;
    while (total < (1u << 20)) {
        const size_t read = audio::ReadWaveData(*wave, piece.size(), piece.data());
        if (read == 0) break;
        total += read;
    }
    if (total > wave->dataSize || wave->position > size) std::abort();
    return 0;
}
