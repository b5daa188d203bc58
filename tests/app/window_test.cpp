#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/commands.h"
#include "game/input.h"
#include "resources/menu.h"
#include "support/headless_game.h"
#include "support/scratch_dir.h"

namespace {

using shared::SceneId;
using testing_support::HeadlessGame;
namespace r = resources;

// What value holds depends on kind: the command id for Command, the wheel delta for Wheel, 0 or 1
// for Activate. Close carries nothing, so it takes the default 0.
platform::WindowEvent Event(platform::WindowEvent::Kind kind, int32_t value = 0) {
    platform::WindowEvent e;
    e.kind = kind;
    e.value = value;
    return e;
}

// Started, on the title, with changes taking effect at once.
struct Started : HeadlessGame {
    Started() {
        // A fatal ASSERT returns from its function and cannot be used in a constructor, so a
        // failed start is recorded here and the test body still runs.
        EXPECT_TRUE(Start());
        game.shell.options.screenEffects = false;  // every change instant
        Frame();
    }
    // Goes through the event queue and a whole frame, unlike the tests that call
    // app::MainWindowCommand directly. Whatever a command starts within that frame has happened on
    // return.
    void Command(int32_t id) {
        fe.Queue(Event(platform::WindowEvent::Kind::Command, id));
        Frame();
    }
};

TEST(MenuCommands, EachSceneCommandReachesItsScene) {
    // One game runs through the rows in order, so each command is given in the scene the row
    // before it reached. The title comes last because the game starts there: as the first row it
    // would pass without any change.
    const std::pair<int32_t, SceneId> cases[] = {
        {r::kCmdSelect, SceneId::Select},         {r::kCmdLetsPanel, SceneId::GameSelect},
        {r::kCmdPanelLineUp, SceneId::FileList},  {r::kCmdPanelHistory, SceneId::Score},
        {r::kCmdPanelRules, SceneId::Option},     {r::kCmdTitle, SceneId::Start},
    };
    Started g;
    for (const auto& [command, scene] : cases) {
        SCOPED_TRACE(command);
        g.Command(command);
        EXPECT_EQ(g.game.shell.CurrentScene, scene);
        // The shell's scene number and the scene actually entered are kept apart, so both have to
        // agree after the single frame.
        EXPECT_EQ(g.game.scenes.EnteredScene, scene);
    }
}

TEST(MenuCommands, TitleOnTheTitleDoesNothing) {
    Started g;
    // Counted after start-up, so an equal count afterwards means the command traced nothing, not
    // even a re-entry of the same scene.
    const auto traced = g.game.trace.lines.size();
    g.Command(r::kCmdTitle);
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Start);
    EXPECT_EQ(g.game.trace.lines.size(), traced);
}

TEST(MenuCommands, IgnoredDuringATransition) {
    Started g;
    // What the frame leaves behind while a change is under way.
    g.game.shell.TransitionBusy = 1;
    // Called directly, with no frame in between that could change the busy flag set above. The
    // four ids cover a scene change, the display switch, an option and quitting, and each has its
    // own check below.
    for (int32_t id : {r::kCmdSelect, r::kCmdSwitchScreen, r::kCmdEffects, r::kCmdQuit}) app::MainWindowCommand(g.game, id);
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Start);
    EXPECT_EQ(g.game.shell.DisplayMode, gfx::kWindowMode);
    // Started turned the effects off, so a toggle that got through would show here as true.
    EXPECT_FALSE(g.game.shell.options.screenEffects);
    EXPECT_TRUE(g.fe.Messages().empty());
}

