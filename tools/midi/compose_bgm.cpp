// Composes the game's two background tunes as standard MIDI files:
//
//   bgm.mid   the menus: bright and friendly, C major, 132 beats a minute
//   bgm_.mid  the puzzle: calm, for concentrating, F major, 88 beats a minute
//
//   compose_bgm <output folder>
//
// Both loop for ever in the game, so each ends on a dominant bar whose
// pickup leads back into its first bar, every note is off exactly at the
// end of the last bar and the end-of-track events sit right there: no
// silence at either end, and the top comes round no louder a step than a
// section change. The two tunes are equally loud; how loud under the voices
// is the synthesiser gain's business (src/platform/audio.cpp).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kPpq = 480;
constexpr int kBeat = kPpq;
constexpr int kEighth = kPpq / 2;
constexpr int kBar = 4 * kBeat;
constexpr int kDrums = 9;  // channel 10

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "compose_bgm: %s\n", why.c_str());
    std::exit(1);
}

// ---------------------------------------------------------------- events

struct Event {
    int tick;
    int order;  // at one tick: ends of notes, then set-up, then new notes
    std::vector<uint8_t> bytes;
};

struct Track {
    std::string name;
    std::vector<Event> events;

    void raw(int tick, int order, std::vector<uint8_t> bytes) {
        events.push_back({tick, order, std::move(bytes)});
    }
    void meta(int tick, uint8_t type, const std::vector<uint8_t>& data) {
        std::vector<uint8_t> b{0xFF, type, static_cast<uint8_t>(data.size())};
        b.insert(b.end(), data.begin(), data.end());
        raw(tick, 1, b);
    }
    void control(int tick, int ch, int cc, int value) {
        raw(tick, 1, {static_cast<uint8_t>(0xB0 | ch), static_cast<uint8_t>(cc), static_cast<uint8_t>(value)});
    }
    void program(int tick, int ch, int prog) {
        raw(tick, 1, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(prog)});
    }
    void note(int tick, int length, int ch, int key, int velocity) {
        if (length <= 0 || key < 0 || key > 127) return;
        velocity = std::clamp(velocity, 1, 127);
        raw(tick, 2, {static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(key), static_cast<uint8_t>(velocity)});
        raw(tick + length, 0, {static_cast<uint8_t>(0x80 | ch), static_cast<uint8_t>(key), 0});
    }
};

// A channel's set-up, sent at the very start so that a loop restores it too.
// The expression controller carries the tune's overall level, which keeps
// the two tunes equally loud whatever their arrangements.
void setUp(Track& t, int ch, int prog, int volume, int pan, int reverb, int chorus, int expression = 127) {
    t.meta(0, 0x03, std::vector<uint8_t>(t.name.begin(), t.name.end()));
    if (ch != kDrums) t.program(0, ch, prog);
    t.control(0, ch, 7, volume);
    t.control(0, ch, 11, expression);
    t.control(0, ch, 10, pan);
    t.control(0, ch, 91, reverb);
    t.control(0, ch, 93, chorus);
}

void putVarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t stack[5];
    int n = 0;
    stack[n++] = v & 0x7F;
    while ((v >>= 7) != 0) stack[n++] = static_cast<uint8_t>(0x80 | (v & 0x7F));
    while (n > 0) out.push_back(stack[--n]);
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// Notes that would sound past the end are cut at the end, so that nothing
// hangs over the loop point; the end-of-track event is placed at `end`.
std::vector<uint8_t> trackChunk(Track t, int end) {
    for (auto& e : t.events) {
        if (e.order == 2 && e.tick >= end) fail(t.name + " starts a note after the end");
        if (e.tick > end) e.tick = end;
    }
    std::stable_sort(t.events.begin(), t.events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> body;
    int now = 0;
    for (const auto& e : t.events) {
        putVarLen(body, static_cast<uint32_t>(e.tick - now));
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
        now = e.tick;
    }
    putVarLen(body, static_cast<uint32_t>(end - now));
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    std::vector<uint8_t> chunk{'M', 'T', 'r', 'k'};
    put32(chunk, static_cast<uint32_t>(body.size()));
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

void writeSmf(const std::string& path, const std::vector<Track>& tracks, int end) {
    std::vector<uint8_t> file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    file.push_back(static_cast<uint8_t>(tracks.size() >> 8));
    file.push_back(static_cast<uint8_t>(tracks.size()));
    file.push_back(static_cast<uint8_t>(kPpq >> 8));
    file.push_back(static_cast<uint8_t>(kPpq & 0xFF));
    for (const auto& t : tracks) {
        const auto chunk = trackChunk(t, end);
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) fail("cannot write " + path);
    const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    if (std::fclose(f) != 0 || !ok) fail("cannot write " + path);
}

Track conductor(const std::string& title, int bpm, int sharpsOrFlats) {
    Track t{title, {}};
    t.meta(0, 0x03, std::vector<uint8_t>(title.begin(), title.end()));
    const uint32_t usPerBeat = 60000000u / static_cast<uint32_t>(bpm);
    t.meta(0, 0x51, {static_cast<uint8_t>(usPerBeat >> 16), static_cast<uint8_t>(usPerBeat >> 8),
                     static_cast<uint8_t>(usPerBeat)});
    t.meta(0, 0x58, {4, 2, 24, 8});
    t.meta(0, 0x59, {static_cast<uint8_t>(static_cast<int8_t>(sharpsOrFlats)), 0});
    return t;
}

// ---------------------------------------------------------------- pitches

int pitchClass(const std::string& s, size_t& i) {
    static const std::map<char, int> base{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    const auto it = base.find(s.at(i));
    if (it == base.end()) fail("bad note name in '" + s + "'");
    int pc = it->second;
    ++i;
    while (i < s.size() && (s[i] == '#' || s[i] == 'b')) {
        pc += s[i] == '#' ? 1 : -1;
        ++i;
    }
    return (pc + 12) % 12;
}

// "C#5" -> 73 (middle C is C4 = 60).
int noteNumber(const std::string& s) {
    size_t i = 0;
    const int pc = pitchClass(s, i);
    const int octave = std::stoi(s.substr(i));
    // Cb and B# belong to the neighbouring octave; the tunes never use them.
    return 12 * (octave + 1) + pc;
}

struct Chord {
    int root = 0;               // pitch class
    int bass = 0;               // pitch class of the lowest note (slash chords)
    std::vector<int> tones;     // pitch classes, root first
};

Chord parseChord(const std::string& symbol) {
    size_t i = 0;
    Chord c;
    c.root = pitchClass(symbol, i);
    std::string quality = symbol.substr(i);
    c.bass = c.root;
    if (const auto slash = quality.find('/'); slash != std::string::npos) {
        size_t j = 0;
        const std::string b = quality.substr(slash + 1);
        c.bass = pitchClass(b, j);
        quality = quality.substr(0, slash);
    }
    static const std::map<std::string, std::vector<int>> shapes{
        {"", {0, 4, 7}},           {"m", {0, 3, 7}},          {"7", {0, 4, 7, 10}},
        {"maj7", {0, 4, 7, 11}},   {"m7", {0, 3, 7, 10}},     {"m6", {0, 3, 7, 9}},
        {"7sus4", {0, 5, 7, 10}},  {"m7b5", {0, 3, 6, 10}},   {"6", {0, 4, 7, 9}},
        {"add9", {0, 4, 7, 2}},
    };
    const auto it = shapes.find(quality);
    if (it == shapes.end()) fail("unknown chord '" + symbol + "'");
    for (int iv : it->second) c.tones.push_back((c.root + iv) % 12);
    return c;
}

// The chord tones placed as close as possible around `centre`: each chord
// then moves to the next by small steps, as a player's hands would.
std::vector<int> voicing(const Chord& c, int centre) {
    std::vector<int> keys;
    for (int pc : c.tones) {
        int k = centre - 6 + ((pc - (centre - 6)) % 12 + 12) % 12;
        keys.push_back(k);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

int nearestKey(int pc, int low) {
    return low + ((pc - low) % 12 + 12) % 12;
}

// The note one step of `scale` (pitch classes) above or below `target`: the
// bass walks into the next chord on notes of the key.
int scaleNeighbour(int target, bool fromBelow, const std::vector<int>& scale) {
    for (int d = 1; d <= 2; ++d) {
        const int k = fromBelow ? target - d : target + d;
        if (std::find(scale.begin(), scale.end(), (k % 12 + 12) % 12) != scale.end()) return k;
    }
    return fromBelow ? target - 1 : target + 1;
}

const std::vector<int> kCMajor{0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kFMajor{0, 2, 4, 5, 7, 9, 10};

// ---------------------------------------------------------------- scores

// One chord per half bar: a bar written "Dm7 G7" has two, "C" holds one.
struct Harmony {
    std::vector<Chord> halves;  // two entries per bar
    int bars() const { return static_cast<int>(halves.size() / 2); }
    const Chord& at(int tick) const { return halves.at(static_cast<size_t>(tick / (kBar / 2))); }
};

Harmony parseHarmony(const std::string& text) {
    Harmony h;
    std::stringstream bars(text);
    std::string bar;
    while (std::getline(bars, bar, '|')) {
        std::stringstream words(bar);
        std::vector<std::string> symbols;
        for (std::string w; words >> w;) symbols.push_back(w);
        if (symbols.empty()) continue;
        if (symbols.size() > 2) fail("more than two chords in bar '" + bar + "'");
        h.halves.push_back(parseChord(symbols.front()));
        h.halves.push_back(parseChord(symbols.back()));
    }
    return h;
}

struct Note {
    int tick;
    int length;
    int key;  // -1: rest
};

// A line of notes: "E5.2 G5.1 r.1 | ..." where the number after the dot is
// the length in eighths and '|' marks a bar line, checked against 4/4.
std::vector<Note> parseLine(const std::string& text, int startTick) {
    std::vector<Note> notes;
    std::stringstream bars(text);
    std::string bar;
    int tick = startTick;
    int barNo = 0;
    while (std::getline(bars, bar, '|')) {
        std::stringstream words(bar);
        int barStart = tick;
        bool any = false;
        for (std::string w; words >> w;) {
            any = true;
            const auto dot = w.find('.');
            if (dot == std::string::npos) fail("note without length: '" + w + "'");
            const int length = static_cast<int>(std::lround(std::stod(w.substr(dot + 1)) * kEighth));
            const std::string pitch = w.substr(0, dot);
            notes.push_back({tick, length, pitch == "r" ? -1 : noteNumber(pitch)});
            tick += length;
        }
        if (!any) continue;
        ++barNo;
        if (tick - barStart != kBar) {
            fail("bar " + std::to_string(barNo) + " of a line lasts " + std::to_string(tick - barStart) +
                 " ticks: '" + bar + "'");
        }
    }
    return notes;
}

// Louder on the beat, a little softer off it: the lines breathe without any
// randomness, so the files come out the same on every run.
int accent(int tick, int velocity) {
    const int inBar = tick % kBar;
    if (inBar == 0) return velocity + 6;
    if (inBar % kBeat == 0) return velocity + 2;
    if (inBar % kEighth == 0) return velocity - 3;
    return velocity - 5;
}

void playLine(Track& t, int ch, const std::vector<Note>& notes, int velocity, double legato, int transpose = 0) {
    for (const auto& n : notes) {
        if (n.key < 0) continue;
        const int length = std::max(30, static_cast<int>(n.length * legato));
        t.note(n.tick, length, ch, n.key + transpose, accent(n.tick, velocity));
    }
}

// ---------------------------------------------------------------- drums

enum Drum {
    Kick = 36, SideStick = 37, Snare = 38, ClosedHat = 42, PedalHat = 44, OpenHat = 46,
    Crash = 49, Tambourine = 54, Shaker = 70,
};

void hit(Track& t, int tick, int drum, int velocity) {
    t.note(tick, kEighth / 2, kDrums, drum, velocity);
}

// ================================================================ bgm.mid
//
// Menus. Sections A (16 bars), B (16), A' (16) and a bridge C (16) in the
// key of the subdominant; the bridge's last bar is G7, which the loop
// resolves onto the C of bar 1. Flute melody, marimba arpeggios and
// counter-lines, pizzicato after-beats, acoustic bass, celesta sparkle,
// strings under B, light drums.

const char* kMenuHarmony =
    // A
    "C | Am | F | G | C | Am | Dm7 G7 | C |"
    "F | G | Em | Am | Dm | G | C Am | Gm7 C7 |"
    // B
    "F | G | Em | Am | Dm7 | G | C | C7 |"
    "F | G | Em | A7 | Dm | Fm | G | G7 |"
    // A'
    "C | Am | F | G | C | Am | Dm7 G7 | C |"
    "F | G | Em | Am | Dm | G | C | C7 |"
    // C
    "F | Em7 | Dm7 | C | Bb | F/A | Gm7 | C7 |"
    "F | Em7 | Dm7 | C | Bb | Am7 | Dm7 | G7 |";

const char* kMenuMelodyA =
    "E5.2 G5.1 E5.1 C5.2 D5.1 E5.1 | A4.2 C5.1 E5.1 A5.2 G5.1 E5.1 | F5.2 E5.1 D5.1 C5.2 A4.2 |"
    "B4.2 C5.1 D5.1 G4.4 | E5.2 G5.1 E5.1 C5.2 D5.1 E5.1 | A5.2 G5.1 E5.1 C5.2 E5.2 |"
    "F5.2 E5.1 D5.1 G5.1 F5.1 D5.1 B4.1 | C5.6 r.2 |"
    "A5.2 G5.1 F5.1 C5.2 F5.2 | G5.2 F5.1 D5.1 B4.2 D5.2 | E5.2 G5.1 B5.1 G5.2 E5.2 |"
    "A5.3 G5.1 E5.4 | F5.2 A5.1 F5.1 D5.2 F5.2 | G5.1 A5.1 G5.1 F5.1 D5.2 B4.2 |"
    "C5.2 E5.1 G5.1 A5.2 C6.2 | D6.2 Bb5.1 G5.1 E5.2 G5.2 |";

const char* kMenuMelodyB =
    "C6.4 A5.2 F5.2 | D6.4 B5.2 G5.2 | B5.3 A5.1 G5.2 E5.2 | C6.6 r.2 |"
    "A5.2 F5.1 A5.1 D6.2 C6.2 | B5.2 G5.1 B5.1 D6.2 B5.2 | C6.2 G5.1 E5.1 G5.2 C6.2 | Bb5.4 G5.2 E5.2 |"
    "A5.3 G5.1 F5.2 A5.2 | B5.3 A5.1 G5.2 B5.2 | G5.2 E5.1 G5.1 B5.2 E6.2 | C#6.4 A5.2 E5.2 |"
    "D6.3 C6.1 A5.2 F5.2 | Ab5.3 G5.1 F5.2 C5.2 | D5.2 G5.1 A5.1 B5.2 D6.2 | G5.2 F5.1 E5.1 D5.2 B4.2 |";

const char* kMenuMelodyA2 =
    "E5.1 F5.1 G5.1 E5.1 C5.2 D5.1 E5.1 | A4.2 C5.1 E5.1 A5.2 B5.1 C6.1 | A5.2 G5.1 F5.1 E5.1 D5.1 C5.2 |"
    "D5.2 B4.1 D5.1 G5.4 | E5.2 G5.1 E5.1 C6.2 B5.1 C6.1 | A5.2 G5.1 E5.1 C5.1 D5.1 E5.2 |"
    "F5.1 G5.1 A5.1 F5.1 G5.1 B5.1 D6.1 B5.1 | C6.6 r.2 |"
    "A5.2 G5.1 F5.1 C5.2 F5.2 | G5.2 F5.1 D5.1 B4.2 D5.2 | E5.2 G5.1 B5.1 E6.2 B5.2 |"
    "C6.3 B5.1 A5.4 | F5.2 A5.1 F5.1 D5.2 F5.2 | G5.1 A5.1 B5.1 C6.1 D6.2 B5.2 |"
    "C6.4 G5.2 E5.2 | C5.4 E5.1 G5.1 Bb5.2 |";

// The bridge belongs to the marimba: quick broken figures that ring out.
const char* kMenuMelodyC =
    "A5.1 C6.1 A5.1 F5.1 G5.2 A5.2 | G5.1 B5.1 G5.1 E5.1 D5.2 E5.2 | F5.1 A5.1 F5.1 D5.1 C5.2 D5.2 |"
    "E5.1 G5.1 C6.1 G5.1 E5.4 | D5.1 F5.1 Bb5.1 F5.1 D6.2 C6.2 | C6.1 A5.1 F5.1 A5.1 C6.4 |"
    "Bb5.1 A5.1 G5.1 F5.1 D5.2 G5.2 | E5.1 G5.1 Bb5.1 C6.1 E6.4 |"
    "F5.1 A5.1 C6.1 F6.1 E6.2 C6.2 | D6.1 B5.1 G5.1 E5.1 G5.2 B5.2 | C6.1 A5.1 F5.1 D5.1 F5.2 A5.2 |"
    "G5.1 E5.1 C5.1 E5.1 G5.4 | F5.1 Bb5.1 D6.1 Bb5.1 F5.2 D5.2 | E5.1 A5.1 C6.1 A5.1 G5.2 E5.2 |"
    "F5.1 A5.1 D6.1 C6.1 A5.2 F5.2 | G5.1 B5.1 D6.1 F6.1 D6.1 B5.1 G5.1 D5.1 |";

const char* kMenuPickup = "r.4 G4.1 A4.1 B4.1 D5.1 |";

// Eight eighths of broken chord, climbing and falling within one octave.
void arpeggioBar(Track& t, int ch, const Harmony& h, int bar, int low, int velocity) {
    static const int shape[8] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int e = 0; e < 8; ++e) {
        const int tick = bar * kBar + e * kEighth;
        const Chord& c = h.at(tick);
        std::vector<int> keys;
        for (int pc : {c.tones[0], c.tones[1], c.tones[2]}) keys.push_back(nearestKey(pc, low));
        std::sort(keys.begin(), keys.end());
        keys.push_back(keys[0] + 12);
        t.note(tick, kEighth, ch, keys[static_cast<size_t>(shape[e])], accent(tick, velocity));
    }
}

void composeMenu(const std::string& path) {
    constexpr int kBpm = 132;
    constexpr int kLevel = 115;
    const Harmony h = parseHarmony(kMenuHarmony);
    const int bars = h.bars();
    const int end = bars * kBar;
    const int a = 0, b = 16, a2 = 32, c = 48;  // section starts, in bars

    Track flute{"Flute", {}}, marimba{"Marimba", {}}, pizz{"Pizzicato", {}}, bass{"Bass", {}},
        celesta{"Celesta", {}}, strings{"Strings", {}}, drums{"Drums", {}};
    setUp(flute, 0, 73, 96, 70, 50, 10, kLevel);
    setUp(marimba, 1, 12, 100, 50, 40, 0, kLevel);
    setUp(pizz, 2, 45, 84, 82, 40, 0, kLevel);
    setUp(bass, 3, 32, 92, 64, 20, 0, kLevel);
    setUp(celesta, 4, 8, 100, 40, 60, 0, kLevel);
    setUp(strings, 5, 48, 55, 60, 60, 20, kLevel);
    setUp(drums, kDrums, 0, 88, 64, 30, 0, kLevel);

    // Melody: flute through A, B and A'; the marimba takes the bridge.
    playLine(flute, 0, parseLine(kMenuMelodyA, a * kBar), 84, 0.9);
    playLine(flute, 0, parseLine(kMenuMelodyB, b * kBar), 80, 0.97);
    const auto melodyA2 = parseLine(kMenuMelodyA2, a2 * kBar);
    playLine(flute, 0, melodyA2, 86, 0.9);
    playLine(marimba, 1, parseLine(kMenuMelodyC, c * kBar), 100, 1.0);
    // The flute comes back on a pickup in the bridge's last bar, climbing
    // into the tune's first note, so the loop's top is the tune returning.
    playLine(flute, 0, parseLine(kMenuPickup, (bars - 1) * kBar), 78, 0.9);

    // Celesta doubles the return of the tune an octave up, softly, and
    // rings a chord tone on the bridge's strong beats.
    {
        std::vector<Note> firstHalf;
        for (const auto& n : melodyA2) {
            if (n.tick < (a2 + 8) * kBar) firstHalf.push_back(n);
        }
        playLine(celesta, 4, firstHalf, 58, 1.0, 12);
        for (int bar = c; bar < bars; bar += 2) {
            const Chord& ch = h.at(bar * kBar);
            celesta.note(bar * kBar, kBeat, 4, nearestKey(ch.tones[2], 84), 64);
            celesta.note(bar * kBar + 2 * kBeat, kBeat, 4, nearestKey(ch.tones[0], 84), 56);
        }
    }

    // Marimba: broken chords under the tune in A and A', resting in B.
    for (int bar = a; bar < b; ++bar) arpeggioBar(marimba, 1, h, bar, 60, 50);
    for (int bar = a2; bar < c; ++bar) arpeggioBar(marimba, 1, h, bar, 55, 48);

    // Pizzicato after-beats on 2 and 4 (plus the "and" of 4 every other bar
    // for bounce); in the bridge they play on every off-beat, more lightly.
    for (int bar = 0; bar < bars; ++bar) {
        const int t0 = bar * kBar;
        if (bar >= c) {
            for (int beat = 0; beat < 4; ++beat) {
                const int tick = t0 + beat * kBeat + kEighth;
                for (int k : voicing(h.at(tick), 64)) pizz.note(tick, kEighth, 2, k, 46);
            }
            continue;
        }
        for (int beat : {1, 3}) {
            const int tick = t0 + beat * kBeat;
            for (int k : voicing(h.at(tick), 64)) pizz.note(tick, kEighth, 2, k, 56);
        }
        if (bar % 2 == 1) {
            const int tick = t0 + 3 * kBeat + kEighth;
            for (int k : voicing(h.at(tick), 64)) pizz.note(tick, kEighth, 2, k, 44);
        }
    }

    // Strings hold the harmony under the lyrical B section and, more
    // softly, under the bridge, which would otherwise thin out just before
    // the tune comes round again.
    for (int half = b * 2; half < bars * 2; ++half) {
        if (half >= a2 * 2 && half < c * 2) continue;
        const int tick = half * (kBar / 2);
        if (half % 2 == 1 && h.halves[static_cast<size_t>(half)].tones == h.halves[static_cast<size_t>(half - 1)].tones) {
            continue;
        }
        const bool whole = half % 2 == 0 && h.halves[static_cast<size_t>(half)].tones == h.halves[static_cast<size_t>(half + 1)].tones;
        for (int k : voicing(h.at(tick), 60)) strings.note(tick, whole ? kBar : kBar / 2, 5, k, half >= c * 2 ? 30 : 34);
    }

    // Bass: root on 1, fifth (or the second chord's root) on 3, with a
    // stepping approach into the next bar's root at the end of every bar.
    for (int bar = 0; bar < bars; ++bar) {
        const int t0 = bar * kBar;
        const Chord& first = h.at(t0);
        const Chord& second = h.at(t0 + kBar / 2);
        const int root = nearestKey(first.bass, 36);
        const int third = second.root == first.root ? nearestKey((first.bass + 7) % 12, 36)
                                                    : nearestKey(second.bass, 36);
        bass.note(t0, kBeat - 30, 3, root, 88);
        bass.note(t0 + kBeat + kEighth, kEighth - 20, 3, root, 62);
        bass.note(t0 + 2 * kBeat, kBeat - 30, 3, third, 80);
        const Chord& next = h.at(((bar + 1) % bars) * kBar);
        const int target = nearestKey(next.bass, 36);
        const int approach = scaleNeighbour(target, target > third, kCMajor);
        bass.note(t0 + 3 * kBeat, kEighth - 20, 3, third, 66);
        bass.note(t0 + 3 * kBeat + kEighth, kEighth - 20, 3, approach, 70);
    }

    // Drums: a light pop beat; tambourine lifts B; the bridge thins to hats;
    // its last bar rolls on the snare into the loop.
    for (int bar = 0; bar < bars; ++bar) {
        const int t0 = bar * kBar;
        const bool bridge = bar >= c;
        const bool inB = bar >= b && bar < a2;
        if (bar == a2 || bar == b || bar == 0) hit(drums, t0, Crash, bar == 0 ? 58 : 70);
        for (int e = 0; e < 8; ++e) {
            const int tick = t0 + e * kEighth;
            hit(drums, tick, ClosedHat, e % 2 == 0 ? 50 : 34);
        }
        if (bar == bars - 1) {
            hit(drums, t0, Kick, 70);
            for (int e = 4; e < 8; ++e) hit(drums, t0 + e * kEighth, Snare, 40 + 8 * (e - 4));
            continue;
        }
        hit(drums, t0, Kick, bridge ? 56 : 76);
        if (!bridge) {
            hit(drums, t0 + 2 * kBeat, Kick, 70);
            if (bar % 2 == 1) hit(drums, t0 + 2 * kBeat + kEighth, Kick, 52);
            hit(drums, t0 + kBeat, Snare, 56);
            hit(drums, t0 + 3 * kBeat, Snare, 60);
        } else {
            hit(drums, t0 + kBeat, SideStick, 44);
            hit(drums, t0 + 3 * kBeat, SideStick, 48);
        }
        if (inB) {
            hit(drums, t0 + kBeat, Tambourine, 44);
            hit(drums, t0 + 3 * kBeat, Tambourine, 48);
        }
        if (bar % 4 == 3) hit(drums, t0 + 3 * kBeat + kEighth, OpenHat, 42);
    }

    writeSmf(path, {conductor("bgm", kBpm, 0), flute, marimba, pizz, bass, celesta, strings, drums}, end);
}

// ================================================================ bgm_.mid
//
// The puzzle. A (16 bars), B (16), A' (16) in F major with seventh chords at
// an unhurried 88: vibraphone melody, lit by a celesta an octave up, over
// electric piano, soft strings and acoustic bass, hats and a side stick kept
// quiet. The strings take the melody in B. A' ends on C7 with a run down
// the scale that lands on the tune's first note.

const char* kPlayHarmony =
    // A
    "Fmaj7 | Am7 | Bbmaj7 | C7sus4 | Fmaj7 | Am7 | Gm7 | C7 |"
    "Dm7 | Am7 | Bbmaj7 | F/A | Gm7 | Am7 | Bbmaj7 | C7sus4 C7 |"
    // B
    "Bbmaj7 | C/Bb | Am7 | Dm7 | Gm7 | C7 | Fmaj7 | F7 |"
    "Bbmaj7 | Bbm6 | Am7 | D7 | Gm7 | Em7b5 A7 | Dm7 G7 | Gm7 C7 |"
    // A'
    "Fmaj7 | Am7 | Bbmaj7 | C7sus4 | Fmaj7 | Am7 | Gm7 | C7 |"
    "Dm7 | Am7 | Bbmaj7 | F/A | Gm7 | Am7 | Bbmaj7 | C7sus4 C7 |";

// The motif: an eighth's breath, a leap of a fourth, two steps up to a held
// note and a step back (bar 1). It comes back a step higher over the next
// chord (bar 3), opens the second phrase (bar 5), turns up in the middle of
// B and opens A' again; between its returns the line runs in eighths, holds
// long notes and walks, so the ear has something to follow and to wait for.
const char* kPlayMelodyA =
    "r.1 C5.1 F5.1 G5.1 A5.3 G5.1 | E5.2 C5.1 D5.1 E5.4 | r.1 D5.1 G5.1 A5.1 Bb5.3 A5.1 | G5.2 F5.1 G5.1 C5.4 |"
    "r.1 C5.1 F5.1 G5.1 A5.3 C6.1 | E6.1 D6.1 C6.2 A5.2 E5.2 | F5.1 G5.1 Bb5.1 A5.1 G5.1 F5.1 D5.2 |"
    "E5.2 G5.1 C5.1 r.1 C5.1 D5.1 E5.1 |"
    "F5.3 E5.1 D5.2 A4.2 | C5.3 D5.1 E5.4 | D5.1 F5.1 A5.1 C6.1 Bb5.2 A5.2 | G5.1 A5.1 G5.1 F5.1 C5.4 |"
    "r.1 Bb4.1 D5.1 F5.1 G5.3 F5.1 | E5.2 G5.1 E5.1 C5.2 A4.2 | D5.1 E5.1 F5.1 G5.1 A5.2 Bb5.2 |"
    "C6.3 Bb5.1 G5.2 E5.2 |";

const char* kPlayMelodyB =
    "F5.3 G5.1 A5.2 Bb5.2 | C6.4 Bb5.1 A5.1 G5.2 | A5.3 G5.1 E5.2 C5.2 | D5.6 r.1 A4.1 |"
    "r.1 Bb4.1 D5.1 F5.1 G5.3 A5.1 | Bb5.2 A5.1 G5.1 E5.2 C5.2 | F5.1 G5.1 A5.1 C6.1 E6.3 D6.1 |"
    "C6.3 A5.1 Eb5.4 |"
    "D5.3 F5.1 Bb5.2 A5.2 | G5.3 F5.1 Db5.4 | C6.3 A5.1 E5.2 G5.2 | F#5.3 A5.1 D6.2 C6.2 |"
    "Bb5.3 A5.1 G5.2 D5.2 | G5.2 Bb5.2 A5.2 C#5.2 | D5.1 E5.1 F5.1 A5.1 B5.2 G5.2 |"
    "Bb5.2 A5.1 G5.1 E5.1 F5.1 G5.2 |";

// The last bar runs down the scale onto the C that follows the opening
// breath: a pickup, so the top of the tune arrives as the next phrase
// rather than as a new start.
const char* kPlayMelodyA2 =
    "r.1 C5.1 F5.1 G5.1 A5.3 G5.1 | E5.1 G5.1 C6.3 A5.1 G5.2 | r.1 D5.1 G5.1 A5.1 Bb5.3 C6.1 |"
    "D6.2 C6.1 Bb5.1 G5.4 |"
    "r.1 C6.1 A5.1 F5.1 G5.1 A5.1 C6.2 | E6.3 D6.1 C6.2 A5.2 | Bb5.1 A5.1 G5.1 F5.1 D5.1 F5.1 G5.2 |"
    "E5.2 G5.1 Bb5.1 r.1 C5.1 D5.1 E5.1 |"
    "F5.3 G5.1 A5.2 D6.2 | C6.3 A5.1 E5.4 | D6.1 C6.1 Bb5.1 A5.1 F5.2 D5.2 | C5.1 D5.1 F5.1 A5.1 G5.4 |"
    "r.1 Bb4.1 D5.1 F5.1 G5.3 A5.1 | C6.2 E5.1 G5.1 A5.4 | Bb5.1 A5.1 G5.1 F5.1 D5.2 F5.2 |"
    "C6.2 Bb5.1 A5.1 G5.1 F5.1 E5.1 D5.1 |";

void composePlay(const std::string& path) {
    constexpr int kBpm = 88;
    const Harmony h = parseHarmony(kPlayHarmony);
    const int bars = h.bars();
    const int end = bars * kBar;
    const int b = 16, a2 = 32;

    Track vibes{"Vibraphone", {}}, celesta{"Celesta", {}}, piano{"Electric Piano", {}}, strings{"Strings", {}},
        bass{"Bass", {}}, drums{"Drums", {}};
    setUp(vibes, 0, 11, 104, 56, 60, 20);
    setUp(celesta, 4, 8, 92, 80, 70, 0);
    setUp(piano, 1, 4, 76, 72, 50, 30);
    setUp(strings, 2, 49, 84, 48, 70, 20);
    setUp(bass, 3, 32, 80, 64, 25, 0);
    setUp(drums, kDrums, 0, 90, 64, 40, 0);

    const auto melodyA = parseLine(kPlayMelodyA, 0);
    const auto melodyA2 = parseLine(kPlayMelodyA2, a2 * kBar);
    playLine(vibes, 0, melodyA, 74, 1.0);
    playLine(strings, 2, parseLine(kPlayMelodyB, b * kBar), 96, 0.98);
    playLine(vibes, 0, melodyA2, 76, 1.0);

    // The celesta lights the motif an octave up wherever it comes in A, and
    // doubles the whole of A' softly: the same tune, brighter the second
    // time.
    for (const auto& n : melodyA) {
        const int bar = n.tick / kBar;
        if (bar == 0 || bar == 2 || bar == 4 || bar == 12) {
            if (n.key >= 0) celesta.note(n.tick, n.length, 4, n.key + 12, accent(n.tick, 62));
        }
    }
    playLine(celesta, 4, melodyA2, 58, 1.0, 12);

    // In B the vibraphone steps back to broken chords above the strings'
    // tune, and the celesta rings a chord tone at the top of every other bar.
    for (int bar = b; bar < a2; ++bar) {
        for (int e = 0; e < 8; ++e) {
            static const int shape[8] = {0, 2, 1, 3, 2, 1, 3, 2};
            const int tick = bar * kBar + e * kEighth;
            auto keys = voicing(h.at(tick), 74);
            keys.push_back(keys[0] + 12);
            // Swelling over B's last two bars into the return of the tune.
            const int swell = bar >= a2 - 2 ? 10 * (bar - (a2 - 3)) : 0;
            vibes.note(tick, kEighth, 0, keys[static_cast<size_t>(shape[e]) % keys.size()], accent(tick, 48 + swell));
        }
        if (bar % 2 == 0) {
            const Chord& c = h.at(bar * kBar);
            celesta.note(bar * kBar, kBeat, 4, nearestKey(c.tones[1], 84), 54);
            celesta.note(bar * kBar + kBeat + kEighth, kEighth, 4, nearestKey(c.tones[2], 84), 44);
        }
    }

    // Electric piano: a chord on 1 held into the "and" of 2, restruck there
    // more softly and held to the end of the half (or the bar); voiced high
    // enough to leave the room below to the bass.
    for (int bar = 0; bar < bars; ++bar) {
        const int t0 = bar * kBar;
        const Chord& first = h.at(t0);
        const Chord& second = h.at(t0 + kBar / 2);
        const bool changes = second.tones != first.tones;
        for (int k : voicing(first, 68)) piano.note(t0, 3 * kEighth, 1, k, 52);
        for (int k : voicing(first, 68)) piano.note(t0 + 3 * kEighth, changes ? kEighth : 5 * kEighth, 1, k, 42);
        if (changes) {
            for (int k : voicing(second, 68)) piano.note(t0 + kBar / 2, kBar / 2, 1, k, 48);
        }
    }

    // Strings: a quiet pad of long chords under A and A' (they sing in B).
    for (int bar = 0; bar < bars; ++bar) {
        if (bar >= b && bar < a2) continue;
        const int t0 = bar * kBar;
        const Chord& first = h.at(t0);
        const Chord& second = h.at(t0 + kBar / 2);
        if (second.tones == first.tones) {
            for (int k : voicing(first, 62)) strings.note(t0, kBar, 2, k, 30);
        } else {
            for (int k : voicing(first, 62)) strings.note(t0, kBar / 2, 2, k, 30);
            for (int k : voicing(second, 62)) strings.note(t0 + kBar / 2, kBar / 2, 2, k, 30);
        }
    }

    // Bass: root held, fifth on the "and" of 2, then a step toward the next
    // chord on 4; two-chord bars give each chord its root.
    for (int bar = 0; bar < bars; ++bar) {
        const int t0 = bar * kBar;
        const Chord& first = h.at(t0);
        const Chord& second = h.at(t0 + kBar / 2);
        const int root = nearestKey(first.bass, 33);
        if (second.tones != first.tones) {
            bass.note(t0, 3 * kEighth, 3, root, 80);
            bass.note(t0 + 3 * kEighth, kEighth, 3, nearestKey((first.root + 7) % 12, 33), 60);
            bass.note(t0 + kBar / 2, kBar / 2 - 40, 3, nearestKey(second.bass, 33), 76);
            continue;
        }
        const Chord& next = h.at(((bar + 1) % bars) * kBar);
        const int target = nearestKey(next.bass, 33);
        const int fifth = nearestKey((first.root + 7) % 12, 33);
        bass.note(t0, 3 * kEighth - 20, 3, root, 80);
        bass.note(t0 + 3 * kEighth, 3 * kEighth - 20, 3, fifth, 62);
        const int approach = target == root ? fifth : scaleNeighbour(target, target > root, kFMajor);
        bass.note(t0 + 3 * kBeat, kBeat - 30, 3, approach, 66);
    }

    // Drums: closed hats on the eighths; kick on 1 and the "and" of 2; side
    // stick on 4 from B on; a soft shaker from the middle of B. The last bar
    // answers the melody's run with a side stick on every beat and an open
    // hat that rings into the top.
    for (int bar = 0; bar < bars; ++bar) {
        const int t0 = bar * kBar;
        for (int e = 0; e < 8; ++e) hit(drums, t0 + e * kEighth, ClosedHat, e % 2 == 0 ? 48 : 34);
        hit(drums, t0, Kick, 52);
        hit(drums, t0 + 3 * kEighth, Kick, 38);
        if (bar == bars - 1) {
            for (int beat = 0; beat < 4; ++beat) hit(drums, t0 + beat * kBeat, SideStick, 30 + 4 * beat);
            hit(drums, t0 + 3 * kBeat + kEighth, OpenHat, 36);
        } else if (bar == a2 - 1) {
            for (int beat = 1; beat < 4; beat += 2) hit(drums, t0 + beat * kBeat, SideStick, 44);
            hit(drums, t0 + 3 * kBeat + kEighth, SideStick, 36);
        } else if (bar >= b) {
            hit(drums, t0 + 3 * kBeat, SideStick, 40);
        }
        if (bar >= b + 8) {
            for (int s = 0; s < 16; ++s) {
                drums.note(t0 + s * kEighth / 2, kEighth / 4, kDrums, Shaker, s % 4 == 2 ? 34 : 22);
            }
        }
        if (bar % 8 == 7 && bar != bars - 1) hit(drums, t0 + 3 * kBeat + kEighth, PedalHat, 30);
    }

    writeSmf(path, {conductor("bgm_", kBpm, -1), vibes, celesta, piano, strings, bass, drums}, end);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: compose_bgm <output folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    composeMenu(dir + "/bgm.mid");
    composePlay(dir + "/bgm_.mid");
    return 0;
}
