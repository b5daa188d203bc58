#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/file_ops.h"

namespace platform {

namespace {

constexpr int kMixChannels = 32;
constexpr int kMaxMixChannels = 1024;
// Frames per output buffer: about 23 ms of latency.
constexpr int kBufferFrames = 1024;
// The sample rates a sound buffer accepts.
constexpr uint32_t kMinClipRate = 100;
constexpr uint32_t kMaxClipRate = 200000;
// Ten minutes of output: far beyond any clip, and a bound on what a
// lying header can make us allocate.
constexpr uint64_t kMaxClipFrames = uint64_t{kOutputRate} * 600;
// Music is mixed under the voice clips: with the game's songs this puts
// their loudest passages 6 dB under the voices' (both measured as the RMS
// of the loudest 400 ms), near enough to carry the screen and far enough
// for every call to stand out. The songs' own peaks stay 6 dB under full
// scale.
constexpr double kMusicGain = 1.27;
constexpr int kRenderBlockFrames = 512;

void PutLe16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

void PutId(std::vector<uint8_t>& out, const char* id) { out.insert(out.end(), id, id + 4); }

// A canonical wave file of the clip for SDL's own decoders, which know the
// compressed formats (ADPCM, A-law, mu-law, extensible) that we do not.
std::vector<uint8_t> CanonicalWave(const WaveFormat& format, const uint8_t* data, size_t size) {
    std::vector<uint8_t> out;
    const size_t fmtSize = 18 + format.extra.size();
    const size_t riffSize = 4 + 8 + fmtSize + (fmtSize & 1) + 8 + size + (size & 1);
    out.reserve(8 + riffSize);
    PutId(out, "RIFF");
    PutLe32(out, static_cast<uint32_t>(riffSize));
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    PutLe32(out, static_cast<uint32_t>(fmtSize));
    PutLe16(out, format.formatTag);
    PutLe16(out, format.channels);
    PutLe32(out, format.samplesPerSec);
    PutLe32(out, format.avgBytesPerSec);
    PutLe16(out, format.blockAlign);
    PutLe16(out, format.bitsPerSample);
    PutLe16(out, static_cast<uint32_t>(format.extra.size()));
    out.insert(out.end(), format.extra.begin(), format.extra.end());
    if (fmtSize & 1) out.push_back(0);
    PutId(out, "data");
    PutLe32(out, static_cast<uint32_t>(size));
    out.insert(out.end(), data, data + size);
    if (size & 1) out.push_back(0);
    return out;
}

// Samples in a form SDL_AudioCVT takes as input.
struct SourceSamples {
    SDL_AudioFormat format = 0;
    int channels = 0;
    int rate = 0;
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    std::vector<uint8_t> owned;  // widened or narrowed copy
    Uint8* decoded = nullptr;    // from SDL_LoadWAV_RW

