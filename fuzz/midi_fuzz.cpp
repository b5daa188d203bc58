// The MIDI file check on arbitrary bytes: it must answer, never read
// outside the input.
#include <cstdint>

#include "audio/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    audio::IsPlayableMidiFile(data, size);
    return 0;
}
