// The audio device: wave clips mixed on channels of their own and one MIDI
// synthesiser for the background music. The only code that knows SDL,
// SDL_mixer and FluidSynth. One device is open in a process at a time,
// since the mixer behind it is a single one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A clip's own sample format, as the "fmt " chunk of its wave file gives it.
struct WaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    std::vector<uint8_t> extra;  // the extra format bytes; their count is extra.size()
};

inline constexpr uint16_t kWaveFormatPcm = 1;
inline constexpr uint16_t kWaveFormatIeeeFloat = 3;

// The output: 44100 Hz, signed 16-bit, stereo.
inline constexpr int kOutputRate = 44100;
inline constexpr int kOutputChannels = 2;

// A clip's samples as a sound buffer holds them (44100 Hz, 16-bit, stereo),
// without a device; false for a format the device cannot play. The
// conversion a Clip makes, for the checks that run without sound.
bool ConvertClipSamples(const WaveFormat& format, const uint8_t* data, size_t size, std::vector<uint8_t>& out);

class AudioDevice {
public:
    // Opens the default output, or the driver SDL_AUDIODRIVER names. None,
    // with the reason in error, when there is no sound device.
    static std::shared_ptr<AudioDevice> Open(std::string& error);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Output frames mixed since the device opened.
    uint64_t MixedFrames() const;
    // Clips replaced or dropped while still sounding, kept until they end.
    size_t PlayingOnCount();

    struct State;

private:
    friend class MixerHold;
    friend class Clip;
    explicit AudioDevice(std::unique_ptr<State> state);
    State& state() { return *state_; }
    std::unique_ptr<State> state_;
};

// Holds the mixer between two output buffers: what is started or stopped
// while held is first heard at Frame(), exactly.
class MixerHold {
public:
    explicit MixerHold(AudioDevice& device);
    ~MixerHold();
    MixerHold(const MixerHold&) = delete;
    MixerHold& operator=(const MixerHold&) = delete;
    uint64_t Frame() const;

private:
    AudioDevice& device_;
};

// One whole clip in the output format, on a mixer channel of its own.
// Dropping a clip that is still sounding does not cut it off: the device
// keeps it until it has played to its end (or the device closes).
class Clip {
public:
    // None when the format is not one the device can play, or the clip is
    // empty or absurdly long.
    static std::unique_ptr<Clip> Create(const std::shared_ptr<AudioDevice>& device,
                                        const WaveFormat& format, const uint8_t* data,
                                        size_t size);
    ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    // From the first sample, cutting off the clip if it is still sounding.
    bool Play();
    bool IsPlaying() const;
    // Length in output frames.
    uint32_t Frames() const;

    struct Parts;

private:
    Clip(std::shared_ptr<AudioDevice> device, std::unique_ptr<Parts> parts);
    std::shared_ptr<AudioDevice> device_;
    std::unique_ptr<Parts> parts_;
};

// A General MIDI synthesiser with one soundfont, rendering into the
// device's music stream. One song plays at a time.
class MusicSynth {
public:
    static std::unique_ptr<MusicSynth> Create(const std::shared_ptr<AudioDevice>& device,
                                              const std::string& soundFont, std::string& error);
    // The same synthesiser without a device: songs advance only as Render
    // pulls their samples.
    static std::unique_ptr<MusicSynth> CreateOffline(const std::string& soundFont, std::string& error);
    ~MusicSynth();
    MusicSynth(const MusicSynth&) = delete;
    MusicSynth& operator=(const MusicSynth&) = delete;

    // Starts a standard MIDI file from its top with the next output buffer,
    // replacing what plays; loop repeats it without end. Neither this nor
    // Stop waits for the audio thread.
    bool Play(const std::vector<uint8_t>& midi, bool loop);
    // Silent from the next output buffer on, release tails included.
    void Stop();
    bool IsPlaying() const;
    // An offline synthesiser's next frames, interleaved stereo.
    void Render(int16_t* out, int frames);

    struct State;

private:
    explicit MusicSynth(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace platform