    SourceSamples() = default;
    SourceSamples(const SourceSamples&) = delete;
    SourceSamples& operator=(const SourceSamples&) = delete;
    ~SourceSamples() {
        if (decoded) SDL_FreeWAV(decoded);
    }
};

// SDL has no 24-bit format: each sample goes to the top three bytes of a
// 32-bit one, which keeps its value as a fraction of full scale.
void Widen24(const uint8_t* data, size_t samples, std::vector<uint8_t>& out) {
    out.resize(samples * 4);
    for (size_t i = 0; i < samples; ++i) {
        out[i * 4] = 0;
        std::memcpy(&out[i * 4 + 1], data + i * 3, 3);
    }
}

void NarrowDoubles(const uint8_t* data, size_t samples, std::vector<uint8_t>& out) {
    out.resize(samples * 4);
    for (size_t i = 0; i < samples; ++i) {
        uint64_t bits = 0;
        for (int b = 7; b >= 0; --b) bits = bits << 8 | data[i * 8 + b];
        double value;
        std::memcpy(&value, &bits, sizeof value);
        const float narrowed = std::isfinite(value) ? static_cast<float>(std::clamp(value, -1.0, 1.0)) : 0.0f;
        uint32_t fbits;
        std::memcpy(&fbits, &narrowed, sizeof fbits);
        for (int b = 0; b < 4; ++b) out[i * 4 + b] = static_cast<uint8_t>(fbits >> (8 * b));
    }
}

bool PcmSource(const WaveFormat& format, const uint8_t* data, size_t frames, SourceSamples& src) {
    if (format.blockAlign % format.channels != 0) return false;
    const unsigned container = format.blockAlign / format.channels;
    if (format.bitsPerSample == 0 || format.bitsPerSample > container * 8) return false;
    const size_t samples = frames * format.channels;
    src.bytes = data;
    src.size = frames * format.blockAlign;
    if (format.formatTag == kWaveFormatIeeeFloat) {
        if (container == 4) {
            src.format = AUDIO_F32LSB;
        } else if (container == 8) {
            NarrowDoubles(data, samples, src.owned);
            src.format = AUDIO_F32LSB;
        } else {
            return false;
        }
    } else {
        switch (container) {
            case 1: src.format = AUDIO_U8; break;
            case 2: src.format = AUDIO_S16LSB; break;
            case 3:
                Widen24(data, samples, src.owned);
                src.format = AUDIO_S32LSB;
                break;
            case 4: src.format = AUDIO_S32LSB; break;
            default: return false;
        }
    }
    if (!src.owned.empty()) {
        src.bytes = src.owned.data();
        src.size = src.owned.size();
    }
    return true;
}

bool DecodedSource(const WaveFormat& format, const uint8_t* data, size_t size, SourceSamples& src) {
    const std::vector<uint8_t> wave = CanonicalWave(format, data, size);
    SDL_RWops* rw = SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
    if (!rw) return false;
    SDL_AudioSpec spec{};
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &src.decoded, &length)) return false;
    src.format = spec.format;
    src.channels = spec.channels;
    src.rate = spec.freq;
    src.bytes = src.decoded;
    const size_t frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * std::max<int>(spec.channels, 1);
    src.size = length / frameBytes * frameBytes;
    return src.size > 0;
}

// The clip in the output format, in memory SDL_mixer frees with the chunk.
bool ConvertClip(const WaveFormat& format, const uint8_t* data, size_t size, Uint8*& out,
                 Uint32& outSize) {
    if (format.channels == 0 || format.channels > 8) return false;
    if (format.samplesPerSec < kMinClipRate || format.samplesPerSec > kMaxClipRate) return false;
    if (format.blockAlign == 0 || size > INT_MAX) return false;
    const size_t frames = size / format.blockAlign;
    if (frames == 0) return false;

    SourceSamples src;
    src.channels = format.channels;
    src.rate = static_cast<int>(format.samplesPerSec);
    const bool ok = format.formatTag == kWaveFormatPcm || format.formatTag == kWaveFormatIeeeFloat
                        ? PcmSource(format, data, frames, src)
                        : DecodedSource(format, data, size, src);  // SDL decodes a short last block too
    if (!ok || src.channels < 1 || src.channels > 8 || src.rate < static_cast<int>(kMinClipRate) ||
        src.rate > static_cast<int>(kMaxClipRate))
        return false;

    const size_t srcFrameBytes = SDL_AUDIO_BITSIZE(src.format) / 8 * static_cast<size_t>(src.channels);
    const uint64_t outFrames = uint64_t{src.size / srcFrameBytes} * kOutputRate / static_cast<uint64_t>(src.rate);
    if (outFrames == 0 || outFrames > kMaxClipFrames) return false;

    SDL_AudioCVT cvt;
    const int needed = SDL_BuildAudioCVT(&cvt, src.format, static_cast<Uint8>(src.channels), src.rate,
                                         AUDIO_S16LSB, kOutputChannels, kOutputRate);
    if (needed < 0) return false;
    const uint64_t work = uint64_t{src.size} * static_cast<uint64_t>(std::max(cvt.len_mult, 1));
    if (work > INT_MAX) return false;
    auto* buffer = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(work)));
    if (!buffer) return false;
    std::memcpy(buffer, src.bytes, src.size);
    cvt.buf = buffer;
    cvt.len = static_cast<int>(src.size);
    outSize = static_cast<Uint32>(src.size);
    if (needed > 0) {
        if (SDL_ConvertAudio(&cvt) != 0 || cvt.len_cvt <= 0) {
            SDL_free(buffer);
            return false;
        }
        outSize = static_cast<Uint32>(cvt.len_cvt) / 4 * 4;
    }
    if (outSize == 0) {
        SDL_free(buffer);
        return false;
    }
    out = buffer;
    return true;
}

}  // namespace

