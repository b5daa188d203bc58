// Holds the sound device's mixer for a scope, so that a short click started
// inside it is still sounding when the test looks, however slowly a loaded
// machine runs the frames in between: the audio thread waits at its next
// buffer until the scope ends. Without a device it holds nothing.
#pragma once

#include <optional>

#include "audio/sound.h"
#include "platform/audio.h"

namespace testing_support {

class HeldSound {
public:
    explicit HeldSound(const audio::Sound& sound) {
        if (sound.SoundDevice) hold_.emplace(*sound.SoundDevice);
    }

private:
    std::optional<platform::MixerHold> hold_;
};

}  // namespace testing_support
