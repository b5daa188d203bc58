/*
 * Plays songs through the real mixer into a disk file and then checks the recorded frames by
 * number, so starts, stops and loop seams are tested to within milliseconds. A marker clip played
 * first gives the common origin: At notes the frame of an action, WaitFor lets the mixer run past
 * it, and Played closes the device and returns the recording under the same frame numbers. Played
 * therefore comes last in a test, after the waits that cover the range to be examined. The later
 * tests cover startup without a soundfont or device, and a table of MIDI files that the check must
 * accept or refuse.
 */
#include "audio/music.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "audio/midi_file.h"
#include "audio_fixtures.h"

namespace {

using namespace audio_fixtures;

// One second in stereo frames at 44100 Hz. The bounds below are fractions of it: kSecond / 20 is
// 2205 frames or 50 ms, and kSecond / 100 is 441 frames or 10 ms.
constexpr uint64_t kSecond = 44100;
// Songs of one short note: 0.1 s of sound at the top of each 1 s pass.
constexpr uint64_t kSongFrames = kSecond;

class MusicOnDisk : public testing::Test {
protected:
    // The order matters: music is initialised on an open sound device, and the marker is played
    // before any song so that it can be found in the recording. A failed assertion here makes
    // gtest skip the test body, so the tests can rely on a working device and synthesiser.
    void SetUp() override {
        trace.echo = false;
        audio::InitSound(sound, trace);
        ASSERT_TRUE(sound.SoundDevice);
        audio::InitMusic(music, sound, trace);
        ASSERT_TRUE(music.MusicPerformance) << "needs " << audio::kSoundFontPath;
        marker = audio::LoadSoundEffect(sound, out.dir().Write("marker.wav", MarkerWave()));
        ASSERT_TRUE(marker);
        // Kept for Played, which uses it to turn positions in the output file into mixer frames.
        // The wait after it makes sure the marker has been mixed before a test starts its own
        // sounds.
        markerFrame = At([&] { marker->Play(); });
        WaitFor(markerFrame + 1);
        song = out.dir().Write("song.mid", OneNoteSong(96, 960));
        // Sounding throughout, however late a loaded machine lets the test act.
        longNote = out.dir().Write("long.mid", OneNoteSong(960 * 8, 960 * 9));
    }

    // Runs action with the mixer held and returns the frame from which its effect is heard.
    // Without the hold, a buffer could be mixed between the action and the reading of the frame
    // number, and the exact bounds in the tests would drift.
    template <typename Action>
    uint64_t At(Action action) {
        return AtMixerFrame(*sound.SoundDevice, action);
    }

    // The assertion returns only from this helper, so after a timeout the calling test records a
    // failure but carries on.
    void WaitFor(uint64_t frame) { ASSERT_TRUE(WaitForFrame(*sound.SoundDevice, frame)); }

    // Ends playback for good and hands back the recording, with frames[n] holding what was mixed
    // at frame n. The marker handle and the music go before the device they use, and the file is
    // read only after the device has closed, when its last buffers are written.
    std::vector<StereoFrame> Played() {
        marker.reset();
        audio::ReleaseMusic(music);
        audio::ReleaseSound(sound);
        std::vector<StereoFrame> frames = AlignToMarker(out.Frames(), markerFrame);
        // A non-fatal check, since gtest's ASSERT macros cannot be used in a function that returns
        // a value.
        EXPECT_FALSE(frames.empty()) << "marker clip not found in the output";
        return frames;
    }

    // The first frame at or after from whose level passes threshold.
    static uint64_t Onset(const std::vector<StereoFrame>& frames, uint64_t from, int threshold = 300) {
        // Either channel is enough, and the comparison is strict: with the default threshold a
        // sample of 300 is still quiet and 301 is an onset.
        for (uint64_t i = from; i < frames.size(); ++i) {
            if (std::abs(frames[i].left) > threshold || std::abs(frames[i].right) > threshold) return i;
        }
        // When nothing is loud enough the result is the length of the recording. The tests record
        // past their upper bounds, so a song that stayed silent fails the EXPECT_LE instead of
        // looking like an onset.
        return frames.size();
    }

