/*
 * Turns wave files into device clips held in three shared slots and plays them while the sound
 * effects option is on. A load runs from OpenWaveFile through a staging buffer to Clip::Create; a
 * failure on that path goes through Refused, which traces the cause and returns an empty clip. The
 * slot functions reach their clip through EffectSlot, so a failed load still replaces what the
 * slot held. InitSound has to come before the first load, because LoadSoundEffect returns none at
 * once without a device.
 */
#include "audio/sound.h"

#include <vector>

#include "audio/wave_file.h"

namespace audio {

namespace {
// A sound buffer holds at most this much (the size DirectSound allowed);
// also the bound on what a lying header can make us allocate.
constexpr uint32_t kMaxClipBytes = 0x0FFFFFFF;

SoundBuffer Refused(const Sound& sound, const std::string& path, const std::string& why) {
    if (sound.trace) shared::DiagnosticTrace(*sound.trace, "LoadSoundEffect: 効果音を読み込めません: " + path + ": " + why);
    return nullptr;
}
}  // namespace

void InitSound(Sound& sound, shared::Trace& trace) {
    sound.trace = &trace;
    // A repeated call only renews the trace pointer; the open device, and the clips made on it,
    // stay as they are.
    if (sound.SoundDevice) return;
    std::string error;
    sound.SoundDevice = platform::AudioDevice::Open(error);
    if (!sound.SoundDevice) shared::DiagnosticTrace(trace, "DirectSound オブジェクトの作成に失敗しました。");
}

SoundBuffer LoadSoundEffect(const Sound& sound, const std::string& path) {
    if (!sound.SoundDevice) return nullptr;
    std::string why;
    std::optional<WaveFile> wave = OpenWaveFile(path, why);
    if (!wave) return Refused(sound, path, why);
    // A "data" chunk that claims more than the file holds ends in a short
    // read anyway; refuse it before allocating what it claims.
    if (wave->dataSize > kMaxClipBytes) return Refused(sound, path, "\"data\" chunk too large");
    if (wave->dataSize > wave->BytesInFile()) return Refused(sound, path, "\"data\" chunk cut short");
    std::vector<uint8_t> staging(wave->dataSize);
    // A short read is refused as a whole, so a clip is made from all of its stated data or not at
    // all.
    if (ReadWaveData(*wave, staging.size(), staging.data()) != staging.size())
        return Refused(sound, path, "read failed");
    SoundBuffer clip = platform::Clip::Create(sound.SoundDevice, wave->format, staging.data(), staging.size());
    if (!clip) return Refused(sound, path, "format the device cannot play");
    return clip;
}

int PlaySoundEffect(const SoundBuffer& buffer, const shared::OptionFlags& options) {
    if (!options.soundEffects || !buffer) return 0;
    return buffer->Play() ? 1 : 0;
}

int PlaySoundEffect(Sound& sound, const shared::OptionFlags& options, Slot slot) {
    return PlaySoundEffect(EffectSlot(sound, slot), options);
}

SoundBuffer& EffectSlot(Sound& sound, Slot slot) {
    switch (slot) {
        case Slot::Effect1: return sound.EffectSlot1;
        case Slot::Effect2: return sound.EffectSlot2;
        // Effect3 leaves the switch for the return below it, which also serves a value outside the
        // enum, so the reference is always bound to a slot.
        case Slot::Effect3: break;
    }
    return sound.EffectSlot3;
}

void LoadEffect(Sound& sound, Slot slot, const std::string& path) {
    EffectSlot(sound, slot) = LoadSoundEffect(sound, path);
}

int LoadAndPlay(Sound& sound, const shared::OptionFlags& options, Slot slot, const std::string& path) {
    LoadEffect(sound, slot, path);
    return PlaySoundEffect(sound, options, slot);
}

void ReleaseSound(Sound& sound) {
    sound.EffectSlot3.reset();
    sound.EffectSlot2.reset();
    sound.EffectSlot1.reset();
    sound.SoundDevice.reset();
}

}  // namespace audio
