/*
 * Checks how LocateGameFolders picks the data, pictures and user folders from a working directory,
 * an installed data folder and the XDG and home values. A table of cases runs against real folders
 * built in an empty scratch directory, since the choice depends on which of them hold the game's
 * files.
 */
#include "platform/game_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// One sound file is enough here for a folder to count as the game's; elsewhere lacks it, and so
// yields to the installed folder when that can be used.
void MakeGameFolder(const fs::path& at) {
    fs::create_directories(at / "Sound");
    std::ofstream(at / "Sound" / "ikuze.wav") << "RIFF";
}

TEST(GameFolders, TheGamesOwnFolderServesForEverythingElseTheInstalledOne) {
    testing_support::ScratchDir work{testing_support::ScratchDir::kEmpty};
    const fs::path run = work.path() / "run", installed = work.path() / "share" / "pomuru-panel";
    const fs::path elsewhere = work.path() / "elsewhere";
    MakeGameFolder(run);
    MakeGameFolder(installed);
    fs::create_directories(elsewhere);
    const std::string xdg = (work.path() / "xdg").string(), home = (work.path() / "home").string();
    const struct {
        fs::path cwd;
        std::string installedData, xdg, home;
        bool installed;
        std::string user;
    } cases[] = {
        {run, installed.string(), xdg, home, false, run.string()},            // ./run.sh in run/
        {elsewhere, installed.string(), xdg, home, true, xdg + "/pomuru-panel"},
        {elsewhere, installed.string(), "", home, true, home + "/.local/share/pomuru-panel"},
        {elsewhere, installed.string(), "relative/xdg", home, true, home + "/.local/share/pomuru-panel"},
        {elsewhere, (work.path() / "none").string(), xdg, home, false, elsewhere.string()},  // not installed
        {elsewhere, installed.string(), "", "", false, elsewhere.string()},  // nowhere to keep file/
    };
    for (const auto& c : cases) {
        const platform::GameFolders f = platform::LocateGameFolders(c.cwd.string(), c.installedData, c.xdg, c.home);
        EXPECT_EQ(f.installed, c.installed) << c.cwd << " " << c.xdg;
        EXPECT_EQ(f.user, c.user) << c.cwd << " " << c.xdg;
        // Without an installed folder, or with neither xdg nor home to hold the user's files, data
        // and user both fall back to the working directory.
        EXPECT_EQ(f.data, c.installed ? c.installedData : c.cwd.string());
        EXPECT_EQ(f.pictures, f.data + "/pictures");
    }
}

}  // namespace