bool ConvertClipSamples(const WaveFormat& format, const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    out.clear();
    if (!data || size == 0) return false;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!ConvertClip(format, data, size, samples, length)) return false;
    out.assign(samples, samples + length);
    SDL_free(samples);
    return true;
}

// ---------------------------------------------------------------- device

struct AudioDevice::State {
    SDL_AudioDeviceID id = 0;
    std::atomic<uint64_t> mixedFrames{0};
    std::vector<bool> channelBusy;
    struct PlayingOn {
        Mix_Chunk* chunk;
        int channel;
    };
    std::vector<PlayingOn> playingOn;

    int AcquireChannel() {
        for (size_t i = 0; i < channelBusy.size(); ++i) {
            if (!channelBusy[i]) {
                channelBusy[i] = true;
                return static_cast<int>(i);
            }
        }
        const int count = static_cast<int>(channelBusy.size());
        if (count + kMixChannels > kMaxMixChannels) return -1;
        Mix_AllocateChannels(count + kMixChannels);
        channelBusy.resize(static_cast<size_t>(count + kMixChannels), false);
        channelBusy[static_cast<size_t>(count)] = true;
        return count;
    }

    void Free(Mix_Chunk* chunk, int channel) {
        Mix_FreeChunk(chunk);
        channelBusy[static_cast<size_t>(channel)] = false;
    }

    // A chunk freed while it sounds is cut off, so a dropped clip waits here
    // until its channel falls silent.
    void Retire(Mix_Chunk* chunk, int channel) {
        if (Mix_Playing(channel)) {
            playingOn.push_back({chunk, channel});
        } else {
            Free(chunk, channel);
        }
    }

    void Reap() {
        std::erase_if(playingOn, [this](const PlayingOn& p) {
            if (Mix_Playing(p.channel)) return false;
            Free(p.chunk, p.channel);
            return true;
        });
    }
};

namespace {
void SDLCALL CountFrames(void* udata, Uint8*, int len) {
    auto* state = static_cast<AudioDevice::State*>(udata);
    state->mixedFrames.fetch_add(static_cast<uint64_t>(len) / (2 * kOutputChannels), std::memory_order_relaxed);
}
// The audio subsystem goes, and SDL with it once nothing else of it is in
// use: SDL_Quit frees what SDL keeps for the process (its hints among
// them), which would otherwise outlive the game.
void QuitAudio() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}
}  // namespace

AudioDevice::AudioDevice(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::shared_ptr<AudioDevice> AudioDevice::Open(std::string& error) {
    // SDL would otherwise turn the terminal's Ctrl+C into an event nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        return nullptr;
    }
    // No format changes allowed: SDL converts for the hardware, and clips
    // and the synthesiser always see 44100 Hz 16-bit stereo.
    if (Mix_OpenAudioDevice(kOutputRate, AUDIO_S16LSB, kOutputChannels, kBufferFrames, nullptr, 0) != 0) {
        error = Mix_GetError();
        QuitAudio();
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) != 1) {
        error = "the audio device is already open";
        Mix_CloseAudio();
        QuitAudio();
        return nullptr;
    }
    auto state = std::make_unique<State>();
    // SDL_mixer keeps its device id to itself; it is the only device open.
    for (SDL_AudioDeviceID id = 1; id < 64 && state->id == 0; ++id) {
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) state->id = id;
    }
    Mix_AllocateChannels(kMixChannels);
    state->channelBusy.assign(kMixChannels, false);
    Mix_SetPostMix(CountFrames, state.get());
    return std::shared_ptr<AudioDevice>(new AudioDevice(std::move(state)));
}

AudioDevice::~AudioDevice() {
    Mix_HaltChannel(-1);
    for (const State::PlayingOn& p : state_->playingOn) Mix_FreeChunk(p.chunk);
    state_->playingOn.clear();
    Mix_CloseAudio();
    Mix_SetPostMix(nullptr, nullptr);
    QuitAudio();
}

uint64_t AudioDevice::MixedFrames() const { return state_->mixedFrames.load(std::memory_order_relaxed); }

size_t AudioDevice::PlayingOnCount() {
    state_->Reap();
    return state_->playingOn.size();
}

