// Registering pictures through the desktop's file chooser: the two menu
// items and shortcuts, what the chooser is asked for, and what the chosen
// items do in the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/commands.h"
#include "files/drop_fixtures.h"
#include "resources/menu.h"
#include "support/scratch_dir.h"
#include "support/headless_game.h"

namespace {

namespace fs = std::filesystem;
namespace r = resources;
using drop_fixtures::Records;
using drop_fixtures::Touch;
using drop_fixtures::WriteJpeg;
using platform::FileChooser;
using shared::SceneId;
using testing_support::ScratchDir;
using testing_support::HeadlessGame;
using testing_support::SlotPlays;

std::vector<std::string> ItemTexts(const std::vector<platform::MenuItem>& items) {
    std::vector<std::string> texts;
    for (const auto& item : items) texts.push_back(item.kind == platform::MenuItem::Kind::Separator ? "-" : item.text);
    return texts;
}

TEST(ChooserMenu, TwoItemsAfterTheLineUpInTheMenuBarWithTheirShortcuts) {
    const std::vector<std::string> game = {
        "タイトル(&T)\tCtr+T",     "セレクト画面(&M)\tCtr+M",  "-",
        "Let'sパネル(&P)\tCtr+P",  "パネルの編成(&L)\tCtr+L",  "画像の登録…(&R)\tCtr+R",
        "フォルダの登録…(&D)\tCtr+D", "パネルの過去(&S)\tCtr+S", "パネルの掟(&O)\tCtr+O",
        "-",                       "終了(&X)\tESC"};
    const auto& bar = r::MainMenu().popups[0].items;
    EXPECT_EQ(ItemTexts(bar), game);
    EXPECT_EQ(bar[5].id, 40010);
    EXPECT_EQ(bar[6].id, 40011);

    std::vector<std::string> keys;
    for (int32_t command : {40010, 40011}) {
        for (const platform::Accelerator& a : r::AcceleratorTable()) {
            if (a.command == command) keys.push_back(platform::AcceleratorName(a));
        }
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Ctrl+R", "Ctrl+D"}));
}

// Started in a fresh working folder, on the title, changes instant unless a
// test turns the effects back on.
struct ChooserFixture : ::testing::Test {
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(g.Start());
        g.game.shell.options.screenEffects = false;
        g.Frame();
    }
    void Key(const std::string& name) {
        g.fe.PressKey(name);
        g.FramesThroughChange();
    }
    std::string Picture(const std::string& name, uint8_t r, uint8_t gr, uint8_t b) {
        const std::string path = dir.Path(name);
        fs::create_directories(fs::path(path).parent_path());
        WriteJpeg(path, 64, 48, r, gr, b);
        return path;
    }
    // The background's unwashed side is the colour of this picture.
    bool BackgroundIs(uint8_t r, uint8_t gr, uint8_t b) const {
        const platform::Surface* bg = g.game.display.SceneSurface.get();
        if (!bg) return false;
        const uint32_t p = bg->PixelAt(400, 240);
        auto near = [](uint32_t have, uint8_t want) { return (have > want ? have - want : want - have) < 40; };
        return near((p >> 16) & 0xFF, r) && near((p >> 8) & 0xFF, gr) && near(p & 0xFF, b);
    }

    ScratchDir dir{ScratchDir::kSound};
    HeadlessGame g;
};

TEST_F(ChooserFixture, EachItemAsksForItsKindOfChooser) {
    Key("Ctrl+R");
    g.fe.ChooseMenuItem(r::kCmdRegisterFolder);
    g.Frame();
    const auto& shown = g.fe.ChoosersShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, FileChooser::Kind::Files);
    EXPECT_EQ(shown[0].title, "画像の登録");
    ASSERT_EQ(shown[0].filters.size(), 2u);
    EXPECT_EQ(shown[0].filters[0].mimeTypes,
              (std::vector<std::string>{"image/bmp", "image/jpeg", "image/png", "image/gif"}));
    EXPECT_TRUE(shown[0].filters[1].mimeTypes.empty()) << "all files";
    EXPECT_EQ(shown[1].kind, FileChooser::Kind::Folder);
    EXPECT_EQ(shown[1].title, "フォルダの登録");
    EXPECT_TRUE(shown[1].filters.empty());
}

TEST_F(ChooserFixture, InFullScreenThePopupMenuOpensThem) {
    g.fe.PressKey("Alt+Return");
    g.Frame();
    ASSERT_EQ(g.fe.MenuBar(), nullptr);
    g.fe.RightClick({100, 100}, r::kCmdRegisterPictures);
    g.Frame();
    g.fe.RightClick({100, 100}, r::kCmdRegisterFolder);
    g.Frame();
    ASSERT_EQ(g.fe.ChoosersShown().size(), 2u);
    EXPECT_EQ(g.fe.ChoosersShown()[1].kind, FileChooser::Kind::Folder);
}

