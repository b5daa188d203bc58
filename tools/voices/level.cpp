// Brings one voice line to the level every line shares and writes it as a
// 44100 Hz 16-bit mono WAV file.
//
//   level IN.f32 OUT.wav TARGET_DB   level, trim, write; prints the clip's
//                                    length, loudness, lead-in and peak
//   level --span IN.f32 TARGET_DB    prints how long the line sounds, from
//                                    its onset to its end, at that level
//
// IN is raw 32-bit float mono at 44100 Hz, as sox writes it. Loudness is the
// plain RMS of the loudest 400 ms (of the whole clip when it is shorter),
// which follows what the ear calls loud in a short call far better than the
// peak does. Peaks the level would push past -1 dBFS are held down by a
// look-ahead limiter, and the level is found again until it settles.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "common/wav_file.h"

namespace {

constexpr int kRate = 44100;
constexpr double kCeiling = 0.8913;   // -1 dBFS
constexpr double kOnset = 0.01;       // -40 dBFS: where a line starts sounding
constexpr double kTail = 0.0005;      // -66 dBFS: under the last bit of 16-bit sound

using Samples = std::vector<double>;

bool readRaw(const std::string& path, Samples& s) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    float v;
    while (std::fread(&v, sizeof v, 1, f) == 1) s.push_back(v);
    std::fclose(f);
    return !s.empty();
}

double loudnessDb(const Samples& s) {
    const size_t window = std::min(s.size(), static_cast<size_t>(0.4 * kRate));
    double sum = 0.0, best = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += s[i] * s[i];
        if (i >= window) sum -= s[i - window] * s[i - window];
        if (i + 1 >= window) best = std::max(best, sum);
    }
    return 10.0 * std::log10(std::max(best / static_cast<double>(window), 1e-12));
}

// The gain each sample may have is the smallest any sample within `reach`
// needs; a moving average no wider than that reach then rounds the corners
// without ever letting a peak through.
Samples limited(const Samples& s) {
    const int reach = static_cast<int>(0.002 * kRate);
    const int n = static_cast<int>(s.size());
    Samples need(s.size()), held(s.size()), out(s.size());
    for (int i = 0; i < n; ++i) need[i] = std::fabs(s[i]) > kCeiling ? kCeiling / std::fabs(s[i]) : 1.0;
    for (int i = 0; i < n; ++i) {
        double g = 1.0;
        for (int j = std::max(0, i - reach); j <= std::min(n - 1, i + reach); ++j) g = std::min(g, need[j]);
        held[i] = g;
    }
    const int half = reach / 2;
    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        int count = 0;
        for (int j = i - half; j <= i + half; ++j) {
            sum += j < 0 || j >= n ? 1.0 : held[j];
            ++count;
        }
        out[i] = s[i] * std::min(sum / count, held[i]);
    }
    return out;
}

Samples atLevel(const Samples& s, double targetDb) {
    double gain = std::pow(10.0, (targetDb - loudnessDb(s)) / 20.0);
    Samples out;
    for (int round = 0; round < 8; ++round) {
        Samples scaled(s);
        for (double& v : scaled) v *= gain;
        out = limited(scaled);
        gain *= std::pow(10.0, (targetDb - loudnessDb(out)) / 20.0);
    }
    return out;
}

size_t firstAbove(const Samples& s, double level) {
    for (size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > level) return i;
    return s.size();
}

size_t lastAbove(const Samples& s, double level) {
    for (size_t i = s.size(); i-- > 0;)
        if (std::fabs(s[i]) > level) return i;
    return 0;
}

// The clip starts a millisecond before the line does (or where the line
// does, when it starts at once) and rises over a millisecond, so a press
// plays the voice at once and never clicks; it ends
// where the sound falls under the last bit, faded over 10 ms.
Samples trimmed(const Samples& s) {
    const size_t onset = firstAbove(s, kOnset);
    const size_t start = onset > kRate / 1000 ? onset - kRate / 1000 : 0;
    const size_t end = std::max(onset + 1, std::min(s.size(), lastAbove(s, kTail) + kRate / 200));
    Samples out(s.begin() + static_cast<long>(start), s.begin() + static_cast<long>(end));
    const size_t rise = std::max<size_t>(onset - start, kRate / 1000);
    for (size_t i = 0; i < rise && i < out.size(); ++i)
        out[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(rise));
    const size_t fall = std::min(out.size(), static_cast<size_t>(kRate / 100));
    for (size_t i = 0; i < fall; ++i)
        out[out.size() - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / fall);
    return out;
}

bool writeWav(const std::string& path, const std::vector<int16_t>& pcm) { return wav::WriteMono16(path, pcm, kRate); }

double dbOf(double v) { return 20.0 * std::log10(std::max(v, 1e-9)); }

}  // namespace

int main(int argc, char** argv) {
    const bool span = argc == 4 && std::string(argv[1]) == "--span";
    if (!span && argc != 4) {
        std::fprintf(stderr, "usage: level IN.f32 OUT.wav TARGET_DB | level --span IN.f32 TARGET_DB\n");
        return 2;
    }
    Samples in;
    if (!readRaw(argv[span ? 2 : 1], in)) {
        std::fprintf(stderr, "level: cannot read %s\n", argv[span ? 2 : 1]);
        return 1;
    }
    const Samples level = atLevel(in, std::atof(argv[3]));
    if (span) {
        const double from = static_cast<double>(firstAbove(level, kOnset));
        std::printf("%.3f\n", (static_cast<double>(lastAbove(level, kOnset)) - from) / kRate);
        return 0;
    }
    const Samples clip = trimmed(level);
    std::vector<int16_t> pcm;
    Samples heard;
    for (double v : clip) {
        pcm.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)));
        heard.push_back(pcm.back() / 32768.0);
    }
    if (!writeWav(argv[2], pcm)) {
        std::fprintf(stderr, "level: cannot write %s\n", argv[2]);
        return 1;
    }
    double peak = 0.0;
    for (double v : heard) peak = std::max(peak, std::fabs(v));
    std::printf("%.3f %.1f %.1f %.1f\n", static_cast<double>(heard.size()) / kRate, loudnessDb(heard),
                1000.0 * static_cast<double>(firstAbove(heard, kOnset)) / kRate, dbOf(peak));
    return 0;
}