    // Loudest absolute sample of either channel in [from, to), cut off at the end of the
    // recording. An empty range gives 0, which fails the checks that music was sounding but
    // satisfies an upper bound.
    static int Peak(const std::vector<StereoFrame>& frames, uint64_t from, uint64_t to) {
        int peak = 0;
        for (uint64_t i = from; i < to && i < frames.size(); ++i)
            peak = std::max({peak, std::abs(frames[i].left), std::abs(frames[i].right)});
        return peak;
    }

    // Declared first, so it is set up before the sound device opens and destroyed after sound,
    // music and marker are gone.
    DiskOutput out;
    shared::Trace trace;
    shared::OptionFlags options;
    audio::Sound sound;
    audio::Music music;
    // Declared after sound, so a test that ends before calling Played still drops this handle
    // before the device.
    audio::SoundBuffer marker;
    uint64_t markerFrame = 0;
    std::string song;
    std::string longNote;
};

// Records three and a half passes, enough to hold the note of the fourth, and tests each pass
// against start plus a whole number of seconds. Measuring from start rather than from the previous
// onset means that a small error in each loop would add up and be caught.
TEST_F(MusicOnDisk, ASongLoopsFromItsTopWithoutAGap) {
    music.CurrentMusic = audio::LoadMusic(music, trace, song);
    ASSERT_TRUE(music.CurrentMusic);
    const uint64_t start = At([&] { EXPECT_TRUE(audio::PlayMusic(music, music.CurrentMusic.get(), true)); });
    WaitFor(start + 3 * kSongFrames + kSecond / 2);

    const std::vector<StereoFrame> frames = Played();
    for (uint64_t pass = 0; pass < 4; ++pass) {
        const uint64_t top = start + pass * kSongFrames;
        // The note's tail has died away before each pass begins anew.
        if (pass > 0) {
            EXPECT_LT(Peak(frames, top - kSecond / 20, top), 20) << "pass " << pass;
        }
        // After a seam the search begins 50 ms early, so a pass that starts too soon is caught by
        // the EXPECT_GE. The first pass has no seam before it and is searched from its own start.
        const uint64_t onset = Onset(frames, top - (pass > 0 ? kSecond / 20 : 0));
        EXPECT_GE(onset, top) << "pass " << pass;
        EXPECT_LE(onset, top + kSecond / 100) << "pass " << pass;
    }
}

// Covers the three meanings of the pointer given to StopMusic: a song that is not playing leaves
// the current one alone, null stops whatever plays, and the playing song stops itself. The first
// two report success as well. Both segments come from the same file, so they can be told apart
// only by identity, not by content.
TEST_F(MusicOnDisk, StopSilencesAtOnce) {
    audio::Segment a = audio::LoadMusic(music, trace, longNote);
    audio::Segment b = audio::LoadMusic(music, trace, longNote);
    ASSERT_TRUE(a && b);
    const uint64_t played = At([&] { EXPECT_TRUE(audio::PlayMusic(music, a.get(), true)); });
    WaitFor(played + 2048);
    const uint64_t otherStopped = At([&] { EXPECT_TRUE(audio::StopMusic(music, b.get())); });
    WaitFor(otherStopped + 1024);
    const uint64_t allStopped = At([&] { EXPECT_TRUE(audio::StopMusic(music, nullptr)); });
    WaitFor(allStopped + 4096);
    const uint64_t replayed = At([&] { EXPECT_TRUE(audio::PlayMusic(music, a.get(), true)); });
    WaitFor(replayed + 2048);
    const uint64_t stopped = At([&] { EXPECT_TRUE(audio::StopMusic(music, a.get())); });
    WaitFor(stopped + 4096);

    const std::vector<StereoFrame> frames = Played();
    // The 512 frames just before the stop, about 12 ms, must still be loud. This shows that the
    // earlier stop of b changed nothing, and that the silence after allStopped was caused by the
    // null stop.
    EXPECT_GT(Peak(frames, allStopped - 512, allStopped), 100) << "another song's stop silenced this one";
    EXPECT_TRUE(Silent(frames, allStopped, replayed));
    EXPECT_GT(Peak(frames, stopped - 512, stopped), 100);
    EXPECT_TRUE(Silent(frames, stopped, stopped + 4096));
}

// The busiest song the check lets through keeps the audio thread at work
// throughout; stopping it is still heard from the next buffer on, and the
// option brings it back.
TEST_F(MusicOnDisk, TheBusiestAllowedSongStopsAtOnce) {
    const Bytes busiest = BusiestSong(4);
    // Ties the song to the limit: if the check were tightened so far that it refused this song,
    // the test would stop here instead of failing later for an unclear reason.
    ASSERT_TRUE(audio::IsPlayableMidiFile(busiest.data(), busiest.size()));
    music.CurrentMusic = audio::LoadMusic(music, trace, out.dir().Write("busy.mid", busiest));
    ASSERT_TRUE(music.CurrentMusic);
    const uint64_t played = At([&] { EXPECT_TRUE(audio::PlayMusic(music, music.CurrentMusic.get(), true)); });
    WaitFor(played + kSecond / 2);
    // The first toggle turns music off because options starts with it on; the second, below, must
    // start the current song again without a call to PlayMusic.
    const uint64_t off = At([&] { audio::ToggleMusicOption(music, options); });
    WaitFor(off + kSecond / 4);
    const uint64_t on = At([&] { audio::ToggleMusicOption(music, options); });
    WaitFor(on + kSecond / 2);
    const uint64_t stopped = At([&] { audio::StopMusic(music, music.CurrentMusic.get()); });
    WaitFor(stopped + 8192);

    const std::vector<StereoFrame> frames = Played();
    EXPECT_GT(Peak(frames, off - 4096, off), 100);
    EXPECT_TRUE(Silent(frames, off, on));
    EXPECT_GT(Peak(frames, on, on + 4096), 100);
    EXPECT_GT(Peak(frames, stopped - 4096, stopped), 100);
    EXPECT_TRUE(Silent(frames, stopped, stopped + 8192));
}

// Tells a restart from a resume. The song is cut about 0.6 s into its pass, so a resumed song
// would sound some 17640 frames after the option returns, while a restarted one must sound within
// 441.
TEST_F(MusicOnDisk, SwitchingTheOptionOffAndOnStartsTheSongAgain) {
    music.CurrentMusic = audio::LoadMusic(music, trace, song);
    const uint64_t started = At([&] { audio::PlayMusic(music, music.CurrentMusic.get(), true); });
    // Well past the note: resuming here would stay quiet for 0.4 s.
    WaitFor(started + kSongFrames * 6 / 10);
    const uint64_t off = At([&] { audio::ToggleMusicOption(music, options); });
    EXPECT_FALSE(options.music);
    WaitFor(off + kSecond / 5);
    const uint64_t on = At([&] { audio::ToggleMusicOption(music, options); });
    EXPECT_TRUE(options.music);
    WaitFor(on + kSongFrames + kSecond / 5);

    const std::vector<StereoFrame> frames = Played();
    EXPECT_TRUE(Silent(frames, off, on));
    const uint64_t onset = Onset(frames, on);
    EXPECT_GE(onset, on);
    EXPECT_LE(onset, on + kSecond / 100) << "the song did not start from its top";
    // The second note must be one full pass after on, not after started, which shows that the
    // loop's timing began afresh along with the song.
    const uint64_t nextPass = Onset(frames, on + kSongFrames - kSecond / 20);
    EXPECT_GE(nextPass, on + kSongFrames);
    EXPECT_LE(nextPass, on + kSongFrames + kSecond / 100);
}

// SwitchMusic both loads and starts a song, so the long note is heard without a PlayMusic call.
// When the new file cannot be read, the old song must not linger: CurrentMusic ends up empty, the
// sound stops, and playing the null segment is refused with false.
TEST_F(MusicOnDisk, ASceneChangeToAMissingSongLeavesSilence) {
    const uint64_t started = At([&] { audio::SwitchMusic(music, trace, options, longNote); });
    ASSERT_TRUE(music.CurrentMusic);
    WaitFor(started + 4096);
    const uint64_t changed = At([&] { audio::SwitchMusic(music, trace, options, out.dir().File("MIDI/bgm_.mid")); });
    EXPECT_FALSE(music.CurrentMusic);
    EXPECT_TRUE(shared::TraceContains(trace, "MIDIファイルの読み込みに失敗しました。"));
    EXPECT_FALSE(audio::PlayMusic(music, music.CurrentMusic.get(), true));
    WaitFor(changed + 4096);

    const std::vector<StereoFrame> frames = Played();
    EXPECT_GT(Peak(frames, changed - 512, changed), 100);
    EXPECT_TRUE(Silent(frames, changed, changed + 4096));
}

TEST_F(MusicOnDisk, TheGamesOwnSongsLoad) {
    const std::filesystem::path folder = std::filesystem::path(POMURU_SOURCE_DIR) / "assets" / "MIDI";
    // Loads the files from the source tree. Each returned segment is a temporary dropped within
    // the statement, so only acceptance by the loader is tested, not playback.
    for (const char* name : {"bgm.mid", "bgm_.mid"}) {
        EXPECT_TRUE(audio::LoadMusic(music, trace, (folder / name).string())) << name;
    }
}

TEST(MusicWithoutSoundFont, TheGameGoesOnSilent) {
    DiskOutput out;
    shared::Trace trace;
    trace.echo = false;
    shared::OptionFlags options;
    audio::Sound sound;
    audio::Music music;
    audio::InitSound(sound, trace);
    ASSERT_TRUE(sound.SoundDevice);
    // Missing, or a FIFO that the synthesiser would wait on for ever.
    const std::string missing = out.dir().File("no/such.sf2"), pipe = out.dir().File("pipe.sf2");
    // Creates the FIFO with no writer at its other end, where a plain open for reading would
    // block. InitMusic must therefore recognise the file type before anything opens it, or this
    // test hangs.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::string font, cause;
    } cases[] = {{pipe, "not a regular file: " + pipe + " is a FIFO"},
                 {missing, "open " + missing + ": No such file or directory (ENOENT)"}};
    for (const auto& c : cases) {
        // Cleared for each font, so that lines traced for the first one cannot satisfy the checks
        // for the second.
        trace.lines.clear();
        audio::InitMusic(music, sound, trace, c.font);
        EXPECT_FALSE(music.MusicPerformance);
        EXPECT_TRUE(shared::TraceContains(trace, "デフォルト・ポートの選択に失敗"));
        EXPECT_TRUE(shared::TraceContains(trace, "InitMusic: cannot load the soundfont: " + c.cause)) << c.font;
    }