MixerHold::MixerHold(AudioDevice& device) : device_(device) {
    if (device_.state().id) SDL_LockAudioDevice(device_.state().id);
}

MixerHold::~MixerHold() {
    if (device_.state().id) SDL_UnlockAudioDevice(device_.state().id);
}

uint64_t MixerHold::Frame() const { return device_.MixedFrames(); }

// ---------------------------------------------------------------- clips

struct Clip::Parts {
    Mix_Chunk* chunk = nullptr;
    int channel = -1;
};

Clip::Clip(std::shared_ptr<AudioDevice> device, std::unique_ptr<Parts> parts)
    : device_(std::move(device)), parts_(std::move(parts)) {}

std::unique_ptr<Clip> Clip::Create(const std::shared_ptr<AudioDevice>& device, const WaveFormat& format,
                                   const uint8_t* data, size_t size) {
    if (!device || !data || size == 0) return nullptr;
    device->state().Reap();
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!ConvertClip(format, data, size, samples, length)) return nullptr;
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples, length);
    if (!chunk) {
        SDL_free(samples);
        return nullptr;
    }
    chunk->allocated = 1;  // the samples go with the chunk
    const int channel = device->state().AcquireChannel();
    if (channel < 0) {
        Mix_FreeChunk(chunk);
        return nullptr;
    }
    auto parts = std::make_unique<Parts>();
    parts->chunk = chunk;
    parts->channel = channel;
    return std::unique_ptr<Clip>(new Clip(device, std::move(parts)));
}

Clip::~Clip() { device_->state().Retire(parts_->chunk, parts_->channel); }

bool Clip::Play() {
    device_->state().Reap();
    return Mix_PlayChannel(parts_->channel, parts_->chunk, 0) >= 0;
}

bool Clip::IsPlaying() const { return Mix_Playing(parts_->channel) != 0; }

uint32_t Clip::Frames() const { return parts_->chunk->alen / (2 * kOutputChannels); }

// ---------------------------------------------------------------- music

namespace {

// What the frame loop asks of the synthesiser. The audio thread owns the
// synthesiser outright and takes each request at the top of its next
// buffer, so the frame loop never waits for it, however long a song makes
// it work: a request is heard from the next buffer on, as if the mixer had
// been held.
struct MusicRequest {
    std::vector<uint8_t> midi;  // empty: stop
    bool loop = false;
};

}  // namespace

struct MusicSynth::State {
    std::shared_ptr<AudioDevice> device;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    bool hooked = false;
    // Only the audio thread (or Render, offline) touches these.
    fluid_player_t* player = nullptr;
    float block[kRenderBlockFrames * kOutputChannels] = {};
    // The latest request not yet taken; a newer one replaces it unheard.
    std::atomic<MusicRequest*> pending{nullptr};
    std::atomic<bool> playing{false};

    void Post(MusicRequest* request) {
        // Until the audio thread has taken it, the song counts as playing
        // from the moment it was asked for.
        playing.store(!request->midi.empty(), std::memory_order_relaxed);
        delete pending.exchange(request, std::memory_order_acq_rel);
    }

    void StopPlayer() {
        if (!player) return;
        delete_fluid_player(player);
        player = nullptr;
        // In this order: the other leaves a release tail for the next song.
        fluid_synth_system_reset(synth);
        fluid_synth_all_sounds_off(synth, -1);
    }

    void TakeRequest() {
        MusicRequest* request = pending.exchange(nullptr, std::memory_order_acq_rel);
        if (!request) return;
        StopPlayer();
        if (!request->midi.empty()) StartPlayer(*request);
        delete request;
    }

    void StartPlayer(const MusicRequest& request) {
        fluid_player_t* p = new_fluid_player(synth);
        if (!p) return;
        if (fluid_player_add_mem(p, request.midi.data(), request.midi.size()) != FLUID_OK ||
            fluid_player_set_loop(p, request.loop ? -1 : 1) != FLUID_OK || fluid_player_play(p) != FLUID_OK) {
            delete_fluid_player(p);
            fluid_synth_system_reset(synth);
            playing.store(false, std::memory_order_relaxed);
            return;
        }
        player = p;
    }

