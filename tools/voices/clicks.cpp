// Synthesises the interface sounds: the hover tick, the list click and the
// springy slide of a panel, as 44100 Hz 16-bit mono WAV files.
//
//   clicks <output folder>
//
// Everything is computed from closed formulas and a fixed-seed noise source,
// so every run writes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "common/wav_file.h"

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;

// A small linear congruential generator: the clicks need a repeatable hiss,
// not good statistics.
struct Noise {
    uint32_t state = 0x2545F491u;
    double next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }
};

// A soft attack keeps the start from clicking on its own; then the sound
// dies away exponentially with time constant `tau`.
double envelope(double t, double attack, double tau) {
    const double rise = t < attack ? std::sin(0.5 * std::numbers::pi * t / attack) : 1.0;
    return rise * std::exp(-t / tau);
}

// The last milliseconds fade to exact silence so that a clip never ends on a
// step, whatever the envelope left.
void fadeTail(Samples& s, double seconds) {
    const auto n = std::min(s.size(), static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(n);
    }
}

void normalise(Samples& s, double peakDb) {
    double peak = 0.0;
    for (double v : s) peak = std::max(peak, std::fabs(v));
    if (peak == 0.0) return;
    const double gain = std::pow(10.0, peakDb / 20.0) / peak;
    for (double& v : s) v *= gain;
}

bool writeWav(const std::string& path, const Samples& s) {
    std::vector<int16_t> pcm;
    pcm.reserve(s.size());
    for (double v : s) pcm.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)));
    return wav::WriteMono16(path, pcm, kRate);
}

Samples silence(double seconds) {
    return Samples(static_cast<size_t>(seconds * kRate), 0.0);
}

// A rounded tick: a pure tone with a quiet octave, gone within 40 ms. Kept
// well below full scale because it sounds on every button the pointer enters.
Samples tick() {
    Samples s = silence(0.042);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        s[i] = envelope(t, 0.0012, 0.007) *
               (std::sin(kTau * 1568.0 * t) + 0.22 * std::sin(kTau * 3136.0 * t));
    }
    fadeTail(s, 0.004);
    normalise(s, -6.0);
    return s;
}

// "Pachi": a bright snap of high-passed noise over a short falling knock.
Samples click() {
    Samples s = silence(0.06);
    Noise noise;
    double previous = 0.0, high = 0.0;
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = noise.next();
        high = 0.82 * (high + n - previous);  // one-pole high-pass, about 1.4 kHz
        previous = n;
        const double freq = 650.0 + 550.0 * std::exp(-t / 0.006);
        phase += kTau * freq / kRate;
        s[i] = 0.8 * envelope(t, 0.0004, 0.0035) * high + 0.75 * envelope(t, 0.0008, 0.009) * std::sin(phase);
    }
    fadeTail(s, 0.006);
    normalise(s, -3.0);
    return s;
}

// "Biyon": a spring let go. The pitch climbs two octaves while it wobbles
// 36 times a second, the wobble and the loudness dying away together. It
// sounds on every slide and restarts with the next one, so it is over within
// 110 ms: a quick run of slides then sounds as a run, not as cut-off springs.
Samples spring() {
    const double length = 0.11;
    Samples s = silence(length);
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double climb = 260.0 * std::pow(4.0, t / length);
        const double wobble = 1.0 + 0.1 * std::exp(-t / 0.05) * std::sin(kTau * 36.0 * t);
        phase += kTau * climb * wobble / kRate;
        const double twang = std::sin(phase) + 0.3 * std::sin(2.0 * phase) + 0.1 * std::sin(3.0 * phase);
        s[i] = envelope(t, 0.002, 0.04) * twang;
    }
    fadeTail(s, 0.012);
    normalise(s, -3.0);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: clicks <output folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    const bool ok = writeWav(dir + "/ti.wav", tick()) && writeWav(dir + "/pati.wav", click()) &&
                    writeWav(dir + "/biyonUP.wav", spring());
    if (!ok) {
        std::fprintf(stderr, "clicks: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
