#include "puzzle/slide_click.h"

#include <gtest/gtest.h>

#include "audio/audio_fixtures.h"

namespace puzzle {
namespace {

// The slide click comes from the third effect slot, only for a slide that
// moves panels, and only while sound effects are on.
TEST(BoardSlideSound, PlaysTheThirdSlotOnlyWhenPanelsMove) {
    audio_fixtures::DiskOutput out;
    shared::Trace trace;
    trace.echo = false;
    audio::Sound sound;
    audio::InitSound(sound, trace);
    ASSERT_TRUE(sound.SoundDevice);
    // Long enough to be still sounding when looked at.
    const std::string clip = out.dir().Write("click.wav", audio_fixtures::RampWave(10 * 44100, 1));
    for (audio::Slot slot : {audio::Slot::Effect1, audio::Slot::Effect2, audio::Slot::Effect3}) {
        audio::LoadEffect(sound, slot, clip);
        ASSERT_TRUE(audio::EffectSlot(sound, slot));
    }
    shared::OptionFlags options;
    Board board;
    board.rows = board.columns = 4;
    ResetBoard(board);

    options.soundEffects = false;
    ASSERT_EQ(SlideWithClick(board, cellPoint(board, 3, 0), sound, options), SlideDirection::Left);
    EXPECT_FALSE(sound.EffectSlot3->IsPlaying()) << "sound effects are off";

    options.soundEffects = true;
    const shared::Rect b = board.BlankRect;
    ASSERT_EQ(SlideWithClick(board, {b.left + 5, b.top + 5}, sound, options), SlideDirection::None);
    ASSERT_EQ(SlideWithClick(board, cellPoint(board, 0, 3), sound, options), SlideDirection::None);
    EXPECT_FALSE(sound.EffectSlot3->IsPlaying()) << "a refused click";

    ASSERT_EQ(SlideWithClick(board, cellPoint(board, 0, 0), sound, options), SlideDirection::Up);
    EXPECT_TRUE(sound.EffectSlot3->IsPlaying());
    EXPECT_FALSE(sound.EffectSlot1->IsPlaying());
    EXPECT_FALSE(sound.EffectSlot2->IsPlaying());
    audio::ReleaseSound(sound);
}

}  // namespace
}  // namespace puzzle
