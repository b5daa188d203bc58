// A game on the headless front end with a picture whose every pixel tells
// where in the picture it came from, voice clips told apart by their
// lengths, and a sound device whose clips a test can catch starting.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_fixtures.h"
#include "puzzle/board_view.h"
#include "puzzle/hand_over.h"
#include "support/headless_game.h"

namespace shared {
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }
}  // namespace shared

namespace play_fixture {

using audio_fixtures::Bytes;

// Red: x's low byte, green: y's low byte, blue: a marker bit with the high
// bits of x and y, so black (the empty cell, the backdrop) never reads as
// picture.
inline uint32_t CodedRgb(int32_t x, int32_t y) {
    const uint32_t blue = 0x80u | static_cast<uint32_t>(x >> 8) | static_cast<uint32_t>(y >> 8) << 2;
    return static_cast<uint32_t>(x & 0xFF) << 16 | static_cast<uint32_t>(y & 0xFF) << 8 | blue;
}

// The picture point a pixel of an 8-bit-per-channel surface shows, if any.
inline std::optional<shared::Point> Decode(const platform::Surface& s, int32_t x, int32_t y) {
    const uint32_t p = s.PixelAt(x, y);
    const uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    if (!(b & 0x80) || (b & 0x70)) return std::nullopt;
    return shared::Point{static_cast<int32_t>(r | (b & 3) << 8), static_cast<int32_t>(g | (b >> 2 & 1) << 8)};
}

inline Bytes CodedBitmap() {
    constexpr int32_t w = 640, h = 480, row = w * 3;
    Bytes out;
    audio_fixtures::Append(out, "BM");
    audio_fixtures::Le32(out, 54 + row * h);
    audio_fixtures::Le32(out, 0);
    audio_fixtures::Le32(out, 54);
    audio_fixtures::Le32(out, 40);
    audio_fixtures::Le32(out, w);
    audio_fixtures::Le32(out, h);
    audio_fixtures::Le16(out, 1);
    audio_fixtures::Le16(out, 24);
    for (int i = 0; i < 6; ++i) audio_fixtures::Le32(out, 0);
    for (int32_t y = h - 1; y >= 0; --y) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t rgb = CodedRgb(x, y);
            out.push_back(static_cast<uint8_t>(rgb));
            out.push_back(static_cast<uint8_t>(rgb >> 8));
            out.push_back(static_cast<uint8_t>(rgb >> 16));
        }
    }
    return out;
}

inline const std::vector<std::string>& ClipNames() {
    static const std::vector<std::string> names = {
        "ti", "biyonUP", "mazemaze", "orya", "junnbihaii", "hazime", "uwaaEco", "ganbaruzo", "yoshaaEco"};
    return names;
}

class PlayGame {
public:
    PlayGame() : previous_(std::filesystem::current_path()) {
        const audio_fixtures::TempDir& dir = out_.dir();
        std::filesystem::create_directories(dir.File("Sound"));
        // Each voice a different length, so a slot's clip names its file; the
        // slide click one frame long, so it is over as soon as it is heard.
        for (size_t k = 0; k < ClipNames().size(); ++k) {
            const std::string& name = ClipNames()[k];
            const uint32_t frames = name == "biyonUP" ? 1 : static_cast<uint32_t>(2000 + 10 * k);
            dir.Write("Sound/" + name + ".wav", audio_fixtures::RampWave(frames, 100));
            clipByFrames_[frames] = name;
        }
        picture_ = dir.Write("coded picture.bmp", CodedBitmap());
        std::filesystem::current_path(dir.File(""));
        started_ = g.Start();
        // The change into the play scene is instant; these tests are about
        // the scene, not the transition.
        g.game.shell.options.screenEffects = false;
        g.fe.MovePointer(kAway);
    }
    ~PlayGame() { std::filesystem::current_path(previous_); }

    // The set-up scene's start, as it hands the puzzle over: the board area
    // itself as the region, so every panel shows its own screen pixels.
    void StartGame(int32_t rows, int32_t columns, uint8_t style = 3) {
        ASSERT_TRUE(started_);
        puzzle::Board geometry;
        geometry.rows = rows;
        geometry.columns = columns;
        puzzle::ResetBoard(geometry);
        StartGame(rows, columns, style, geometry.BoardRect);
    }
    void StartGame(int32_t rows, int32_t columns, uint8_t style, const shared::Rect& region) {
        ASSERT_TRUE(started_);
        ASSERT_EQ(puzzle::HandOverPuzzle(g.game, region, rows, columns, picture_), 1);
        g.game.play.FrameStyle = style;
        g.game.shell.CurrentScene = shared::SceneId::GameMain;
        Frame();
        ASSERT_EQ(g.game.scenes.EnteredScene, shared::SceneId::GameMain);
    }

