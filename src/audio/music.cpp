/*
 * Loads MIDI songs into memory and plays one at a time on a synthesiser built over the sound
 * device. InitMusic needs that device first; without a synthesiser songs still load, but PlayMusic
 * returns false. Each loaded segment gets a serial, and playingSerial holds the one last started,
 * or 0 for none.
 */
#include "audio/music.h"

#include <cstdio>

#include "audio/midi_file.h"
#include "platform/file_ops.h"

namespace audio {

namespace {

// Far beyond any song; a bound on what a damaged file makes us read.
constexpr uint64_t kMaxMidiBytes = 16 << 20;

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& why) {
    platform::RegularFileInfo info;
    const platform::FilePtr file = platform::OpenRegularFile(path, &info, why);
    if (!file) return false;
    // The size is checked before the buffer is allocated; a file of exactly 16 MB still passes.
    if (info.size == 0 || info.size > kMaxMidiBytes) {
        why = path + (info.size == 0 ? ": empty file" : ": larger than " + std::to_string(kMaxMidiBytes >> 20) + " MB");
        return false;
    }
    out.resize(static_cast<size_t>(info.size));
    if (std::fread(out.data(), 1, out.size(), file.get()) != out.size()) {
        why = path + ": read failed";
        return false;
    }
    return true;
}

}  // namespace

void InitMusic(Music& music, const Sound& sound, shared::Trace& trace, const std::string& soundFont) {
    // A failed attempt leaves MusicPerformance null, so a later call tries again.
    if (music.MusicPerformance) return;
    if (!sound.SoundDevice) {
        shared::DiagnosticTrace(trace, "パフォーマンスの初期化に失敗しました。");
        return;
    }
    std::string error;
    music.MusicPerformance = platform::MusicSynth::Create(sound.SoundDevice, soundFont, error);
    if (music.MusicPerformance) return;
    shared::DiagnosticTrace(trace, "デフォルト・ポートの選択に失敗");
    shared::DiagnosticTrace(trace, "音色ファイル " + soundFont +
                                    " を読み込めないため、音楽なしで続けます（Debian の timgm6mb-soundfont "
                                    "パッケージが入れるファイルです）。");
    shared::DiagnosticTrace(trace, "InitMusic: " + error);
}

Segment LoadMusic(Music& music, shared::Trace& trace, const std::string& path) {
    auto segment = std::make_unique<MusicSegment>();
    std::string why;
    if (ReadWholeFile(path, segment->midi, why) &&
        !IsPlayableMidiFile(segment->midi.data(), segment->midi.size()))
        why = path + ": not a playable standard MIDI file";
    // The reason text is the only failure signal here, so a failed read that left it empty would
    // count as a loaded song.
    if (!why.empty()) {
        shared::DiagnosticTrace(trace, "MIDIファイルの読み込みに失敗しました。");
        shared::DiagnosticTrace(trace, "LoadMusic: " + why);
        return nullptr;
    }
    segment->path = path;
    segment->serial = music.nextSerial++;
    // 0 means nothing is playing, so a counter that wraps to it moves on to 1.
    if (music.nextSerial == 0) music.nextSerial = 1;
    return segment;
}

bool PlayMusic(Music& music, const MusicSegment* segment, bool loop) {
    if (!segment || !music.MusicPerformance) return false;
    if (!music.MusicPerformance->Play(segment->midi, loop)) {
        music.playingSerial = 0;
        return false;
    }
    music.playingSerial = segment->serial;
    return true;
}

bool StopMusic(Music& music, const MusicSegment* segment) {
    if (!music.MusicPerformance) return true;
    // A null segment stops whatever is playing. With serial 5 playing, a request to stop segment 4
    // leaves the sound alone and still returns true.
    if (segment && segment->serial != music.playingSerial) return true;
    music.MusicPerformance->Stop();
    music.playingSerial = 0;
    return true;
}

void SwitchMusic(Music& music, shared::Trace& trace, const shared::OptionFlags& options, const std::string& path) {
    // Stops the old song before the assignment below destroys its segment. If the new file fails
    // to load, CurrentMusic becomes null and PlayMusic refuses it, leaving silence.
    StopMusic(music, music.CurrentMusic.get());
    music.CurrentMusic = LoadMusic(music, trace, path);
    if (options.music) PlayMusic(music, music.CurrentMusic.get(), true);
}

void EnsureMusic(Music& music, shared::Trace& trace, const shared::OptionFlags& options, const std::string& path) {
    // The same path leaves the current song alone, even if it is stopped. After a failed load
    // there is no current song, so each call tries the file again.
    if (music.CurrentMusic && music.CurrentMusic->path == path) return;
    SwitchMusic(music, trace, options, path);
}

void ToggleMusicOption(Music& music, shared::OptionFlags& options) {
    if (options.music) {
        StopMusic(music, music.CurrentMusic.get());
    } else {
        // SwitchMusic loads the song even with music off, so there is one to start here.
        PlayMusic(music, music.CurrentMusic.get(), true);
    }
    options.music = !options.music;
}

void ReleaseMusic(Music& music) {
    StopMusic(music, nullptr);
    music.CurrentMusic.reset();
    music.MusicPerformance.reset();
}

}  // namespace audio
