// The clips the game ships, measured as a player hears them: every voice
// line as loud as the others, every clip sounding at once, the slide click
// short enough for a quick run of slides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/wave_file.h"
#include "clip_measures.h"

namespace {

using clip_measures::LoudestDb;

const char* const kVoiceLines[] = {
    "pomuruPanelEco", "Let'sPanelEco", "yoshaaEco", "uwaaEco", "mairimasuEco", "kakoEco",
    "osha",           "hazime",        "pashepae_2", "orya",   "ganbaruzo",    "mazemaze",
    "ikuze",          "baibai",        "junnbihaii", "ikuzeikuze",
};
const char* const kClicks[] = {"ti", "pati", "biyonUP"};

// A committed clip as samples in -1..1, its channels mixed; empty when the
// file is not 16-bit PCM.
std::vector<double> Clip(const std::string& name) {
    const std::filesystem::path path =
        std::filesystem::path(POMURU_SOURCE_DIR) / "assets" / "Sound" / (name + ".wav");
    std::optional<audio::WaveFile> wave = audio::OpenWaveFile(path.string());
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

TEST(ShippedClips, VoiceLinesAreWithinOneDecibelOfOneLoudness) {
    std::vector<double> levels;
    for (const char* name : kVoiceLines) {
        const std::vector<double> clip = Clip(name);
        ASSERT_FALSE(clip.empty()) << name;
        levels.push_back(LoudestDb(clip));
    }
    std::vector<double> sorted = levels;
    std::sort(sorted.begin(), sorted.end());
    const double median = (sorted[7] + sorted[8]) / 2.0;
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_NEAR(levels[i], median, 1.0) << kVoiceLines[i];
    }
}

// A press plays its clip at once: the first sample above -40 dBFS comes
// within 5 ms of the start.
TEST(ShippedClips, EveryClipSoundsWithinFiveMilliseconds) {
    std::vector<std::string> names(std::begin(kVoiceLines), std::end(kVoiceLines));
    names.insert(names.end(), std::begin(kClicks), std::end(kClicks));
    for (const std::string& name : names) {
        const std::vector<double> clip = Clip(name);
        ASSERT_FALSE(clip.empty()) << name;
        const auto onset = std::find_if(clip.begin(), clip.end(), [](double v) { return std::fabs(v) > 0.01; });
        EXPECT_LT(onset - clip.begin(), 44100 * 5 / 1000) << name;
    }
}

// Every slide restarts the click, and quick slides come closer together
// than a long click lasts.
TEST(ShippedClips, TheSlideClickIsOverWithin120Milliseconds) {
    const std::vector<double> clip = Clip("biyonUP");
    ASSERT_FALSE(clip.empty());
    EXPECT_LE(clip.size(), 44100u * 120 / 1000);
}

}  // namespace
