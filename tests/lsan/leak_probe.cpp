// Leaks on purpose, for the sanitizer build's check of its leak
// suppressions: the libraries' own one-time allocations must stay quiet,
// while anything a library allocated for us and that we then drop is still
// reported. The argument names what to drop: nothing, a pixbuf, a mixer
// chunk, or a synthesiser with its player.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/bitmap_file.h"
#include "platform/surface.h"
#include "platform/text.h"

namespace {

std::vector<uint8_t> SmallBitmap() {
    std::vector<uint8_t> b(54 + 16, 0);
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    put(2, static_cast<uint32_t>(b.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, 2, 4);
    put(22, 2, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, 16, 4);
    return b;
}

// One short note, then the end of the track a second later.
const std::vector<uint8_t> kSong = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k',
                                    0, 0, 0, 13, 0x00, 0x90, 0x45, 0x64, 0x60, 0x80, 0x45, 0x00, 0x87, 0x40,
                                    0xFF, 0x2F, 0x00};
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "nothing";

    // What the game does anyway, released as the game releases it: text
    // through pango, fontconfig, HarfBuzz and cairo, a bitmap through
    // gdk-pixbuf, the audio device, a clip, and the synthesiser playing.
    {
        platform::TextEngine engine;
        platform::Surface surface(200, 40, platform::PixelFormat::Xrgb8888);
        platform::TextContext text(engine, surface);
        text.TextOut(0, 0, "ぽむる Panel");
    }
    {
        platform::DecodedBitmap bitmap;
        std::string why;
        if (!platform::DecodeBitmapBytes(SmallBitmap(), {1 << 20, 1 << 24}, bitmap, why)) return 2;
    }
    std::string error;
    std::shared_ptr<platform::AudioDevice> device = platform::AudioDevice::Open(error);
    if (!device) {
        std::fprintf(stderr, "no audio device: %s\n", error.c_str());
        return 2;
    }
    {
        std::unique_ptr<platform::MusicSynth> synth = platform::MusicSynth::Create(device, kSoundFont, error);
        if (!synth) return 2;
        synth->Play(kSong, true);
        platform::WaveFormat format;
        format.formatTag = platform::kWaveFormatPcm;
        format.channels = 1;
        format.samplesPerSec = 8000;
        format.avgBytesPerSec = 16000;
        format.blockAlign = 2;
        format.bitsPerSample = 16;
        const std::vector<uint8_t> samples(800, 0);
        std::unique_ptr<platform::Clip> clip = platform::Clip::Create(device, format, samples.data(), samples.size());
        if (!clip) return 2;
        clip->Play();
        SDL_Delay(50);
    }

    if (what == "pixbuf") {
        static_cast<void>(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 64, 64));
    } else if (what == "chunk") {
        auto* samples = static_cast<Uint8*>(SDL_malloc(4096));
        static_cast<void>(Mix_QuickLoad_RAW(samples, 4096));
    } else if (what == "player") {
        // The synthesiser goes; the player made for it is forgotten.
        fluid_settings_t* settings = new_fluid_settings();
        fluid_synth_t* synth = new_fluid_synth(settings);
        static_cast<void>(new_fluid_player(synth));
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    } else if (what != "nothing") {
        return 2;
    }
    device.reset();
    return 0;
}
