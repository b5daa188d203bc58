/*
 * Runs the options screen inside a headless game by moving a pointer, pressing its button and
 * stepping whole frames, then reads flags, sound slots and pixels back from the game. The fixture
 * enters through the main menu and parks the pointer away from the rows, so a test begins with the
 * screen open and nothing hovered. Screen effects are both a switch under test and the setting
 * that makes scene changes instant, so tests that turn them on put them back off.
 */
#include "menus/option.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "gfx/balloon.h"
#include "gfx/draw.h"
#include "scene/restore.h"

#include <algorithm>
#include <vector>
#include "support/headless_game.h"
#include "support/held_sound.h"
#include "support/scratch_dir.h"

namespace {

using shared::SceneId;
using testing_support::HeadlessGame;
using testing_support::ScratchDir;

// Whether a balloon of that size stands on that side of the anchor: its tail
// dot and the top of its body are white.
bool BalloonShown(const platform::Surface& s, shared::Point at, uint16_t size, uint8_t side) {
    // The geometry is computed for the expected anchor, size and side, so the two probes land
    // where that balloon would be. The body is probed on its top row because text may cover its
    // middle.
    const gfx::BalloonGeometry g = gfx::MessageBalloonGeometry(at.x, at.y, size, side);
    const shared::Rect& dot = g.tail[2];
    const shared::Rect& body = g.body[0];
    return s.PixelAt((dot.left + dot.right) / 2, (dot.top + dot.bottom) / 2) == 0xFFFFFFu &&
           s.PixelAt((body.left + body.right) / 2, body.top) == 0xFFFFFFu;
}

// The options screen, reached from the main menu.
struct OptionFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(g.Start());
        // Scene changes are instant in these tests.
        g.game.shell.options.screenEffects = false;
        g.Frame();
        g.game.shell.CurrentScene = SceneId::Select;  // as the menu command would
        g.Frame();
        ASSERT_EQ(ClickAt({260, 336}), SceneId::Option);
        Rest({20, 20});
    }
    // Returns the scene decided by the frame with the button down. The second frame runs with the
    // button up, so the next call counts as a new press.
    SceneId ClickAt(shared::Point p) {
        g.fe.MovePointer(p);
        g.fe.ButtonDown();
        const SceneId next = g.Frame();
        g.fe.ButtonUp();
        g.Frame();
        return next;
    }
    void Rest(shared::Point p, int frames = 1) {
        g.fe.MovePointer(p);
        for (int i = 0; i < frames; ++i) g.Frame();
    }
    const platform::Surface& Shown() const { return *g.game.display.BackBuffer; }
    // A fresh clip in the click's slot, so that "playing" means played now.
    const platform::Clip* FreshClick() {
        audio::LoadEffect(g.game.sound, audio::Slot::Effect2, "Sound/orya.wav");
        return g.game.sound.EffectSlot2.get();
    }

    // Declared before the game, so the directory is there first and is destroyed last.
    ScratchDir dir{ScratchDir::kFileFolder | ScratchDir::kAssets};
    HeadlessGame g;
};