TEST(MenuCommands, GameCommandsIgnoredWhilePlayingAndOnTheClearScreen) {
    for (SceneId playing : {SceneId::GameMain, SceneId::GameClear}) {
        // A new game for each scene, so the message count and the frame rate option start afresh.
        Started g;
        g.game.shell.CurrentScene = playing;
        g.Frame();
        // Relies on the game command ids being consecutive from kCmdQuit to kCmdPanelRules. A
        // command numbered into that range is tested here too and has to be ignored in both
        // scenes.
        for (int32_t id = r::kCmdQuit; id <= r::kCmdPanelRules; ++id) app::MainWindowCommand(g.game, id);
        EXPECT_EQ(g.game.shell.CurrentScene, playing);
        EXPECT_TRUE(g.fe.Messages().empty());  // 終了 too
        // The options and Escape still work there.
        app::MainWindowCommand(g.game, r::kCmdFps);
        // One toggle has to give true, so this also depends on the option being off at the start.
        EXPECT_TRUE(g.game.shell.options.frameRate);
        g.fe.PressKey("Escape");
        g.Frame();
        // The commands above asked nothing, so the one message is Escape's. The fatal check also
        // guards the index on the next line.
        ASSERT_EQ(g.fe.Messages().size(), 1u);
        EXPECT_EQ(g.fe.Messages()[0].text, app::kQuitQuestion);
    }
}

TEST(MenuCommands, AHundredCommandsInOneFrameChangeTheSceneOnce) {
    Started g;
    for (int i = 0; i < 100; ++i) {
        // Even i asks for the rules, odd i for the select scene. The last, i = 99, is odd, so
        // Select is expected: the last request of the frame wins. Had the first one won, the scene
        // would be Option.
        g.fe.Queue(Event(platform::WindowEvent::Kind::Command, i % 2 ? r::kCmdSelect : r::kCmdPanelRules));
    }
    g.Frame();
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Select);
    EXPECT_EQ(g.game.scenes.EnteredScene, SceneId::Select);
}

TEST(MenuCommands, OptionTogglesFlip) {
    Started g;
    // A copy, whereas after is a reference to the live options. With a reference here as well,
    // both names would mean the same object and the comparisons could not tell a change.
    const auto before = g.game.shell.options;
    for (int32_t id : {r::kCmdEffects, r::kCmdFps, r::kCmdSoundEffects, r::kCmdMusic}) g.Command(id);
    const auto& after = g.game.shell.options;
    EXPECT_NE(after.screenEffects, before.screenEffects);
    EXPECT_NE(after.frameRate, before.frameRate);
    EXPECT_NE(after.soundEffects, before.soundEffects);
    EXPECT_NE(after.music, before.music);
}

TEST(Shortcuts, TableAcSendsCommandsAndOtherKeysDoNothing) {
    Started g;
    // Ctrl+T brings the game back to the title before the last two rows, so F1 and Ctrl+X, which
    // have no command, must leave it on Start.
    const std::pair<const char*, SceneId> cases[] = {
        {"Ctrl+M", SceneId::Select}, {"Ctrl+L", SceneId::FileList}, {"Ctrl+O", SceneId::Option},
        {"Ctrl+P", SceneId::GameSelect}, {"Ctrl+S", SceneId::Score}, {"Ctrl+T", SceneId::Start},
        {"F1", SceneId::Start}, {"Ctrl+X", SceneId::Start},
    };
    for (const auto& [key, scene] : cases) {
        SCOPED_TRACE(key);
        g.fe.PressKey(key);
        g.Frame();
        EXPECT_EQ(g.game.shell.CurrentScene, scene);
    }
    g.fe.PressKey("Alt+Return");
    g.Frame();
    EXPECT_EQ(g.game.shell.DisplayMode, gfx::kFullScreen);
    // Full screen has no menu bar, but the shortcuts still work.
    EXPECT_FALSE(g.fe.ChooseMenuItem(r::kCmdSelect));
    // The loop ended on the title, so reaching Select here is a real change made in full screen.
    g.fe.PressKey("Ctrl+M");
    g.Frame();
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Select);
    EXPECT_TRUE(g.fe.Messages().empty());
}

