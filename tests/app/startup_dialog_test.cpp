/*
 * Runs the start-up dialog with queued answers and checks the bits it yields and the game that
 * starts from them. An answer is queued on the headless front end before Start, which shows the
 * dialog, stores the result in StartupBits and either sets up display, sound and options from it
 * or returns false on exit. The last test calls ConvertStartupBits directly, with no dialog.
 */
#include <gtest/gtest.h>

#include "app/startup_dialog.h"
#include "resources/startup_dialog.h"
#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using Answer = platform::HeadlessFrontEnd::DialogAnswer;
namespace r = resources;

// One answer (marks in click order, the button, whether the close box was used), the bits it must
// give, and the settings the game must then run with.
struct DialogCase {
    const char* name;
    Answer answer;
    uint8_t bits;
    bool window, emulation, effects, fps, soundEffects, music;
};

// The player's answers as clicks on the real dialog procedure, and what the
// game then runs with.
TEST(StartupDialog, AnswersAndWhatTheGameRunsWith) {
    // Some bits switch a thing off: 0x36 is 0x02 for no emulation plus 0x04, 0x10 and 0x20 for
    // effects, sound and music unchecked. The close box gives 0x00, so the FPS mark is lost and,
    // with 0x02 clear, the game runs in a window with emulation.
    const DialogCase cases[] = {
        {"OK with defaults", {}, 0x02, true, false, true, false, true, true},
        {"every option unchecked",
         {{{r::kIdScreenEffects, false}, {r::kIdSoundEffects, false}, {r::kIdMusic, false}}, r::kIdOk, false},
         0x36, true, false, false, false, false, false},
        {"FPS checked", {{{r::kIdFps, true}}, r::kIdOk, false}, 0x0A, true, false, true, true, true, true},
        {"full screen with emulation", {{{r::kIdFullScreen, true}, {r::kIdEmulation, true}}, r::kIdOk, false},
         0x01, false, true, true, false, true, true},
        {"close box", {{{r::kIdFps, true}}, 0, true}, 0x00, true, true, true, false, true, true},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame g;
        g.fe.QueueDialogAnswer(c.answer);
        ASSERT_TRUE(g.Start());
        const auto& s = g.game.shell;
        EXPECT_EQ(s.StartupBits, c.bits);
        EXPECT_EQ(s.options.windowMode, c.window);
        EXPECT_EQ(s.DisplayMode, c.window ? gfx::kWindowMode : gfx::kFullScreen);
        EXPECT_EQ(g.game.display.DisplayDevice->emulationOnly, c.emulation);
        EXPECT_EQ(s.options.screenEffects, c.effects);
        EXPECT_EQ(s.options.frameRate, c.fps);
        EXPECT_EQ(s.options.soundEffects, c.soundEffects);
        EXPECT_EQ(s.options.music, c.music);
        // Full screen starts without the menu bar, in 16 bits.
        EXPECT_EQ(g.fe.MenuBar() != nullptr, c.window);
        EXPECT_EQ(g.game.display.BackBuffer->Format(),
                  c.window ? platform::PixelFormat::Xrgb8888 : platform::PixelFormat::Rgb565);
    }
}

TEST(StartupDialog, ExitEndsBeforeAnyDisplayOrSoundExists) {
    HeadlessGame g;
    g.fe.QueueDialogAnswer({{{r::kIdFps, true}}, r::kIdExit, false});
    EXPECT_FALSE(g.Start());
    // The FPS mark made before the exit leaves no trace in the bits.
    EXPECT_EQ(g.game.shell.StartupBits, app::kStartExit);
    EXPECT_EQ(g.fe.DialogsShown(), std::vector<std::string>{"起動設定"});
    EXPECT_FALSE(g.fe.Shown());
    EXPECT_EQ(g.game.display.DisplayDevice, nullptr);
    EXPECT_EQ(g.game.display.BackBuffer, nullptr);
    EXPECT_EQ(g.game.sound.SoundDevice, nullptr);
    EXPECT_EQ(g.game.music.MusicPerformance, nullptr);
    EXPECT_EQ(g.game.music.CurrentMusic, nullptr);
    // The whole program returns 0 with no message.
    HeadlessGame whole;
    whole.fe.QueueDialogAnswer({{}, r::kIdExit, false});
    EXPECT_EQ(app::ProgramEntry(whole.game), 0);
    EXPECT_TRUE(whole.fe.Messages().empty());
}

TEST(StartupDialog, RadioButtonsOfOneGroupExcludeEachOther) {
    // Choosing full screen and then window again leaves window mode; the
    // display group is untouched.
    HeadlessGame g;
    // The marks are clicked in this order, so the later window mark has to clear full screen, bit
    // 0x01.
    g.fe.QueueDialogAnswer({{{r::kIdFullScreen, true}, {r::kIdWindowMode, true}}, r::kIdOk, false});
    ASSERT_TRUE(g.Start());
    EXPECT_EQ(g.game.shell.StartupBits, 0x02);
}

TEST(StartupDialog, ConversionOfBitsAlone) {
    app::StartupSettings s;
    EXPECT_FALSE(app::ConvertStartupBits(0x80, s));
    app::StartupSettings all;
    // All six low bits together: 0x01 full screen and 0x08 FPS switch on, the other four switch
    // off, so most settings come out false.
    ASSERT_TRUE(app::ConvertStartupBits(0x3F, all));
    EXPECT_FALSE(all.options.windowMode);
    EXPECT_EQ(all.displayEmulation, 0u);
    EXPECT_FALSE(all.options.screenEffects);
    EXPECT_TRUE(all.options.frameRate);
    EXPECT_FALSE(all.options.soundEffects);
    EXPECT_FALSE(all.options.music);
}

}  // namespace