    // Loading does not depend on the synthesiser: the segment is still made current, and only
    // playing it reports false. The two toggles then bring the option back to on, with nothing to
    // stop or start.
    audio::SwitchMusic(music, trace, options, out.dir().Write("song.mid", OneNoteSong(96, 960)));
    EXPECT_TRUE(music.CurrentMusic);
    EXPECT_FALSE(audio::PlayMusic(music, music.CurrentMusic.get(), true));
    audio::ToggleMusicOption(music, options);
    audio::ToggleMusicOption(music, options);
    EXPECT_TRUE(options.music);
    audio::ReleaseMusic(music);
    // Releasing again must be harmless, since the music was already emptied by the call before.
    audio::ReleaseMusic(music);
    audio::ReleaseSound(sound);
}

TEST(MusicWithoutDevice, TheGameGoesOnSilent) {
    TempDir dir;
    // Must be in place before InitSound, which is where the driver is chosen. A plain TempDir is
    // used here because no output is recorded.
    const testing_support::ScopedEnv noDevice("SDL_AUDIODRIVER", "no-such-driver");
    shared::Trace trace;
    trace.echo = false;
    shared::OptionFlags options;
    audio::Sound sound;
    audio::Music music;
    audio::InitSound(sound, trace);
    audio::InitMusic(music, sound, trace);
    EXPECT_FALSE(music.MusicPerformance);
    EXPECT_TRUE(shared::TraceContains(trace, "パフォーマンスの初期化に失敗しました。"));
    audio::SwitchMusic(music, trace, options, dir.Write("song.mid", OneNoteSong(96, 960)));
    EXPECT_TRUE(music.CurrentMusic);
    EXPECT_FALSE(audio::PlayMusic(music, music.CurrentMusic.get(), true));
    // Unlike PlayMusic, a stop counts as successful when there is nothing that could be playing.
    EXPECT_TRUE(audio::StopMusic(music, nullptr));
    audio::ReleaseMusic(music);
    audio::ReleaseSound(sound);
    audio::ReleaseMusic(music);
}