TEST_F(OptionFixture, EachRowFlipsItsOptionAndTheClickIsHeardUnlessSoundEffectsAreOff) {
    struct Case {
        shared::Point at;
        bool shared::OptionFlags::*flag;
        bool soundBefore;
        bool heard;
    };
    const Case cases[] = {
        {{250, 140}, &shared::OptionFlags::screenEffects, true, true},
        {{250, 140}, &shared::OptionFlags::screenEffects, false, false},
        {{250, 200}, &shared::OptionFlags::frameRate, true, true},
        {{250, 200}, &shared::OptionFlags::frameRate, false, false},
        // The switch itself: heard when it turns sound effects on, not off.
        {{250, 270}, &shared::OptionFlags::soundEffects, true, false},
        {{250, 270}, &shared::OptionFlags::soundEffects, false, true},
        {{250, 330}, &shared::OptionFlags::music, true, true},
        {{250, 330}, &shared::OptionFlags::music, false, false},
    };
    for (const Case& c : cases) {
        shared::OptionFlags& options = g.game.shell.options;
        // Set before the old value is read, because in the sound effects cases both are the same
        // flag: with true here, the old value is true, the click turns it false and no sound is
        // expected.
        options.soundEffects = c.soundBefore;
        const bool before = options.*c.flag;
        const platform::Clip* click = FreshClick();
        ASSERT_NE(click, nullptr);
        {
            const testing_support::HeldSound held(g.game.sound);
            EXPECT_EQ(ClickAt(c.at), SceneId::Option);
            EXPECT_EQ(options.*c.flag, !before) << c.at.y;
            EXPECT_EQ(click->IsPlaying(), c.heard) << c.at.y << " sound effects " << c.soundBefore;
        }
        Rest({20, 20});
        // Both screen effects cases go from off to on; without this reset the second would start
        // from on.
        if (c.flag == &shared::OptionFlags::screenEffects) options.screenEffects = false;
    }
}

TEST_F(OptionFixture, MusicStopsAndStartsAgainLooping) {
    ASSERT_TRUE(g.game.shell.options.music);
    ASSERT_TRUE(g.game.music.CurrentMusic);
    ASSERT_NE(g.game.music.playingSerial, 0u);
    ClickAt({250, 330});
    EXPECT_FALSE(g.game.shell.options.music);
    EXPECT_EQ(g.game.music.playingSerial, 0u);
    ClickAt({250, 330});
    EXPECT_TRUE(g.game.shell.options.music);
    // Zero stood for silence above. Here the serial must be that of the track still held in
    // CurrentMusic, so stopping the music may not release it.
    EXPECT_EQ(g.game.music.playingSerial, g.game.music.CurrentMusic->serial);
}

// The marks of one frame pulse in step and the background under them repeats
// every 32 pixels, so two marks in the same state look the same.
TEST_F(OptionFixture, MarksShowEachOptionsState) {
    // Copies a block 64 pixels wide and 48 high. The four tops used are 112, 176, 240 and 304,
    // spaced by 64, which is two background periods, so equal marks give equal blocks.
    const auto markAt = [&](int32_t top) {
        std::vector<uint32_t> px;
        for (int32_t y = top; y < top + 48; ++y) {
            for (int32_t x = 464; x < 528; ++x) px.push_back(Shown().PixelAt(x, y));
        }
        return px;
    };
    shared::OptionFlags& options = g.game.shell.options;
    options.frameRate = false;  // off like the screen effects; sound effects and music on
    Rest({20, 20});
    EXPECT_EQ(markAt(112), markAt(176));
    EXPECT_EQ(markAt(240), markAt(304));
    EXPECT_NE(markAt(112), markAt(240));
    // Swaps one option in each pair, giving on, off, on, off from top to bottom. The equal pairs
    // change with it, which a mark fixed by its row could not do.
    options.screenEffects = true;
    options.music = false;
    Rest({20, 20});
    options.screenEffects = false;
    EXPECT_EQ(markAt(112), markAt(240)) << "on, as sound effects";
    EXPECT_EQ(markAt(176), markAt(304)) << "off, as the frame rate";
}

TEST_F(OptionFixture, OptionHintsShowAtOnceTheBackHintAfterThePointerRests) {
    const shared::Point onFps{250, 200};
    Rest(onFps);
    EXPECT_TRUE(BalloonShown(Shown(), onFps, gfx::BalloonSize(10, 2), gfx::kBalloonAbove));
    const shared::Point onBack{250, 430};
    const uint16_t backSize = gfx::BalloonSize(7, 2);
    Rest(onBack, 30);
    EXPECT_FALSE(BalloonShown(Shown(), onBack, backSize, gfx::kBalloonRight));
    // Resting on the same point again goes on with the count: 30 frames are too few and 32 are
    // enough.
    Rest(onBack, 2);
    EXPECT_TRUE(BalloonShown(Shown(), onBack, backSize, gfx::kBalloonRight));
}

