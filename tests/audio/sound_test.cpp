/*
 * Plays clips through the real mixer into a disk file and compares the recorded samples with what
 * was loaded, frame by frame. Ramp clips make this exact: each position in a clip has a known
 * value, so a late start, a lost frame or two clips mixed together shows up as a wrong sample.
 * Tests act through At, let the mixer run on with WaitFor, and call Played last, since it closes
 * the device before reading the file. Other tests cover format conversion, files that must be
 * refused, and running without a device.
 */
#include "audio/sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "audio_fixtures.h"

namespace {

using namespace audio_fixtures;
using audio::Slot;

// A sound device writing to a file, with the marker clip that lines the
// file up with mixer frames.
class SoundOnDisk : public testing::Test {
protected:
    // Opens the device and plays the marker before anything else, then waits until it has been
    // mixed. A failed assertion here makes gtest skip the test body.
    void SetUp() override {
        trace.echo = false;
        audio::InitSound(sound, trace);
        ASSERT_TRUE(sound.SoundDevice);
        marker = audio::LoadSoundEffect(sound, out.dir().Write("marker.wav", MarkerWave()));
        ASSERT_TRUE(marker);
        markerFrame = At([&] { marker->Play(); });
        WaitFor(markerFrame + 1);
    }

    std::string Write(const std::string& name, const Bytes& bytes) { return out.dir().Write(name, bytes); }

    // Runs action with the mixer held and returns the frame at which its
    // effect is first heard.
    template <typename Action>
    uint64_t At(Action action) {
        return AtMixerFrame(*sound.SoundDevice, action);
    }

    // Returns only from this helper when the wait fails, so the calling test continues with the
    // failure recorded.
    void WaitFor(uint64_t frame) { ASSERT_TRUE(WaitForFrame(*sound.SoundDevice, frame)); }

    // Closes the device and reads back what it played, by mixer frame.
    std::vector<StereoFrame> Played() {
        // The clip handle is dropped before its device, and the device is closed before the file
        // is read, so that the recording is complete.
        marker.reset();
        audio::ReleaseSound(sound);
        const std::vector<StereoFrame> file = out.Frames();
        std::vector<StereoFrame> frames = AlignToMarker(file, markerFrame);
        if (frames.empty()) {
            // Gathers details for the message: an index equal to the file size means the left
            // channel was silent throughout, while a smaller one shows where sound began without
            // matching the marker. The empty result is still returned, and later ramp checks then
            // fail as too short.
            size_t i = 0;
            while (i < file.size() && file[i].left == 0) ++i;
            ADD_FAILURE() << "marker not found: file " << file.size() << " first nonzero " << i << " = "
                          << (i < file.size() ? file[i].left : 0) << " marker frame " << markerFrame;
        }
        return frames;
    }

    // Whether frames [from, from + length) are the ramp clip from its start.
    static testing::AssertionResult IsRamp(const std::vector<StereoFrame>& frames, uint64_t from, uint32_t length,
                                           int16_t first) {
        // Checked first, so that the loop cannot read past the recording; a clip cut off by the
        // end of the file counts as a failure.
        if (from + length > frames.size()) return testing::AssertionFailure() << "output too short";
        for (uint32_t i = 0; i < length; ++i) {
            const StereoFrame& f = frames[from + i];
            // Compared without tolerance, on both channels. A clip already in the output format
            // must therefore pass through the mixer with its samples unchanged.
            if (f.left != RampValue(i, first) || f.right != RampValue(i, first))
                return testing::AssertionFailure()
                       << "clip frame " << i << " reads " << f.left << "," << f.right << ", not " << RampValue(i, first);
        }
        return testing::AssertionSuccess();
    }

