// Sound effects: wave clips in three shared slots. A clip restarts from its
// beginning each time it is played; one still sounding when its slot is
// loaded anew plays on to its end. Without a sound device every operation
// does nothing and the game goes on silent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shared/options.h"
#include "shared/trace.h"
#include "platform/audio.h"

namespace audio {

enum class Slot : uint8_t { Effect1 = 0, Effect2 = 1, Effect3 = 2 };

// One whole clip, or none.
using SoundBuffer = std::unique_ptr<platform::Clip>;

struct Sound {
    std::shared_ptr<platform::AudioDevice> SoundDevice;
    // The frame-loop scenes use slots 1 and 2; scene entry and the slide
    // click use slot 3.
    SoundBuffer EffectSlot1;
    SoundBuffer EffectSlot2;
    SoundBuffer EffectSlot3;
    // Where a clip that cannot be loaded is reported; InitSound sets it.
    shared::Trace* trace = nullptr;
};

// Opens the sound device. Without one the failure is traced and the game
// runs silent; it never stops the game.
void InitSound(Sound& sound, shared::Trace& trace);

// The whole clip of a wave file, or none for a missing or damaged file,
// traced with the cause (and always none, untraced, without a sound device).
SoundBuffer LoadSoundEffect(const Sound& sound, const std::string& path);

// Restarts the clip from its beginning, cutting it off if it still sounds.
// 1 when it was started; 0 for no clip, or while sound effects are off.
int PlaySoundEffect(const SoundBuffer& buffer, const shared::OptionFlags& options);
int PlaySoundEffect(Sound& sound, const shared::OptionFlags& options, Slot slot);

SoundBuffer& EffectSlot(Sound& sound, Slot slot);

// The slot receives the clip of path (or none); the clip it held plays on.
void LoadEffect(Sound& sound, Slot slot, const std::string& path);
// LoadEffect, then PlaySoundEffect on that slot.
int LoadAndPlay(Sound& sound, const shared::OptionFlags& options, Slot slot, const std::string& path);

// Empties slots 3, 2 and 1 and closes the device once the music has let go
// of it too. May run more than once.
void ReleaseSound(Sound& sound);

}  // namespace audio
