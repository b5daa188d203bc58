// A new player's first start: the pictures the game ships with are
// registered before the first scene, once, so the title shows one and the
// set-up scene starts a game; a list that exists is left as it is.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/replay.h"
#include "files/path_list.h"
#include "gfx/image.h"
#include "support/scratch_dir.h"
#include "support/headless_game.h"

namespace {

namespace fs = std::filesystem;
using shared::SceneId;
using testing_support::ScratchDir;
using testing_support::HeadlessGame;

const fs::path kShipped = fs::path(POMURU_SOURCE_DIR) / "assets" / "pictures";

// The records of file/PathList.ini, as paths.
std::vector<std::string> ListedPaths() {
    std::ifstream in(files::kPathListFile, std::ios::binary);
    std::vector<std::string> paths;
    char record[files::kPathRecordSize];
    while (in.read(record, sizeof record)) paths.emplace_back(record);
    return paths;
}

// What a drop of the game folder's pictures/ would write: every shipped
// picture by its absolute path, in the order of the names.
std::vector<std::string> ShippedPaths(const ScratchDir& dir) {
    std::vector<std::string> paths;
    for (const fs::directory_entry& e : fs::directory_iterator(kShipped))
        paths.push_back((dir.path() / "pictures" / e.path().filename()).string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

// A fresh game folder with the game's pictures/ in it, and no file/.
struct FirstStart : ::testing::Test {
    FirstStart() { fs::create_directory_symlink(kShipped, dir.path() / "pictures"); }
    ScratchDir dir{ScratchDir::kSound};
};

TEST_F(FirstStart, TheReplayToolRegistersThePicturesAndTheTitleShowsOne) {
    ASSERT_FALSE(fs::exists("file"));
    app::ReplayScript script;
    std::string error;
    ASSERT_TRUE(app::ParseReplayScript("seed 5\n0 move 600 20\n2500 shot title\nuntil 2600\n", script, error));
    fs::create_directory(dir.Path("shots"));
    ASSERT_EQ(app::RunReplay(script, dir.Path("shots"), error), 0) << error;
    EXPECT_EQ(ListedPaths(), ShippedPaths(dir));

    // The title's background is one of them, fitted as the game fits it.
    cairo_surface_t* shot = cairo_image_surface_create_from_png(dir.Path("shots/title.png").c_str());
    ASSERT_EQ(cairo_surface_status(shot), CAIRO_STATUS_SUCCESS);
    const auto* pixels = cairo_image_surface_get_data(shot);
    const int stride = cairo_image_surface_get_stride(shot);
    gfx::Display display;
    display.DisplayDevice = std::make_unique<gfx::Device>();
    display.DisplayDevice->format = platform::PixelFormat::Xrgb8888;
    shared::Trace trace{.lines = {}, .echo = false};
    double best = 0;
    for (const std::string& path : ShippedPaths(dir)) {
        const gfx::SurfacePtr fitted = gfx::LoadImageToSurface(display, path, platform::MemoryPlacement::System, trace);
        ASSERT_NE(fitted, nullptr) << path;
        int same = 0;
        for (int y = 0; y < 480; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y) * stride);
            for (int x = 0; x < 640; ++x) same += (row[x] & 0xFFFFFF) == (fitted->PixelAt(x, y) & 0xFFFFFF);
        }
        best = std::max(best, same / (640.0 * 480.0));
    }
    cairo_surface_destroy(shot);
    // The title's banner, its figure and the pointer cover the rest.
    EXPECT_GT(best, 0.75);
}

// 全削除 leaves an empty list, and an empty list is no first start: the
// game started again after it registers nothing.
TEST_F(FirstStart, ARestartAfterClearAllRegistersNothing) {
    auto play = [&](const std::string& text) {
        app::ReplayScript script;
        std::string error;
        ASSERT_TRUE(app::ParseReplayScript(text, script, error)) << error;
        fs::create_directories(dir.Path("shots"));
        ASSERT_EQ(app::RunReplay(script, dir.Path("shots"), error), 0) << error;
    };
    play("seed 2\n0 move 600 470\n500 key Ctrl+L\n4000 answer ok\n4100 click 420 448\nuntil 5000\n");
    ASSERT_TRUE(fs::exists(files::kPathListFile));
    EXPECT_EQ(fs::file_size(files::kPathListFile), 0u) << "cleared";
    play("seed 3\n0 move 600 470\nuntil 1000\n");
    EXPECT_EQ(fs::file_size(files::kPathListFile), 0u) << "still clear after the restart";
}

TEST_F(FirstStart, LetsPanelThenStartLeadsToAGame) {
    HeadlessGame g;
    g.game.files.shippedPictures = dir.Path("pictures");
    ASSERT_TRUE(g.Start());
    g.game.shell.options.screenEffects = false;  // instant scene changes
    auto click = [&](int x, int y) {
        g.fe.MovePointer({x, y});
        g.fe.ButtonDown();
        g.fe.Advance(16);
        const SceneId next = g.Frame();
        g.fe.ButtonUp();
        g.fe.Advance(16);
        g.Frame();
        return next;
    };
    g.Frame();
    ASSERT_EQ(click(320, 240), SceneId::Select) << "a press on the title";
    ASSERT_EQ(click(260, 140), SceneId::GameSelect) << "Let'sパネル";
    EXPECT_EQ(click(540, 430), SceneId::GameMain) << "スタート";
    EXPECT_EQ(g.game.scenes.GamePicturePath, ShippedPaths(dir).front());
}

// Only a missing list is a first start; without pictures to register (a
// broken install) nothing is written, so the next start tries again.
TEST_F(FirstStart, OnlyAMissingListIsFilledAndOnlyWithPictures) {
    const std::string one = dir.Path("pictures/sweets.jpg");
    struct Case {
        const char* what;
        bool listBefore;
        std::vector<std::string> before;
        const char* pictures;  // the folder the game is told of
        bool listAfter;
        size_t records;
    };
    const Case cases[] = {
        {"no list", false, {}, "pictures", true, 8},
        {"an empty list, as a cleared one", true, {}, "pictures", true, 0},
        {"a list of one", true, {one}, "pictures", true, 1},
        {"no pictures folder", false, {}, "missing", false, 0},
        {"a folder without pictures", false, {}, "Sound", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("file");
        if (c.listBefore) {
            fs::create_directory("file");
            std::ofstream list(files::kPathListFile, std::ios::binary);
            for (const std::string& p : c.before) {
                std::string record = p;
                record.resize(files::kPathRecordSize, '\0');
                list << record;
            }
        }
        HeadlessGame g;
        g.game.files.shippedPictures = dir.Path(c.pictures);
        ASSERT_TRUE(g.Start());
        EXPECT_EQ(fs::exists(files::kPathListFile), c.listAfter);
        EXPECT_EQ(ListedPaths().size(), c.records);
        EXPECT_EQ(g.game.files.pathList.PathCount, c.records);
        if (c.listBefore) {
            EXPECT_EQ(ListedPaths(), c.before);
        }
    }
}

}  // namespace