    // Declared first, so it outlives the device and the marker even when a test stops early.
    DiskOutput out;
    shared::Trace trace;
    shared::OptionFlags options;
    audio::Sound sound;
    audio::SoundBuffer marker;
    uint64_t markerFrame = 0;
};

TEST_F(SoundOnDisk, PlayingAgainRestartsTheClipInsteadOfOverlapping) {
    // Five seconds, far more than the 5000 frames waited for, so that the second play falls inside
    // the first even on a slow machine. The ASSERT_LT below confirms that it did.
    constexpr uint32_t kLength = 5 * 44100;
    audio::LoadEffect(sound, Slot::Effect1, Write("ramp.wav", RampWave(kLength, 1)));
    ASSERT_TRUE(sound.EffectSlot1);
    EXPECT_EQ(sound.EffectSlot1->Frames(), kLength);

    const uint64_t first = At([&] { EXPECT_EQ(audio::PlaySoundEffect(sound, options, Slot::Effect1), 1); });
    WaitFor(first + 5000);
    const uint64_t second = At([&] { EXPECT_EQ(audio::PlaySoundEffect(sound, options, Slot::Effect1), 1); });
    ASSERT_LT(second - first, kLength) << "the clip ended before it was played again";
    WaitFor(second + 5000);

    const std::vector<StereoFrame> frames = Played();
    EXPECT_TRUE(Silent(frames, markerFrame + 1, first));
    // The first run must be intact up to the very frame of the second play. From there the ramp
    // starts over; if the old run went on underneath, the samples would be sums and fail the exact
    // comparison.
    EXPECT_TRUE(IsRamp(frames, first, static_cast<uint32_t>(second - first), 1));
    EXPECT_TRUE(IsRamp(frames, second, 5000, 1));
}

TEST_F(SoundOnDisk, AClipReplacedInItsSlotPlaysOnToItsEnd) {
    // The two ramps start from 1 and -30000, so the comparison can tell which clip is heard.
    constexpr uint32_t kOld = 5 * 44100, kNew = 3000;
    // The goodbye clip's pattern: load and play, then load the tick at once.
    const uint64_t started = At([&] {
        EXPECT_EQ(audio::LoadAndPlay(sound, options, Slot::Effect1, Write("old.wav", RampWave(kOld, 1))), 1);
    });
    WaitFor(started + 4096);
    At([&] { audio::LoadEffect(sound, Slot::Effect1, Write("new.wav", RampWave(kNew, -30000))); });
    ASSERT_TRUE(sound.EffectSlot1);
    // The slot already holds the new clip, so the one still counted is the old clip, which must
    // stay alive without the slot until it has played out.
    EXPECT_EQ(sound.SoundDevice->PlayingOnCount(), 1u);

    // Waits 2048 frames beyond the old clip's end before playing the new one, leaving a stretch of
    // silence that shows the old clip neither ran on nor repeated.
    WaitFor(started + kOld + 2048);
    const uint64_t next = At([&] { EXPECT_EQ(audio::PlaySoundEffect(sound, options, Slot::Effect1), 1); });
    WaitFor(next + kNew + 1024);
    EXPECT_EQ(sound.SoundDevice->PlayingOnCount(), 0u) << "the replaced clip is kept after it ended";

    const std::vector<StereoFrame> frames = Played();
    EXPECT_TRUE(IsRamp(frames, started, kOld, 1));
    EXPECT_TRUE(Silent(frames, started + kOld, next));
    EXPECT_TRUE(IsRamp(frames, next, kNew, -30000));
}

TEST_F(SoundOnDisk, SoundEffectsOffPlaysNothingButKeepsTheClips) {
    audio::LoadEffect(sound, Slot::Effect2, Write("ramp.wav", RampWave(3000, 1)));
    options.soundEffects = false;
    // Returns 0 with the clip still in its slot. The following wait is longer than the 3000-frame
    // clip, so if it had been played it would be in the recording.
    const uint64_t muted = At([&] { EXPECT_EQ(audio::PlaySoundEffect(sound, options, Slot::Effect2), 0); });
    EXPECT_TRUE(sound.EffectSlot2);
    WaitFor(muted + 4000);
    options.soundEffects = true;
    const uint64_t heard = At([&] { EXPECT_EQ(audio::PlaySoundEffect(sound, options, Slot::Effect2), 1); });
    WaitFor(heard + 4000);

    const std::vector<StereoFrame> frames = Played();
    EXPECT_TRUE(Silent(frames, markerFrame + 1, heard));
    EXPECT_TRUE(IsRamp(frames, heard, 3000, 1));
}

// Each clip's first output frame, as the device's own format would give it.
struct FormatCase {
    // Also used as the file name of the clip when the test writes it to disk.
    const char* name;
    Bytes file;
    // Length after rate conversion: 2205 frames at 22050 Hz last 0.1 s and become 4410, as do 800
    // frames at 8000 Hz.
    uint32_t outputFrames;  // expected length at 44100 Hz
    int left, right;        // expected samples, within tolerance
    int tolerance;
};

// Gives a constant signal, so rate conversion leaves the level in the middle unchanged and one
// expected value is enough.
Bytes Repeat(const Bytes& frame, size_t count) {
    Bytes out;
    for (size_t i = 0; i < count; ++i) Append(out, frame);
    return out;
}

Bytes Float32(float v) {
    uint32_t bits;
    // Copies the bit pattern as it is; a cast would convert the number instead.
    std::memcpy(&bits, &v, 4);
    Bytes out;
    Le32(out, bits);
    return out;
}

Bytes Float64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    Bytes out;
    // The low half goes first, because WAV data is little-endian.
    Le32(out, static_cast<uint32_t>(bits));
    Le32(out, static_cast<uint32_t>(bits >> 32));
    return out;
}