    ~State() {
        delete pending.exchange(nullptr);
        StopPlayer();
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

namespace {

// Runs on the audio thread, which owns the synthesiser.
void SDLCALL RenderMusic(void* udata, Uint8* stream, int len) {
    auto* state = static_cast<MusicSynth::State*>(udata);
    state->TakeRequest();
    auto* out = reinterpret_cast<int16_t*>(stream);
    int frames = len / (2 * kOutputChannels);
    if (!state->player) {
        std::memset(stream, 0, static_cast<size_t>(len));
        return;
    }
    while (frames > 0) {
        const int n = std::min(frames, kRenderBlockFrames);
        fluid_synth_write_float(state->synth, n, state->block, 0, 2, state->block, 1, 2);
        for (int i = 0; i < n * kOutputChannels; ++i) {
            const float v = state->block[i] * 32768.0f;
            const float clamped = std::clamp(v, -32768.0f, 32767.0f);
            out[i] = static_cast<int16_t>(clamped >= 0 ? clamped + 0.5f : clamped - 0.5f);
        }
        out += n * kOutputChannels;
        frames -= n;
    }
    if (fluid_player_get_status(state->player) != FLUID_PLAYER_PLAYING) state->playing.store(false);
}

void SilenceFluidLog() {
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) fluid_set_log_function(level, nullptr, nullptr);
}

}  // namespace

MusicSynth::MusicSynth(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<MusicSynth> MusicSynth::Create(const std::shared_ptr<AudioDevice>& device,
                                               const std::string& soundFont, std::string& error) {
    if (!device) {
        error = "no audio device";
        return nullptr;
    }
    std::unique_ptr<MusicSynth> synth = CreateOffline(soundFont, error);
    if (!synth) return nullptr;
    synth->state_->device = device;
    // Hooked for good: a silent synthesiser costs the audio thread nothing,
    // and unhooking would have to wait for it.
    Mix_HookMusic(RenderMusic, synth->state_.get());
    synth->state_->hooked = true;
    return synth;
}

std::unique_ptr<MusicSynth> MusicSynth::CreateOffline(const std::string& soundFont, std::string& error) {
    SilenceFluidLog();
    auto state = std::make_unique<State>();
    state->settings = new_fluid_settings();
    if (!state->settings) {
        error = "cannot create the synthesiser settings";
        return nullptr;
    }
    fluid_settings_setnum(state->settings, "synth.sample-rate", kOutputRate);
    fluid_settings_setnum(state->settings, "synth.gain", kMusicGain);
    fluid_settings_setint(state->settings, "synth.lock-memory", 0);
    fluid_settings_setint(state->settings, "synth.cpu-cores", 1);
    // Song time advances with the samples rendered, never with the wall clock.
    fluid_settings_setstr(state->settings, "player.timing-source", "sample");
    state->synth = new_fluid_synth(state->settings);
    if (!state->synth) {
        error = "cannot create the synthesiser";
        return nullptr;
    }
    // The library opens the file as it comes; a FIFO in its place would
    // stop the game's start for ever.
    std::string why;
    if (!OpenRegularFile(soundFont, nullptr, why)) {
        error = "cannot load the soundfont: " + why;
        return nullptr;
    }
    if (fluid_synth_sfload(state->synth, soundFont.c_str(), 1) == FLUID_FAILED) {
        error = "cannot load the soundfont " + soundFont;
        return nullptr;
    }
    return std::unique_ptr<MusicSynth>(new MusicSynth(std::move(state)));
}

MusicSynth::~MusicSynth() {
    // Shutdown is the one time the frame loop waits for the audio thread.
    if (state_->hooked) Mix_HookMusic(nullptr, nullptr);
}

bool MusicSynth::Play(const std::vector<uint8_t>& midi, bool loop) {
    if (midi.empty()) return false;
    auto* request = new MusicRequest;
    request->midi = midi;  // the song's own copy: its segment may go before the request is taken
    request->loop = loop;
    state_->Post(request);
    return true;
}

void MusicSynth::Stop() { state_->Post(new MusicRequest); }

void MusicSynth::Render(int16_t* out, int frames) {
    if (state_->device || frames <= 0) return;
    RenderMusic(state_.get(), reinterpret_cast<Uint8*>(out), frames * 2 * kOutputChannels);
}

bool MusicSynth::IsPlaying() const { return state_->playing.load(std::memory_order_relaxed); }

}  // namespace platform