TEST(Quit, CloseBoxSaysGoodbyeAndAsks) {
    Started g;
    // No answer is queued, and the box then counts as cancelled, so quitPosted must still be false
    // below.
    g.fe.Queue(Event(platform::WindowEvent::Kind::Close));
    g.Frame();  // cancelled: the game goes on
    ASSERT_EQ(g.fe.Messages().size(), 1u);
    EXPECT_EQ(g.fe.Messages()[0].text, "終了します。いいですか？");
    EXPECT_EQ(g.fe.Messages()[0].caption, "終了");
    EXPECT_EQ(g.fe.Messages()[0].buttons, platform::MessageButtons::OkCancel);
    EXPECT_FALSE(g.game.shell.quitPosted);

    // Queued first, because the question is asked and answered inside the next Frame. This second
    // request comes from the menu and has to end the game just as a confirmed close box would.
    g.fe.QueueAnswer(platform::MessageAnswer::Ok);
    g.fe.ChooseMenuItem(r::kCmdQuit);
    g.Frame();
    EXPECT_TRUE(g.game.shell.quitPosted);
    EXPECT_TRUE(g.game.shell.released);
    EXPECT_FALSE(g.fe.WindowExists());
}

TEST(Quit, EscapeOkReleasesAndEnds) {
    Started g;
    g.fe.QueueAnswer(platform::MessageAnswer::Ok);
    g.fe.PressKey("Escape");
    g.Frame();
    EXPECT_TRUE(g.game.shell.quitPosted);
    EXPECT_EQ(g.game.display.DisplayDevice, nullptr);
    EXPECT_FALSE(g.fe.WindowExists());
}

TEST(Quit, AFloodOfCloseRequestsAsksOnce) {
    Started g;
    // A hundred requests, half from the close box and half from Escape, wait for the same frame.
    // The first question is cancelled, and the others must not each raise another.
    for (int i = 0; i < 50; ++i) {
        g.fe.Queue(Event(platform::WindowEvent::Kind::Close));
        g.fe.PressKey("Escape");
    }
    g.Frame();
    EXPECT_EQ(g.fe.Messages().size(), 1u);
    // A later request is a new question.
    g.fe.Queue(Event(platform::WindowEvent::Kind::Close));
    g.Frame();
    EXPECT_EQ(g.fe.Messages().size(), 2u);
}

TEST(ReleaseAllResources, SafeThreeTimes) {
    Started g;
    // The second and third calls find everything already given up, so releasing has to accept null
    // devices, surfaces and fonts.
    for (int i = 0; i < 3; ++i) app::ReleaseAllResources(g.game);
    EXPECT_EQ(g.game.display.DisplayDevice, nullptr);
    EXPECT_EQ(g.game.display.AtlasSurface, nullptr);
    EXPECT_EQ(g.game.text.GameFont, nullptr);
    EXPECT_EQ(g.game.sound.SoundDevice, nullptr);
    EXPECT_EQ(g.game.music.MusicPerformance, nullptr);
    // The loop's own ending after a confirmed Escape runs it again.
    g.fe.QueueAnswer(platform::MessageAnswer::Ok);
    g.fe.PressKey("Escape");
    g.Frame();
    EXPECT_TRUE(g.game.shell.quitPosted);
}

TEST(PopupMenu, GameMenuWithTheOtherThreeAfterTheRules) {
    const platform::MenuItem popup = app::PopupMenuItems();
    std::vector<std::string> texts;
    // Separators are written as a dash, so one list comparison checks the order, the texts and the
    // places of the dividing lines.
    for (const auto& item : popup.items) texts.push_back(item.kind == platform::MenuItem::Kind::Separator ? "-" : item.text);
    const std::vector<std::string> expected = {
        "タイトル(&T)\tCtr+T", "セレクト画面(&M)\tCtr+M", "-", "Let'sパネル(&P)\tCtr+P", "パネルの編成(&L)\tCtr+L",
        "画像の登録…(&R)\tCtr+R", "フォルダの登録…(&D)\tCtr+D", "パネルの過去(&S)\tCtr+S", "パネルの掟(&O)\tCtr+O",
        "表示", "オプション", "ヘルプ", "-", "終了(&X)\tESC"};
    EXPECT_EQ(texts, expected);
    // Index 10 is オプション, counting from 0 in the list above, and its four entries are the option
    // toggles' submenu.
    EXPECT_EQ(popup.items[10].items.size(), 4u);
    // The menu bar is not changed by it.
    EXPECT_EQ(r::MainMenu().popups[0].items.size(), 11u);
}

