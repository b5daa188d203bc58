// How loud a stretch of sound is, the way the clips and tunes are levelled
// against each other: the plain RMS of its loudest 400 ms (of the whole
// stretch when it is shorter), in dB of full scale.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace clip_measures {

inline constexpr size_t kWindow = 44100 * 4 / 10;

inline double LoudestDb(const std::vector<double>& samples) {
    const size_t window = std::min(samples.size(), kWindow);
    if (window == 0) return -120.0;
    double sum = 0.0, best = 0.0;
    for (size_t i = 0; i < samples.size(); ++i) {
        sum += samples[i] * samples[i];
        if (i >= window) sum -= samples[i - window] * samples[i - window];
        if (i + 1 >= window) best = std::max(best, sum);
    }
    return 10.0 * std::log10(std::max(best / static_cast<double>(window), 1e-12));
}

}  // namespace clip_measures