std::vector<FormatCase> FormatCases() {
    // Expected values are the input scaled to 16 bits: 0.25 * 32768 = 8192, and 0xC0 is 64 steps
    // of 128 above the midpoint, giving about 16383. The right channel of the 24-bit clip is
    // 0xEDCBAA, whose top 16 bits are -0x1235 when cut off, one away from the value listed and
    // within its tolerance of 2. The rows that change rate have wider tolerances.
    return {
        // 0xC0 is half of full scale above the 8-bit midpoint.
        {"Unsigned8Mono22050", Riff({Chunk("fmt ", FmtFields(1, 1, 22050, 8)), Chunk("data", Repeat({0xC0}, 2205))}),
         4410, 16383, 16383, 60},
        // 24-bit: +0x123456 left, -0x123456 right; the top 16 bits remain.
        {"Signed24Stereo",
         Riff({Chunk("fmt ", FmtFields(1, 2, 44100, 24)),
               Chunk("data", Repeat({0x56, 0x34, 0x12, 0xAA, 0xCB, 0xED}, 2000))}),
         2000, 0x1234, -0x1234, 2},
        {"Float32Mono", Riff({Chunk("fmt ", FmtWithExtra(FmtFields(3, 1, 44100, 32), {})), Chunk("data", Repeat(Float32(0.25f), 2000))}),
         2000, 8192, 8192, 2},
        {"Float64Mono", Riff({Chunk("fmt ", FmtWithExtra(FmtFields(3, 1, 44100, 64), {})), Chunk("data", Repeat(Float64(-0.25), 2000))}),
         2000, -8192, -8192, 2},
        // A-law code 0xB5 decodes to +8448; SDL does the decoding.
        {"ALawMono8000",
         Riff({Chunk("fmt ", FmtWithExtra(FmtFields(6, 1, 8000, 8), {})), Chunk("data", Repeat({0xB5}, 800))}), 4410,
         8448, 8448, 40},
    };
}

TEST_F(SoundOnDisk, ClipFormatsAreConvertedToTheOutputFormat) {
    const std::vector<FormatCase> cases = FormatCases();
    std::vector<uint64_t> starts;
    std::vector<audio::SoundBuffer> clips;
    for (const FormatCase& c : cases) {
        clips.push_back(audio::LoadSoundEffect(sound, Write(std::string(c.name) + ".wav", c.file)));
        ASSERT_TRUE(clips.back()) << c.name;
        // Allows 2 percent and two frames, so 90 frames for a length of 4410, since a resampler
        // may round or trim at the ends.
        EXPECT_NEAR(clips.back()->Frames(), c.outputFrames, c.outputFrames / 50 + 2) << c.name;
        starts.push_back(At([&] { clips.back()->Play(); }));
        // Lets each clip finish before the next starts, so that only one is heard at its measuring
        // point.
        WaitFor(starts.back() + clips.back()->Frames() + 1024);
    }
    // The handles must go before Played closes the device, in the same way as the marker.
    clips.clear();
    const std::vector<StereoFrame> frames = Played();
    for (size_t i = 0; i < cases.size(); ++i) {
        // The middle of the clip, away from the resampler's edges.
        const uint64_t middle = starts[i] + cases[i].outputFrames / 2;
        ASSERT_LT(middle, frames.size());
        EXPECT_NEAR(frames[middle].left, cases[i].left, cases[i].tolerance) << cases[i].name;
        EXPECT_NEAR(frames[middle].right, cases[i].right, cases[i].tolerance) << cases[i].name;
    }
}

