// Checking a standard MIDI file before the synthesiser sees it, so that a
// damaged file is refused when it is loaded rather than failing (or worse)
// while it plays. The synthesiser works through a song on the audio thread,
// which the game must take over to stop it: a song is also refused when it
// would keep that thread busy for long, so that stopping never waits.
#pragma once

#include <cstddef>
#include <cstdint>

namespace audio {

// The synthesiser reads the whole file again at every loop and works
// through all the events of one output buffer at once.
inline constexpr uint32_t kMaxMidiEvents = 50'000;
// Events within any stretch of one output buffer (1024 frames, 23 ms),
// over the seam of the loop too: a chord of every channel is a few dozen.
inline constexpr uint32_t kMaxMidiEventsPerBuffer = 256;
// A loop shorter than an output buffer would be read anew several times
// within one buffer, and a song of no length forever.
inline constexpr double kMinSongSeconds = 0.1;

// True for a format 0 or 1 file with metrical time, a six-byte header and
// its tracks right after it, every one complete and readable by the
// synthesiser: each
// event whole, running status only after a channel message (a meta or
// system-exclusive event cancels it), no F7 escapes, the meta events of a
// fixed length at that length, and an end-of-track event; and whose events
// stay within the bounds above.
bool IsPlayableMidiFile(const uint8_t* bytes, size_t size);

}  // namespace audio