TEST(PopupMenu, TheChoiceNeverReachesTheGameAsAClick) {
    Started g;
    g.fe.RightClick({100, 100}, r::kCmdSelect);
    g.Frame();
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Select);
    EXPECT_EQ(g.fe.PopupsShown().size(), 1u);
    // The left press that picked the item shows in the button, but the game
    // reads nothing until the button is released over the window.
    EXPECT_EQ(g.game.input.ButtonState, 0);
    // A second frame with the button still down: the hold must last until the release, not just
    // for the frame that showed the menu.
    g.Frame();
    EXPECT_EQ(g.game.input.ButtonState, 0);
    g.fe.ButtonUp();
    g.Frame();
    g.fe.ButtonDown();
    g.Frame();
    // The first press after a release is the first one the game gets to read.
    EXPECT_EQ(g.game.input.ButtonState, 0x8001);
}

TEST(PopupMenu, DismissedMenuChangesNothingButStillHoldsTheButton) {
    Started g;
    // A choice of 0 stands for closing the menu without picking an item.
    g.fe.RightClick({100, 100}, 0);
    g.Frame();
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Start);
    EXPECT_EQ(g.game.shell.LeftButtonEnabled, 0u);
}

TEST(DisplayMode, AltEnterIntoFullScreenAndBack) {
    Started g;
    g.game.input.WheelCounter = 3;
    g.fe.PressKey("Alt+Return");
    g.Frame();
    const gfx::Display& d = g.game.display;
    EXPECT_EQ(g.game.shell.DisplayMode, gfx::kFullScreen);
    EXPECT_FALSE(g.game.shell.options.windowMode);
    EXPECT_TRUE(g.fe.FullScreen());
    EXPECT_EQ(g.fe.MenuBar(), nullptr);
    // Pointers to the display's own surface members, so the loop reads each one in place, hence
    // the double dereference below.
    for (const auto* s : {&d.BackBuffer, &d.SceneSurface, &d.WorkSurface, &d.AtlasSurface})
        EXPECT_EQ((*s)->Format(), platform::PixelFormat::Rgb565);
    EXPECT_EQ(g.fe.LastFrame()->Format(), platform::PixelFormat::Rgb565);
    // Counted since the start, one move for each switch: 1 here, 2 after the way back.
    EXPECT_EQ(g.fe.MovesTopLeft(), 1u);
    EXPECT_FALSE(g.fe.CursorShown());

    g.fe.PressKey("Alt+Return");
    g.Frame();
    EXPECT_EQ(g.game.shell.DisplayMode, gfx::kWindowMode);
    EXPECT_FALSE(g.fe.FullScreen());
    // Fatal, since the next line reads through the pointer, which was null in full screen.
    ASSERT_NE(g.fe.MenuBar(), nullptr);
    EXPECT_EQ(g.fe.MenuBar()->popups.size(), 4u);
    EXPECT_EQ(g.fe.LastFrame()->Format(), platform::PixelFormat::Xrgb8888);
    EXPECT_EQ(g.fe.MovesTopLeft(), 2u);
}

TEST(DisplayMode, TheFirstWheelStepAfterASwitchIsSwallowed) {
    Started g;
    app::ToggleDisplayMode(g.game, 1, 1);
    EXPECT_TRUE(g.game.input.swallowNextWheel);
    EXPECT_EQ(g.game.input.WheelCounter, 0);
    g.fe.Queue(Event(platform::WindowEvent::Kind::Wheel, -120));
    g.fe.Queue(Event(platform::WindowEvent::Kind::Wheel, -120));
    // Handles the events without a whole frame, so the counter is read as they left it.
    g.PumpEvents();
    // The first step down is swallowed and the second takes the counter from 0 to -1, which is
    // 0xFF in a byte. Had both counted, it would be 0xFE.
    EXPECT_EQ(g.game.input.WheelCounter, 0xFF);
}