// ---------------------------------------------------------------- MIDI files

Bytes Track(std::initializer_list<uint8_t> events) { return Bytes(events); }

struct MidiCase {
    // Also becomes part of the gtest name through the lambda at the end of the table, so it must
    // be unique and made of letters, digits or underscores.
    const char* name;
    Bytes file;
    bool playable;
};

class MidiFiles : public testing::TestWithParam<MidiCase> {};

// Puts each file through the check twice, once from memory and once from disk through LoadMusic,
// and both must agree. The failure trace must appear exactly when the file is refused. InitMusic
// is not called, so loading has to work on a default Music.
TEST_P(MidiFiles, AreCheckedBeforeTheyPlay) {
    const MidiCase& c = GetParam();
    EXPECT_EQ(audio::IsPlayableMidiFile(c.file.data(), c.file.size()), c.playable);
    TempDir dir;
    audio::Music music;
    shared::Trace trace;
    trace.echo = false;
    EXPECT_EQ(audio::LoadMusic(music, trace, dir.Write("song.mid", c.file)) != nullptr, c.playable);
    EXPECT_EQ(shared::TraceContains(trace, "MIDIファイルの読み込みに失敗しました。"), !c.playable);
    // What the check lets through, the synthesiser reads: played once, the
    // song is still playing after its first buffer.
    if (!c.playable) return;
    std::string error;
    const std::unique_ptr<platform::MusicSynth> synth = platform::MusicSynth::CreateOffline(audio::kSoundFontPath, error);
    ASSERT_TRUE(synth) << error;
    ASSERT_TRUE(synth->Play(c.file, false));
    // Interleaved left and right samples, so 1024 frames need 2048 values. They last about 23 ms
    // at 44100 Hz, and an accepted row must be longer than that for the song to be still playing.
    std::vector<int16_t> block(2 * 1024);
    synth->Render(block.data(), 1024);
    EXPECT_TRUE(synth->IsPlaying());
}

