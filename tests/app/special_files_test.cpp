// The game's own files replaced by what is not a file (a FIFO that would
// wait for a writer for ever) or left behind by a killed write: the game
// starts and runs on, silently where a clip or tune cannot be had, and says
// why.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/path_list.h"
#include "files/score_file.h"
#include "support/headless_game.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using shared::SceneId;

bool TraceHas(const shared::Trace& trace, const std::string& part) {
    return std::any_of(trace.lines.begin(), trace.lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// The game's clips and tunes, each linked in one by one, except those the
// test puts a FIFO in place of.
void LayOutAssetsWithFifos(const std::vector<std::string>& fifos) {
    for (const char* folder : {"Sound", "MIDI"}) {
        fs::create_directory(folder);
        for (const fs::directory_entry& e : fs::directory_iterator(fs::path(POMURU_SOURCE_DIR "/assets") / folder)) {
            const std::string name = std::string(folder) + "/" + e.path().filename().string();
            if (std::find(fifos.begin(), fifos.end(), name) != fifos.end()) {
                ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0) << name;
            } else {
                fs::create_symlink(e.path(), name);
            }
        }
    }
}

TEST(SpecialFiles, AFifoInPlaceOfAClipOrTheTuneLeavesTheGameRunningSilently) {
    // The clip path runs only with a device to load clips for.
    const testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    testing_support::ScratchDir dir;
    LayOutAssetsWithFifos({"Sound/ti.wav", "MIDI/bgm.mid"});
    testing_support::HeadlessGame g;
    ASSERT_TRUE(g.Start());
    ASSERT_TRUE(g.game.sound.SoundDevice);
    EXPECT_FALSE(g.game.music.CurrentMusic);
    EXPECT_TRUE(shared::TraceContains(g.game.trace, "MIDIファイルの読み込みに失敗しました。"));
    EXPECT_TRUE(TraceHas(g.game.trace, "LoadMusic: not a regular file: MIDI/bgm.mid is a FIFO"));

    // Into the main menu, whose entry loads Sound/ti.wav.
    g.game.shell.options.screenEffects = false;
    g.Frame();
    g.fe.MovePointer({320, 240});
    g.fe.ButtonDown();
    g.Frame();
    g.fe.ButtonUp();
    for (int i = 0; i < 5; ++i) g.Frame();
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Select);
    EXPECT_FALSE(g.game.sound.EffectSlot1);
    EXPECT_TRUE(TraceHas(g.game.trace, "LoadSoundEffect: 効果音を読み込めません: Sound/ti.wav: not a regular "
                                       "file: Sound/ti.wav is a FIFO"));
    // The other clips still sound: the menu item's voice in slot 3.
    g.fe.MovePointer({250, 200});
    for (int i = 0; i < 3; ++i) g.Frame();
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Select) << "the game runs on";
}

// A copy left by a write killed before its rename is removed at the start,
// never through a link and never a folder or FIFO of that name.
TEST(SpecialFiles, CopiesLeftByAKilledWriteAreRemovedAtTheStart) {
    testing_support::ScratchDir dir;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::error_code ignored;
        fs::remove_all(files::kPathTempFile, ignored);
        fs::remove_all(files::kScoreTempPath, ignored);
        fs::remove_all("target", ignored);
        if (round == 0) {
            std::ofstream(files::kPathTempFile) << "half a list";
            std::ofstream(files::kScoreTempPath) << "half the scores";
        } else {
            std::ofstream("target") << "kept";
            fs::create_symlink("../target", files::kPathTempFile);
            ASSERT_EQ(::mkfifo(files::kScoreTempPath, 0600), 0);
        }
        testing_support::HeadlessGame g;
        ASSERT_TRUE(g.Start());
        if (round == 0) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(files::kPathTempFile)));
            EXPECT_FALSE(fs::exists(fs::symlink_status(files::kScoreTempPath)));
        } else {
            EXPECT_TRUE(fs::is_symlink(files::kPathTempFile));
            EXPECT_TRUE(fs::is_fifo(files::kScoreTempPath));
            EXPECT_TRUE(fs::exists("target"));
        }
    }
}

}  // namespace