TEST(DisplayMode, AFailedSwitchDestroysTheWindow) {
    struct Case {
        const char* trace;
        int32_t grant;  // surfaces granted before the refusals
    };
    // The new screen surface refused; then the rebuilt work surface refused.
    for (const Case& c : {Case{"DirectDrawの設定に失敗しました。", 0},
                          Case{"ウィンド変更:サーフェイスの初期化に失敗しました。", 2}}) {
        SCOPED_TRACE(c.trace);
        Started g;
        // Set after Started, because start-up needs surfaces of its own. With 0 the very first
        // request of the switch is refused; with 2 the switch gets further and fails at a later
        // step, which the trace text tells apart.
        g.game.display.grantBeforeRefusing = c.grant;
        g.game.display.refuseSurfaces = 100;
        g.fe.PressKey("Alt+Return");
        g.Frame();
        EXPECT_TRUE(shared::TraceContains(g.game.trace, c.trace));
        EXPECT_TRUE(g.game.shell.quitPosted);
        EXPECT_FALSE(g.fe.WindowExists());
    }
}

TEST(Activation, PausedWhileInactiveAndTheGapAddedOnReturn) {
    Started g;
    g.Frame();
    // The clock and the count of frames shown are noted before the window goes inactive, as the
    // base for the checks after the return.
    const uint32_t before = g.game.frameClock.ms;
    const uint32_t presents = g.fe.PresentCount();
    g.fe.Queue(Event(platform::WindowEvent::Kind::Activate, 0));
    for (int i = 0; i < 10; ++i) g.Frame();
    // Ten frames ran while inactive and none was shown.
    EXPECT_EQ(g.fe.PresentCount(), presents);
    EXPECT_TRUE(g.fe.CursorShown());
    g.fe.Advance(5000);
    g.fe.Queue(Event(platform::WindowEvent::Kind::Activate, 1));
    g.Frame();
    // Exactly one more: the frames missed while inactive are not made up for.
    EXPECT_EQ(g.fe.PresentCount(), presents + 1);
    EXPECT_FALSE(g.fe.CursorShown());
    // At least the 5000 ms advanced above. Other time that passes may add to it, so the check is
    // not for equality.
    EXPECT_GE(g.game.frameClock.ms - before, 5000u);
}

TEST(AboutBox, OkOnlyWithTheGameAndItsCredits) {
    Started g;
    g.fe.ChooseMenuItem(r::kCmdAbout);
    g.Frame();
    ASSERT_EQ(g.fe.Messages().size(), 1u);
    const auto& m = g.fe.Messages()[0];
    EXPECT_EQ(m.caption, "ぽむるパネルについて");
    EXPECT_EQ(m.buttons, platform::MessageButtons::Ok);
    // Looks for parts of the text, so the wording around them can change without breaking the
    // test.
    for (const char* part : {"ぽむるパネル", "バージョン", "Open JTalk", "CC BY 3.0", "フォント"})
        EXPECT_NE(m.text.find(part), std::string::npos) << part;
    EXPECT_FALSE(g.fe.CursorShown());
}

using testing_support::ScratchDir;