    // One frame, catching the clips it starts: the mixer is held through the
    // frame, so a clip started in it is still sounding when looked at.
    shared::SceneId Frame() {
        audio::Sound& s = g.game.sound;
        const platform::Clip* voiceBefore = s.EffectSlot2.get();
        const platform::Clip* oneBefore = s.EffectSlot1.get();
        shared::SceneId id;
        lastClick = false;
        lastVoice.clear();
        lastSlot1.clear();
        if (!s.SoundDevice) {
            id = g.Frame();
        } else {
            uint64_t heard = 0;
            {
                platform::MixerHold hold(*s.SoundDevice);
                id = g.Frame();
                heard = hold.Frame();
                lastClick = s.EffectSlot3 && s.EffectSlot3->IsPlaying();
            }
            // Let the one-frame click play out before the next frame.
            if (lastClick) audio_fixtures::WaitForFrame(*s.SoundDevice, heard + 2048);
        }
        if (s.EffectSlot2.get() != voiceBefore && s.EffectSlot2) lastVoice = ClipName(*s.EffectSlot2);
        if (s.EffectSlot1.get() != oneBefore && s.EffectSlot1) lastSlot1 = ClipName(*s.EffectSlot1);
        return id;
    }

    std::string ClipName(const platform::Clip& clip) const {
        const auto it = clipByFrames_.find(clip.Frames());
        return it == clipByFrames_.end() ? "?" : it->second;
    }

    uint8_t State() const { return g.game.play.main.GameState; }
    const puzzle::Board& Board() const { return g.game.play.board; }
    uint32_t Ms() const { return g.game.frameClock.ms + 60000 * g.game.frameClock.minutes; }
    const platform::Surface& Shown() const { return *g.game.display.BackBuffer; }

    void Click(shared::Point at) {
        g.fe.MovePointer(at);
        g.fe.ButtonDown();
        Frame();
        g.fe.ButtonUp();
        g.fe.MovePointer(kAway);
    }

    // Frames until the state satisfies done, at most limit of them.
    template <typename Done>
    bool RunUntil(Done done, int limit = 20000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // The home (row, column) of the panel the frame shows in each cell, or
    // (-1, -1) where it shows no picture (the empty cell). Read at the
    // middle of every cell.
    std::vector<std::vector<shared::Point>> ShownArrangement() const {
        const puzzle::Board& b = Board();
        std::vector<std::vector<shared::Point>> homes(b.rows, std::vector<shared::Point>(b.columns, {-1, -1}));
        for (int32_t i = 0; i < b.rows; ++i) {
            for (int32_t j = 0; j < b.columns; ++j) {
                const shared::Rect c = puzzle::CellRect(b, i, j);
                const auto at = Decode(Shown(), c.left + b.cellSize / 2, c.top + b.cellSize / 2);
                if (!at) continue;
                homes[i][j] = {(at->x - b.BoardRect.left) / b.cellSize, (at->y - b.BoardRect.top) / b.cellSize};
            }
        }
        return homes;
    }
    // The same as the board model holds it, the empty cell as (-1, -1).
    std::vector<std::vector<shared::Point>> ModelArrangement() const {
        const puzzle::Board& b = Board();
        std::vector<std::vector<shared::Point>> homes(b.rows, std::vector<shared::Point>(b.columns, {-1, -1}));
        for (int32_t i = 0; i < b.rows; ++i) {
            for (int32_t j = 0; j < b.columns; ++j) {
                if (i == b.blankRow && j == b.blankColumn) continue;
                const puzzle::PanelCode code = puzzle::cellAt(b, i, j);
                homes[i][j] = {code & 0x0F, code >> 4};
            }
        }
        return homes;
    }

    // Where the pointer rests between clicks: over no button, and far
    // enough right that the balloons it anchors stay off the board and the
    // clock.
    static constexpr shared::Point kAway{630, 300};

    audio_fixtures::DiskOutput out_;
    testing_support::HeadlessGame g{0, testing_support::kDriverAsChosen};
    bool lastClick = false;
    std::string lastVoice;  // the clip loaded into slot 2 in the last frame
    std::string lastSlot1;  // the clip loaded into slot 1 in the last frame
    std::string picture_;

private:
    std::filesystem::path previous_;
    std::map<uint32_t, std::string> clipByFrames_;
    bool started_ = false;
};

}  // namespace play_fixture
