// The clips the game ships, measured as a player hears them: every voice
// line as loud as the others, every clip sounding at once, the slide click
// short enough for a quick run of slides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "clip_measures.h"

namespace {

using namespace clip_measures;

TEST(ShippedClips, VoiceLinesAreWithinOneDecibelOfOneLoudness) {
    std::vector<double> levels;
    for (const char* name : kVoiceLines) {
        const std::vector<double> clip = Clip(name);
        ASSERT_FALSE(clip.empty()) << name;
        levels.push_back(LoudestDb(clip));
    }
    const double median = VoiceMedianDb();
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
