// What a song goes through when it plays: the check of the MIDI file, then
// the synthesiser's own parse of whatever passed it and the first seconds of
// its playing, rendered offline with the game's soundfont (no sound device).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/midi_file.h"
#include "audio/music.h"
#include "platform/audio.h"

namespace {
// Enough song time for the events of a loop or two of a short file.
constexpr int kRenderFrames = platform::kOutputRate;
constexpr int kBlockFrames = 1024;

platform::MusicSynth* Synth() {
    static const std::unique_ptr<platform::MusicSynth> synth = [] {
        std::string error;
        return platform::MusicSynth::CreateOffline(audio::kSoundFontPath, error);
    }();
    return synth.get();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!audio::IsPlayableMidiFile(data, size)) return 0;
    platform::MusicSynth* synth = Synth();
    if (!synth) return 0;
    const std::vector<uint8_t> midi(data, data + size);
    if (!synth->Play(midi, true)) return 0;
    std::vector<int16_t> block(kBlockFrames * platform::kOutputChannels);
    for (int done = 0; done < kRenderFrames; done += kBlockFrames) synth->Render(block.data(), kBlockFrames);
    synth->Stop();
    return 0;
}