// A delta of 0, then the end-of-track meta event with no data. A track holding only this has no
// length.
const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};
// At the default 480 ticks a beat and 120 beats a minute.
const Bytes kEndAfterASecond = {0x87, 0x40, 0xFF, 0x2F, 0x00};

Bytes WithEnd(Bytes track) {
    Append(track, kEnd);
    return track;
}

// Writes length as given, whatever follows. Above 6 the header is padded with zeros to match, so 8
// adds two bytes. Below 6 the usual six bytes are still written, so a stated 4 leaves the division
// where a reader would look for the next chunk.
Bytes Header(uint16_t format, uint16_t tracks, uint16_t division, uint32_t length = 6) {
    Bytes out;
    Append(out, "MThd");
    Be32(out, length);
    Be16(out, format);
    Be16(out, tracks);
    Be16(out, division);
    if (length > 6) out.resize(out.size() + length - 6, 0);
    return out;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) Append(out, p);
    return out;
}

// count note-ons every gap ticks from the top of a song of songTicks.
Bytes Flood(uint32_t count, uint32_t gap, uint32_t songTicks, uint16_t division = 480) {
    // The last note falls at (count - 1) * gap, and the end-of-track delta fills the rest: 4000
    // notes one tick apart in 8000 ticks end with a delta of 4001. songTicks must not be smaller
    // than the last note's tick, or the unsigned subtraction wraps.
    Bytes track;
    Event(track, 0, {0x90, 60, 100});
    for (uint32_t i = 1; i < count; ++i) {
        VarLen(track, gap);
        // The modulo keeps the key below 0x80; a larger byte would be read as a new status and
        // break the running status.
        Append(track, Bytes{static_cast<uint8_t>(i % 128), 100});  // running status
    }
    EndOfTrack(track, songTicks - (count - 1) * gap);
    return Smf({track}, division);
}

// Adds only the id and the big-endian length, so the body must bring its own end-of-track event.
// The id is read as exactly four characters.
Bytes TrackChunk(const Bytes& body, const char* id = "MTrk") { return Concat({Bytes(id, id + 4), [&] {
                                                                                  Bytes len;
                                                                                  Be32(len, static_cast<uint32_t>(body.size()));
                                                                                  return len;
                                                                              }(),
                                                                              body}); }