TEST_F(OptionFixture, TheTickPlaysOnceOnEnteringARowOrTheBackButton) {
    for (const shared::Point p : {shared::Point{250, 140}, shared::Point{250, 430}}) {
        Rest({20, 20});
        EXPECT_EQ(g.game.files.panel.HoverTickArmed, 1);
        {
            const testing_support::HeldSound held(g.game.sound);
            Rest(p);
            EXPECT_EQ(g.game.files.panel.HoverTickArmed, 0);
            ASSERT_TRUE(g.game.sound.EffectSlot1);
            EXPECT_TRUE(g.game.sound.EffectSlot1->IsPlaying());
        }
        Rest(p, 3);
        EXPECT_EQ(g.game.files.panel.HoverTickArmed, 0) << "not armed again while resting on it";
    }
}

TEST_F(OptionFixture, BackGoesToTheMainMenu) {
    EXPECT_EQ(ClickAt({256, 432}), SceneId::Select);
    ASSERT_TRUE(g.game.sound.EffectSlot2);
    const audio::SoundBuffer voice = audio::LoadSoundEffect(g.game.sound, "Sound/osha.wav");
    ASSERT_TRUE(voice);
    EXPECT_EQ(g.game.sound.EffectSlot2->Frames(), voice->Frames());
}

// The tile is the atlas cell (608, 448, 640, 480) copied with its black.
bool Tiled(const platform::Surface& scene, const platform::Surface& atlas) {
    // Steps of 7 and 5 share no factor with 32, so the samples still meet every row and column of
    // the tile while reading 69 by 128 points. For example, (40, 49) must equal atlas pixel (616,
    // 465).
    for (int32_t y = 0; y < 480; y += 7) {
        for (int32_t x = 0; x < 640; x += 5) {
            if (scene.PixelAt(x, y) != atlas.PixelAt(608 + x % 32, 448 + y % 32)) return false;
        }
    }
    return true;
}

TEST_F(OptionFixture, ReEnteringKeepsThePreviousBackgroundAndTilesItAgain) {
    const gfx::Display& d = g.game.display;
    EXPECT_TRUE(Tiled(*d.SceneSurface, *d.AtlasSurface));
    ASSERT_EQ(ClickAt({256, 432}), SceneId::Select);
    const platform::Surface* menuBackground = d.SceneSurface.get();
    // Without this check, the last Tiled below could pass on pixels left from the first visit.
    ASSERT_FALSE(Tiled(*menuBackground, *d.AtlasSurface));
    ASSERT_EQ(ClickAt({260, 336}), SceneId::Option);
    EXPECT_EQ(d.SceneSurface.get(), menuBackground);
    // The scene surface holds the tiles unshifted even after the click's frames; the drift is
    // looked for in the back buffer.
    EXPECT_TRUE(Tiled(*d.SceneSurface, *d.AtlasSurface));
    // The tiles drift under the switches frame by frame.
    const auto corner = [&] {
        std::vector<uint32_t> px;
        for (int32_t y = 400; y < 480; ++y) {
            for (int32_t x = 0; x < 160; ++x) px.push_back(Shown().PixelAt(x, y));
        }
        return px;
    };
    Rest({20, 20});
    const std::vector<uint32_t> before = corner();
    Rest({20, 20}, 3);
    EXPECT_NE(corner(), before);
}

TEST_F(OptionFixture, ARebuildReloadsAndTilesTheBackground) {
    ASSERT_EQ(scene::RestoreSurfacesDraw(g.game, SceneId::Option), 1);
    EXPECT_TRUE(Tiled(*g.game.display.SceneSurface, *g.game.display.AtlasSurface));
}

}  // namespace