TEST(Help, OpensThePageBesideSoundAfterLeavingFullScreen) {
    ScratchDir scratch{ScratchDir::kEmpty};
    // The temporary stream closes at the end of the statement, so the page is on disk before the
    // game starts. The check below expects it under the current directory, so the test counts on
    // the scratch directory being that one.
    std::ofstream(scratch.path() / app::kHelpPage) << "<html></html>";
    Started g;
    app::ToggleDisplayMode(g.game, 1, 1);
    g.fe.ChooseMenuItem(r::kCmdHelp);  // no menu bar in full screen
    g.Frame();
    EXPECT_TRUE(g.fe.BrowserOpened().empty());
    // The popup menu can still be reached in full screen, so the same command now gets through and
    // has to return to the window before the page opens.
    g.fe.RightClick({10, 10}, r::kCmdHelp);
    g.Frame();
    EXPECT_EQ(g.game.shell.DisplayMode, gfx::kWindowMode);
    ASSERT_EQ(g.fe.BrowserOpened().size(), 1u);
    // Compared as paths, so a different way of writing the separators does not matter.
    EXPECT_EQ(std::filesystem::path(g.fe.BrowserOpened()[0]), std::filesystem::current_path() / app::kHelpPage);
    EXPECT_TRUE(g.fe.Messages().empty());
}

TEST(Help, WithoutABrowserAMessageSaysWhereThePageIs) {
    ScratchDir scratch{ScratchDir::kEmpty};
    std::ofstream(scratch.path() / app::kHelpPage) << "<html></html>";
    Started g;
    g.fe.FailBrowser(true);
    g.fe.ChooseMenuItem(r::kCmdHelp);
    g.Frame();
    ASSERT_EQ(g.fe.Messages().size(), 1u);
    // The message must hold the full path, since the player has to find the page by hand.
    EXPECT_NE(g.fe.Messages()[0].text.find((std::filesystem::current_path() / app::kHelpPage).string()),
              std::string::npos);
}

TEST(Help, ThePageShipsBesideTheSounds) {
    // Taken from the source tree, not the current directory, so this checks the page that is
    // shipped.
    const std::filesystem::path page = std::filesystem::path(POMURU_SOURCE_DIR) / "assets" / app::kHelpPage;
    std::ifstream in(page);
    ASSERT_TRUE(in) << page;
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Every shortcut and command the menu offers is explained.
    for (const char* word : {"Ctrl</kbd>+<kbd>T", "Ctrl</kbd>+<kbd>M", "Ctrl</kbd>+<kbd>P", "Ctrl</kbd>+<kbd>L",
                             "Ctrl</kbd>+<kbd>S", "Ctrl</kbd>+<kbd>O", "Alt</kbd>+<kbd>Enter", "Esc",
                             "file/PathList.ini", "file/score.ini", "右クリック"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
}

}  // namespace

namespace {

// With the game's own clips and a sound device: which requests load a clip.
TEST(MenuCommands, VoiceClipsOfTheCommandsAndASilentEscape) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(POMURU_SOURCE_DIR "/assets");
    {
        Started g;
        if (!g.game.sound.SoundDevice) GTEST_SKIP() << "no sound device";
        // Reads the slot anew at each call. The pointers kept from it serve for comparison alone
        // and are not followed, as the slot may have let go of those clips.
        auto slot = [&] { return g.game.sound.EffectSlot1.get(); };
        const auto* start = slot();
        g.fe.PressKey("Escape");  // asked silently, cancelled
        g.Frame();
        // The same pointer means Escape loaded no goodbye clip, although its question was asked.
        EXPECT_EQ(slot(), start);
        g.Command(r::kCmdTitle);  // already there: nothing
        EXPECT_EQ(slot(), start);
        g.Command(r::kCmdSelect);
        const auto* voice = slot();
        EXPECT_NE(voice, nullptr);
        EXPECT_NE(voice, start);
        g.Command(r::kCmdSelect);  // already there: nothing
        EXPECT_EQ(slot(), voice);
        // The goodbye, then the tick reloaded into the slot.
        g.fe.Queue(Event(platform::WindowEvent::Kind::Close));
        g.Frame();
        EXPECT_NE(slot(), voice);
        EXPECT_NE(slot(), nullptr);
        // Escape's question and the close box's, both cancelled for want of a queued answer.
        EXPECT_EQ(g.fe.Messages().size(), 2u);
    }
    std::filesystem::current_path(previous);
}

}  // namespace
