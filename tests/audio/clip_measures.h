// The clips the game ships, and how loud a stretch of sound is, the way the
// clips and tunes are levelled against each other: the plain RMS of its
// loudest 400 ms (of the whole stretch when it is shorter), in dB of full
// scale.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "audio/wave_file.h"

namespace clip_measures {

inline const char* const kVoiceLines[] = {
    "pomuruPanelEco", "Let'sPanelEco", "yoshaaEco", "uwaaEco", "mairimasuEco", "kakoEco",
    "osha",           "hazime",        "pashepae_2", "orya",   "ganbaruzo",    "mazemaze",
    "ikuze",          "baibai",        "junnbihaii", "ikuzeikuze",
};
inline const char* const kClicks[] = {"ti", "pati", "biyonUP"};

// A committed clip as samples in -1..1, its channels mixed; empty when the
// file is not 44100 Hz 16-bit PCM.
inline std::vector<double> Clip(const std::string& name) {
    const std::filesystem::path path =
        std::filesystem::path(POMURU_SOURCE_DIR) / "assets" / "Sound" / (name + ".wav");
    std::string why;
    std::optional<audio::WaveFile> wave = audio::OpenWaveFile(path.string(), why);
    if (!wave || wave->format.formatTag != platform::kWaveFormatPcm || wave->format.bitsPerSample != 16 ||
        wave->format.samplesPerSec != 44100 || wave->format.channels == 0)
        return {};
    std::vector<uint8_t> bytes(wave->dataSize);
    bytes.resize(audio::ReadWaveData(*wave, bytes.size(), bytes.data()));
    const size_t channels = wave->format.channels;
    std::vector<double> samples(bytes.size() / 2 / channels);
    for (size_t i = 0; i < samples.size(); ++i) {
        double sum = 0.0;
        for (size_t c = 0; c < channels; ++c) {
            const size_t at = 2 * (i * channels + c);
            sum += static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8) / 32768.0;
        }
        samples[i] = sum / static_cast<double>(channels);
    }
    return samples;
}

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

inline double RmsDb(const std::vector<double>& samples, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to && i < samples.size(); ++i) sum += samples[i] * samples[i];
    return 10.0 * std::log10(std::max(sum / static_cast<double>(std::max<size_t>(to - from, 1)), 1e-12));
}

// The loudness every voice line is levelled to: the median of theirs.
inline double VoiceMedianDb() {
    std::vector<double> levels;
    for (const char* name : kVoiceLines) levels.push_back(LoudestDb(Clip(name)));
    std::sort(levels.begin(), levels.end());
    return (levels[levels.size() / 2 - 1] + levels[levels.size() / 2]) / 2.0;
}

}  // namespace clip_measures
