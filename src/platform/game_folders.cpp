#include "platform/game_folders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The game's own clip marks a folder as the game's.
bool HoldsTheGame(const fs::path& folder) {
    std::error_code ec;
    return !folder.empty() && fs::is_regular_file(folder / "Sound" / "ikuze.wav", ec);
}

// <prefix>/bin/pomuru-panel reads <prefix>/share/pomuru-panel.
std::string InstalledDataBesideExecutable() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return (exe.parent_path().parent_path() / "share" / "pomuru-panel").string();
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A link named after each entry of the data folder, pointing at it; an
// entry the player replaced with a real file or folder is left alone.
void LinkDataInto(const fs::path& data, const fs::path& user) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(data, ec)) {
        const fs::path link = user / entry.path().filename();
        if (link.filename() == "file") continue;
        const fs::file_status status = fs::symlink_status(link, ec);
        if (fs::is_symlink(status)) {
            if (fs::read_symlink(link, ec) == entry.path()) continue;
            fs::remove(link, ec);
        } else if (fs::exists(status)) {
            continue;
        }
        fs::create_symlink(entry.path(), link, ec);
    }
}

}  // namespace

GameFolders LocateGameFolders(const std::string& workingDirectory, const std::string& installedData,
                              const std::string& xdgDataHome, const std::string& home) {
    GameFolders f;
    f.data = workingDirectory;
    f.user = workingDirectory;
    f.pictures = (fs::path(workingDirectory) / "pictures").string();
    if (HoldsTheGame(workingDirectory) || !HoldsTheGame(installedData)) return f;
    // The XDG rule: a relative XDG_DATA_HOME is invalid and ignored.
    fs::path base;
    if (!xdgDataHome.empty() && fs::path(xdgDataHome).is_absolute()) {
        base = xdgDataHome;
    } else if (!home.empty()) {
        base = fs::path(home) / ".local" / "share";
    } else {
        return f;
    }
    f.installed = true;
    f.data = installedData;
    f.pictures = (fs::path(installedData) / "pictures").string();
    f.user = (base / "pomuru-panel").string();
    return f;
}

GameFolders WorkingDirectoryFolders() {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    return LocateGameFolders(ec ? std::string() : cwd.string(), {}, {}, {});
}

GameFolders EnterGameFolders() {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    GameFolders f = LocateGameFolders(ec ? std::string() : cwd.string(), InstalledDataBesideExecutable(),
                                      Environment("XDG_DATA_HOME"), Environment("HOME"));
    if (!f.installed) return f;
    // The per-user folder is the installed game's own: file/ is made with
    // it, so that the player's first clear is kept as the first drop is.
    fs::create_directories(fs::path(f.user) / "file", ec);
    if (ec || chdir(f.user.c_str()) != 0) {
        GameFolders stay;
        stay.data = stay.user = cwd.string();
        stay.pictures = (cwd / "pictures").string();
        return stay;
    }
    LinkDataInto(f.data, f.user);
    return f;
}

}  // namespace platform