TEST_F(ChooserFixture, ChosenFilesRegisterAndTheListShowsTheFirstAsItsBackground) {
    ASSERT_FALSE(fs::exists("file")) << "a fresh installation";
    const std::string blue = Picture("pics/blue.jpg", 0, 0, 255), red = Picture("pics/red.JPG", 255, 0, 0);
    Touch(dir.Path("pics/notes.txt"));
    g.fe.QueueChooserAnswer({dir.Path("pics/notes.txt"), blue, red});
    // Dropping is off on the title: the chooser does not go through it.
    ASSERT_FALSE(g.fe.AcceptingDrops());
    g.fe.PressKey("Ctrl+R");
    g.PumpEvents();
    // The list's own voice, before its entry loads the list's clicks.
    EXPECT_TRUE(SlotPlays(g.game.sound, g.game.sound.EffectSlot1, "Sound/pashepae_2.wav") ||
                !g.game.sound.SoundDevice);
    g.FramesThroughChange();

    EXPECT_EQ(Records("file/PathList.ini"), (std::vector<std::string>{blue, red}));
    EXPECT_EQ(g.game.scenes.EnteredScene, SceneId::FileList);
    EXPECT_TRUE(BackgroundIs(0, 0, 255));
    const uint32_t washed = g.game.display.SceneSurface->PixelAt(100, 240);
    EXPECT_GT(washed & 0xFF, 100u) << "the blue wash over the list side";
    EXPECT_EQ(g.game.files.pathList.PathCount, 2u);
    g.Frame();
    EXPECT_TRUE(BackgroundIs(0, 0, 255)) << "it stays";
}

TEST_F(ChooserFixture, WithEffectsTheChangeRunsItsTransitionAndThePictureWaitsForTheEntry) {
    const std::string blue = Picture("blue.jpg", 0, 0, 255);
    g.game.shell.options.screenEffects = true;
    g.fe.QueueChooserAnswer({blue});
    g.fe.PressKey("Ctrl+R");
    g.Frame();
    EXPECT_EQ(g.game.shell.TransitionBusy, 1u);
    EXPECT_FALSE(g.game.shell.chosenPicture.empty());
    g.FramesThroughChange();
    EXPECT_EQ(g.game.scenes.EnteredScene, SceneId::FileList);
    EXPECT_TRUE(BackgroundIs(0, 0, 255));
    EXPECT_TRUE(g.game.shell.chosenPicture.empty());
}

TEST_F(ChooserFixture, InTheListThePictureShowsAtOnceWithoutAChange) {
    Key("Ctrl+L");
    ASSERT_EQ(g.game.scenes.EnteredScene, SceneId::FileList);
    const std::string green = Picture("green.jpg", 0, 255, 0);
    g.fe.QueueChooserAnswer({green});
    g.fe.PressKey("Ctrl+R");
    g.Frame();
    EXPECT_EQ(g.game.shell.TransitionBusy, 0u);
    EXPECT_TRUE(BackgroundIs(0, 255, 0));
    EXPECT_EQ(g.game.files.pathList.PathCount, 1u);
    const uint32_t frame = g.fe.LastFrame()->PixelAt(620, 300);
    EXPECT_GT((frame >> 8) & 0xFF, 200u) << "in the very frame";
}

TEST_F(ChooserFixture, AFolderIsSearchedAndTheListKeepsItsOwnBackground) {
    Touch(dir.Path("album/a.jpg"));
    Touch(dir.Path("album/deeper/b.bmp"));
    Touch(dir.Path("album/c.txt"));
    g.fe.QueueChooserAnswer({dir.Path("album")});
    Key("Ctrl+D");
    const std::vector<std::string> got = Records("file/PathList.ini");
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()),
              (std::set<std::string>{dir.Path("album/a.jpg"), dir.Path("album/deeper/b.bmp")}));
    EXPECT_EQ(g.game.scenes.EnteredScene, SceneId::FileList);
    EXPECT_TRUE(g.game.shell.chosenPicture.empty());
}

TEST_F(ChooserFixture, CancelChangesNothing) {
    const platform::Surface* before = g.game.display.SceneSurface.get();
    Key("Ctrl+R");  // unanswered: cancelled
    g.fe.QueueChooserAnswer({});
    Key("Ctrl+D");
    EXPECT_EQ(g.fe.ChoosersShown().size(), 2u);
    EXPECT_FALSE(fs::exists("file"));
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Start);
    EXPECT_EQ(g.game.scenes.EnteredScene, SceneId::Start);
    EXPECT_EQ(g.game.display.SceneSurface.get(), before);
}

TEST_F(ChooserFixture, NotOpenedDuringATransitionNorInPlay) {
    g.game.shell.TransitionBusy = 1;
    app::MainWindowCommand(g.game, r::kCmdRegisterPictures);
    g.game.shell.TransitionBusy = 0;
    for (SceneId playing : {SceneId::GameMain, SceneId::GameClear}) {
        g.game.shell.CurrentScene = playing;
        for (int32_t id : {r::kCmdRegisterPictures, r::kCmdRegisterFolder}) app::MainWindowCommand(g.game, id);
    }
    EXPECT_TRUE(g.fe.ChoosersShown().empty());
}

TEST_F(ChooserFixture, ALongStayInTheChooserStartsNoDemonstrationAfterIt) {
    // 25 s on the title, then the chooser, cancelled.
    for (int i = 0; i < 25 * 60; ++i) g.Frame();
    Key("Ctrl+R");
    for (int i = 0; i < 10 * 60; ++i) g.Frame();
    EXPECT_EQ(g.game.scenes.idleDemo.IdleDemoActive, 0u) << "the title's wait started over";
    for (int i = 0; i < 25 * 60; ++i) g.Frame();
    EXPECT_EQ(g.game.scenes.idleDemo.IdleDemoActive, 1u);
    // A chooser opened from the running demonstration ends it.
    const std::string blue = Picture("blue.jpg", 0, 0, 255);
    g.fe.QueueChooserAnswer({blue});
    Key("Ctrl+R");
    EXPECT_EQ(g.game.scenes.idleDemo.IdleDemoActive, 0u);
    EXPECT_EQ(g.game.scenes.EnteredScene, SceneId::FileList);
    EXPECT_TRUE(BackgroundIs(0, 0, 255));
}

}  // namespace
