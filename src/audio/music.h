// Background music: one standard MIDI file at a time in CurrentMusic,
// played in an endless loop from its top and silenced at once on stop.
// Without a sound device or soundfont the game goes on without music.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/options.h"
#include "shared/trace.h"
#include "audio/sound.h"
#include "platform/audio.h"

namespace audio {

inline constexpr const char* kSoundFontPath = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// A loaded song: the checked bytes of its MIDI file.
struct MusicSegment {
    std::vector<uint8_t> midi;
    uint32_t serial = 0;  // tells songs apart, even one loaded anew from the same file
    std::string path;     // the file it was loaded from
};

using Segment = std::unique_ptr<MusicSegment>;

struct Music {
    // None when there is no sound device or the soundfont cannot be read.
    std::unique_ptr<platform::MusicSynth> MusicPerformance;
    Segment CurrentMusic;
    uint32_t playingSerial = 0;  // of the song sounding now, 0 for none
    uint32_t nextSerial = 1;
};

// Sets up the synthesiser on the sound device of InitSound. A failure is
// traced and leaves the game without music; it never stops the game.
void InitMusic(Music& music, const Sound& sound, shared::Trace& trace,
               const std::string& soundFont = kSoundFontPath);

// A song, or none (traced) for a missing or unreadable MIDI file. Loading
// works without a synthesiser, so CurrentMusic is what the scenes expect.
Segment LoadMusic(Music& music, shared::Trace& trace, const std::string& path);

// Starts the song from its top, in place of whatever plays; loop repeats it
// without end. False for no song or no synthesiser.
bool PlayMusic(Music& music, const MusicSegment* segment, bool loop);

// Silences that song if it is the one playing, or all music for none.
bool StopMusic(Music& music, const MusicSegment* segment);

// What a scene change does: stop CurrentMusic, load path into it, and play
// it looping when the music option is on.
void SwitchMusic(Music& music, shared::Trace& trace, const shared::OptionFlags& options, const std::string& path);

// SwitchMusic, unless path is the song CurrentMusic already holds, which
// then plays on undisturbed.
void EnsureMusic(Music& music, shared::Trace& trace, const shared::OptionFlags& options, const std::string& path);

// The music option's switch: off stops CurrentMusic, on plays it again from
// its top; then the flag flips.
void ToggleMusicOption(Music& music, shared::OptionFlags& options);

// May run more than once.
void ReleaseMusic(Music& music);

}  // namespace audio
