// The picture list by keys and by a pad.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/list_panel.h"
#include "files/path_list.h"
#include "support/scratch_dir.h"
#include "support/headless_game.h"

namespace {

using shared::SceneId;

// Forty names registered (no picture behind them: the preview is black),
// the list scene entered with the effects off.
class FileListKeys : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories("file");
        std::ofstream list("file/PathList.ini", std::ios::binary);
        for (int i = 0; i < 40; ++i) {
            std::string record = dir.Path("none" + std::to_string(i) + ".jpg");
            // The list file is a run of 260-byte records without separators, so each path is
            // filled up with NULs to exactly that length.
            record.resize(260, '\0');
            list << record;
        }
        // Closing flushes the records to disk before the game starts and can read them.
        list.close();
        ASSERT_TRUE(g.Start());
        g.game.shell.options.screenEffects = false;
        g.Frame();
        g.game.shell.CurrentScene = SceneId::FileList;
        g.fe.MovePointer({630, 20});
        g.Frame();
        g.Frame();
        ASSERT_EQ(g.game.scenes.EnteredScene, SceneId::FileList);
    }
    // A key or a pad button, and the frames of its gesture.
    void Press(const char* key, bool pad = false, bool repeat = false) {
        // A pad button is pressed, held for one frame and then released; a key is a single event.
        // Either may queue several steps, so frames run until the queue is empty, and one more
        // lets the scene act on the last step.
        if (pad) {
            ASSERT_TRUE(g.fe.PadButton(key, true));
        } else {
            g.fe.PressKey(key, repeat);
        }
        g.Frame();
        if (pad) g.fe.PadButton(key, false);
        while (!g.game.input.keys.steps.empty()) g.Frame();
        g.Frame();
    }
    // The index in the whole list, not the row in the window of cached names.
    uint32_t Selected() const { return files::SelectedPathIndex(g.game.files.pathList); }

    // Declared before the game, so the directory exists first and is removed last.
    testing_support::ScratchDir dir{testing_support::ScratchDir::kSound};
    testing_support::HeadlessGame g;
};

TEST_F(FileListKeys, StepsPagesOfSixteenDeleteAndPreview) {
    // Each row starts from the selection the row before left, so the order matters. A page is 16
    // entries and wraps at 40: 33 + 16 = 49 gives 9, and 9 - 16 = -7 gives 33 again.
    const struct {
        const char* key;
        bool pad;
        uint32_t selected;
    } steps[] = {
        {"Down", false, 1},       {"Down", false, 2},        {"Up", false, 1},
        {"Page_Down", false, 17}, {"Page_Down", false, 33},  {"Page_Up", false, 17},
        {"Page_Down", false, 33}, {"Page_Down", false, 9},   // round from the end to the top
        {"Page_Up", false, 33},   {"rightshoulder", true, 9}, {"leftshoulder", true, 33},
        {"dpdown", true, 34},     {"dpup", true, 33},
    };
    for (const auto& s : steps) {
        Press(s.key, s.pad);
        EXPECT_EQ(Selected(), s.selected) << s.key;
    }
    // The third argument marks the press as an automatic repeat. Stepping accepts repeats;
    // deleting, the preview switch and going back don't, so holding one of those keys acts once.
    Press("Down", false, true);
    EXPECT_EQ(Selected(), 34u) << "a held key steps on";

    Press("Delete");
    EXPECT_EQ(g.game.files.pathList.PathCount, 39u) << "deleted without a question";
    EXPECT_TRUE(g.fe.Messages().empty());
    Press("Delete", false, true);
    EXPECT_EQ(g.game.files.pathList.PathCount, 39u) << "a repeat deletes nothing";

    // P flips the preview: off, unchanged by the repeat, then on again.
    Press("P");
    EXPECT_EQ(g.game.files.panel.PreviewOn, 0);
    Press("P", false, true);
    EXPECT_EQ(g.game.files.panel.PreviewOn, 0);
    Press("P");
    EXPECT_EQ(g.game.files.panel.PreviewOn, 1);
}

TEST_F(FileListKeys, BackSpaceOrTheBButtonGoesBack) {
    Press("BackSpace", false, true);
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::FileList) << "not on a repeat";
    Press("b", true);
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Select);
    EXPECT_FALSE(g.fe.AcceptingDrops());
}

}  // namespace
