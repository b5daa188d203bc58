// The clip conversion that follows the wave file parse, on arbitrary
// formats and samples: the widening of every PCM depth, the resampling and
// SDL's ADPCM and law decoders. Input: the 16 bytes of "fmt " fields, a
// 2-byte count of extra format bytes, those bytes, then the samples. Every
// input must convert to whole output frames or be refused.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/audio.h"

namespace {
uint32_t Le(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 18) return 0;
    platform::WaveFormat format;
    format.formatTag = static_cast<uint16_t>(Le(data, 2));
    format.channels = static_cast<uint16_t>(Le(data + 2, 2));
    format.samplesPerSec = Le(data + 4, 4);
    format.avgBytesPerSec = Le(data + 8, 4);
    format.blockAlign = static_cast<uint16_t>(Le(data + 12, 2));
    format.bitsPerSample = static_cast<uint16_t>(Le(data + 14, 2));
    const size_t extra = std::min<size_t>(Le(data + 16, 2), size - 18);
    format.extra.assign(data + 18, data + 18 + extra);
    const uint8_t* samples = data + 18 + extra;
    const size_t count = size - 18 - extra;

    std::vector<uint8_t> out;
    if (!platform::ConvertClipSamples(format, samples, count, out)) return 0;
    if (out.empty() || out.size() % (2 * platform::kOutputChannels) != 0) std::abort();
    return 0;
}