// Refused rows that break a single event rule still end after a second where they can, so that
// lack of length is not what refuses them. The flood rows differ in time rather than in count
// alone: DenseRun spreads 4000 notes over about 4.2 s, while FloodOverABuffer runs at 96000 ticks
// a second and packs 2000 into about 21 ms, though no two share a tick. TooManyEvents spaces its
// notes 0.1 s apart, so only the total can refuse it.
INSTANTIATE_TEST_SUITE_P(
    Cases, MidiFiles,
    testing::Values(
        MidiCase{"OneNote", OneNoteSong(96, 960), true},
        MidiCase{"RunningStatusAndSysEx",
                 Smf({Concat({Track({0x00, 0xF0, 0x03, 0x7E, 0x09, 0xF7, 0x00, 0x90, 0x40, 0x64, 0x60, 0x40, 0x00,
                                     0x00, 0xC1, 0x05, 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}),
                              kEndAfterASecond})}),
                 true},
        MidiCase{"FormatOneWithForeignChunkAfterTheTracks",
                 Concat({Header(1, 2, 480), TrackChunk(kEnd), TrackChunk(kEndAfterASecond), TrackChunk({1, 2, 3}, "XFIH")}),
                 true},
        MidiCase{"ForeignChunkBeforeATrack",
                 Concat({Header(1, 2, 480), TrackChunk({1, 2, 3}, "XFIH"), TrackChunk(kEnd), TrackChunk(kEndAfterASecond)}),
                 false},
        // What the synthesiser's reader refuses: played in a loop, it would
        // read the file again and again without end.
        MidiCase{"LongerHeader", Concat({Header(0, 1, 480, 8), TrackChunk(kEndAfterASecond)}), false},
        MidiCase{"EscapeEvent", Smf({Concat({Track({0x00, 0xF7, 0x02, 0x01, 0x02}), kEndAfterASecond})}), false},
        MidiCase{"EndOfTrackWithData", Smf({Track({0x87, 0x40, 0xFF, 0x2F, 0x01, 0x00})}), false},
        MidiCase{"ShortTempo", Smf({Concat({Track({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1}), kEndAfterASecond})}), false},
        MidiCase{"LongTimeSignature",
                 Smf({Concat({Track({0x00, 0xFF, 0x58, 0x05, 4, 2, 24, 8, 0}), kEndAfterASecond})}), false},
        MidiCase{"ShortKeySignature", Smf({Concat({Track({0x00, 0xFF, 0x59, 0x01, 0}), kEndAfterASecond})}), false},
        MidiCase{"ShortSmpteOffset", Smf({Concat({Track({0x00, 0xFF, 0x54, 0x04, 0, 0, 0, 0}), kEndAfterASecond})}),
                 false},
        MidiCase{"EveryFixedLengthMetaAtItsLength",
                 Smf({Concat({Track({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x54, 0x05, 0, 0, 0, 0, 0,
                                     0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8, 0x00, 0xFF, 0x59, 0x02, 0, 0}),
                              kEndAfterASecond})}),
                 true},
        // The synthesiser would start a song of no length over and over
        // without ever leaving the audio thread.
        MidiCase{"NoLength", Concat({Header(0, 1, 96), TrackChunk(kEnd)}), false},
        MidiCase{"ZeroTempo", Smf({Concat({Track({0x00, 0xFF, 0x51, 0x03, 0, 0, 0}), kEndAfterASecond})}), false},
        // A meta or system-exclusive event cancels running status.
        MidiCase{"RunningStatusAfterMeta",
                 Smf({Concat({Track({0x00, 0x90, 0x40, 0x64, 0x00, 0xFF, 0x01, 0x01, 'a', 0x10, 0x40, 0x00}),
                              kEndAfterASecond})}),
                 false},
        MidiCase{"RunningStatusAfterSysEx",
                 Smf({Concat({Track({0x00, 0x90, 0x40, 0x64, 0x00, 0xF0, 0x01, 0xF7, 0x10, 0x40, 0x00}),
                              kEndAfterASecond})}),
                 false},
        // What one output buffer may hold: a chord of every channel, and a
        // dense run that stays under the bound all the way through.
        MidiCase{"BusiestBufferAllowed", Flood(audio::kMaxMidiEventsPerBuffer, 0, 960), true},
        MidiCase{"DenseRun", Flood(4000, 1, 8000), true},
        MidiCase{"FloodAtOneTick", Flood(audio::kMaxMidiEventsPerBuffer + 1, 0, 960), false},
        MidiCase{"FloodOverABuffer", Flood(2000, 1, 48000, 48000), false},
        // The loop's end runs straight into its top.
        MidiCase{"FloodAcrossTheLoopSeam", [] {
                     // There are 200 note-ons at tick 0 and 200 note-offs at tick 950, with the
                     // end at 960. Within one pass the bursts are almost a second apart, but when
                     // looped the offs are followed by the next ons after 10 ticks, about 10 ms. A
                     // check that looked at a single pass would miss this.
                     Bytes track;
                     Event(track, 0, {0x90, 60, 100});
                     for (uint32_t i = 1; i < 200; ++i) Event(track, 0, {static_cast<uint8_t>(i % 128), 100});
                     Event(track, 950, {0x80, 60, 0});
                     for (uint32_t i = 1; i < 200; ++i) Event(track, 0, {static_cast<uint8_t>(i % 128), 0});
                     EndOfTrack(track, 10);
                     return Smf({track});
                 }(),
                 false},
        MidiCase{"BusiestSong", BusiestSong(2), true},
        MidiCase{"TooManyEvents", Flood(audio::kMaxMidiEvents, 96, 96 * audio::kMaxMidiEvents), false},
        MidiCase{"Empty", {}, false},
        MidiCase{"NotMidi", Riff({Chunk("data", {1, 2, 3, 4})}), false},
        MidiCase{"ShortHeader", Concat({Header(0, 1, 96, 4), TrackChunk(kEnd)}), false},
        MidiCase{"FormatTwo", Concat({Header(2, 1, 96), TrackChunk(kEnd)}), false},
        MidiCase{"NoTracks", Concat({Header(0, 0, 96)}), false},
        MidiCase{"SmpteTime", Concat({Header(0, 1, 0xE728), TrackChunk(kEnd)}), false},
        MidiCase{"ZeroDivision", Concat({Header(0, 1, 0), TrackChunk(kEnd)}), false},
        MidiCase{"FewerTracksThanStated", Concat({Header(1, 2, 96), TrackChunk(kEnd)}), false},
        MidiCase{"TrackChunkPastTheEnd", [] {
                     Bytes f = OneNoteSong(96, 960);
                     // The header takes 14 bytes and the chunk id 4, so the big-endian length lies
                     // in bytes 18 to 21 and the last is its lowest.
                     f[21] = static_cast<uint8_t>(f[21] + 1);  // track length one byte too long
                     return f;
                 }(),
                 false},
        MidiCase{"NoEndOfTrack", Smf({Track({0x00, 0x90, 0x40, 0x64})}), false},
        MidiCase{"EventCutShort", Smf({Track({0x00, 0x90, 0x40})}), false},
        MidiCase{"RunningStatusWithoutStatus", Smf({WithEnd(Track({0x00, 0x40, 0x64}))}), false},
        MidiCase{"FiveByteDelta", Smf({WithEnd(Track({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x40, 0x64}))}), false},
        MidiCase{"SystemCommonInFile", Smf({WithEnd(Track({0x00, 0xF2, 0x00, 0x00}))}), false},
        MidiCase{"MetaLengthPastTrack", Smf({Track({0x00, 0xFF, 0x01, 0x7F, 'a'})}), false}),
    [](const testing::TestParamInfo<MidiCase>& info) { return std::string(info.param.name); });

// A plain TEST can share the name because the table's tests run under Cases/MidiFiles, a separate
// suite for gtest.
TEST(MidiFiles, AMissingFileIsTraced) {
    audio::Music music;
    shared::Trace trace;
    trace.echo = false;
    EXPECT_FALSE(audio::LoadMusic(music, trace, "/nonexistent/MIDI/bgm.mid"));
    EXPECT_TRUE(shared::TraceContains(trace, "MIDIファイルの読み込みに失敗しました。"));
}

}  // namespace
