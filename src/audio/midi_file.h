// Checking a standard MIDI file before the synthesiser sees it, so that a
// damaged file is refused when it is loaded rather than failing (or worse)
// while it plays.
#pragma once

#include <cstddef>
#include <cstdint>

namespace audio {

// True for a format 0 or 1 file with metrical time whose every track chunk
// is complete: each event whole, running status only after a channel
// message, and an end-of-track event.
bool IsPlayableMidiFile(const uint8_t* bytes, size_t size);

}  // namespace audio