TEST_F(SoundOnDisk, AMissingOrUnplayableClipLeavesTheSlotEmpty) {
    const Bytes fmt = FmtFields(1, 2, 44100, 16);
    Bytes tooLong = RampWave(100, 1);
    // With a 44-byte header the size is stored little-endian in bytes 40 to 43, so this changes
    // its highest byte.
    tooLong[43] = 0x7F;  // the "data" size now claims 2 GB more than the file holds
    const std::vector<std::pair<const char*, Bytes>> files = {
        {"NotRiff", Bytes(64, 'x')},
        {"DataLongerThanFile", tooLong},
        {"EmptyData", Riff({Chunk("fmt ", fmt), Chunk("data", {})})},
        {"NoChannels", Riff({Chunk("fmt ", FmtFields(1, 0, 44100, 16, 4)), Chunk("data", RampStereo16(10, 1))})},
        {"TwelveBitContainer", Riff({Chunk("fmt ", FmtFields(1, 2, 44100, 16, 12)), Chunk("data", Bytes(120, 1))})},
        {"RateZero", Riff({Chunk("fmt ", FmtFields(1, 2, 0, 16)), Chunk("data", RampStereo16(10, 1))})},
        {"Mpeg", Riff({Chunk("fmt ", FmtWithExtra(FmtFields(0x55, 2, 44100, 0, 1), Bytes(12, 0))),
                       Chunk("data", Bytes(400, 0x55))})},
    };
    for (const auto& [name, bytes] : files) {
        audio::LoadEffect(sound, Slot::Effect3, Write(std::string(name) + ".wav", bytes));
        EXPECT_FALSE(sound.EffectSlot3) << name;
        // Playing an empty slot is an ordinary case that reports 0, so callers need no check of
        // their own after a failed load.
        EXPECT_EQ(audio::PlaySoundEffect(sound, options, Slot::Effect3), 0) << name;
    }
    EXPECT_EQ(audio::LoadAndPlay(sound, options, Slot::Effect3, out.dir().File("Sound/missing.wav")), 0);
    EXPECT_FALSE(sound.EffectSlot3);
}

TEST_F(SoundOnDisk, EveryClipTheGameShipsLoads) {
    const std::filesystem::path folder = std::filesystem::path(POMURU_SOURCE_DIR) / "assets" / "Sound";
    for (const char* name : {"biyonUP.wav", "pati.wav", "ti.wav", "pomuruPanelEco.wav", "osha.wav",
                             "Let'sPanelEco.wav", "yoshaaEco.wav", "hazime.wav", "junnbihaii.wav",
                             "pashepae_2.wav", "ikuzeikuze.wav", "orya.wav", "ganbaruzo.wav", "mazemaze.wav",
                             "uwaaEco.wav", "ikuze.wav", "baibai.wav", "mairimasuEco.wav", "kakoEco.wav"}) {
        audio::SoundBuffer clip = audio::LoadSoundEffect(sound, (folder / name).string());
        // The frame count is tested too, because a clip that loaded with no sound in it would
        // otherwise pass.
        EXPECT_TRUE(clip && clip->Frames() > 0) << name;
    }
}

TEST(SoundWithoutDevice, EveryOperationDoesNothing) {
    TempDir dir;
    // Has to be set before InitSound, which picks the driver.
    const testing_support::ScopedEnv noDevice("SDL_AUDIODRIVER", "no-such-driver");
    shared::Trace trace;
    trace.echo = false;
    shared::OptionFlags options;
    audio::Sound sound;
    audio::InitSound(sound, trace);
    EXPECT_FALSE(sound.SoundDevice);
    EXPECT_TRUE(shared::TraceContains(trace, "DirectSound オブジェクトの作成に失敗しました。"));
    const std::string clip = dir.Write("ramp.wav", RampWave(100, 1));
    EXPECT_FALSE(audio::LoadSoundEffect(sound, clip));
    EXPECT_EQ(audio::LoadAndPlay(sound, options, Slot::Effect1, clip), 0);
    EXPECT_EQ(audio::PlaySoundEffect(sound, options, Slot::Effect2), 0);
    audio::ReleaseSound(sound);
    // The second call finds nothing left to release and must be harmless, even though no device
    // was ever opened.
    audio::ReleaseSound(sound);
}

}  // namespace
