// Where the game's files live. Run from a folder that holds the game's own
// clips (as ./run.sh does in run/), that folder serves for everything. An
// installed game reads its clips, music, help and shipped pictures from its
// installed data folder and keeps the player's file/ in the per-user data folder of the XDG
// base directories.
#pragma once

#include <string>

namespace platform {

struct GameFolders {
    bool installed = false;
    std::string data;  // Sound/, MIDI/ and the help page
    std::string user;  // file/ (the picture list and the scores)
    // The pictures the game ships with, which its first start registers:
    // pictures/ in the data folder, as an absolute path.
    std::string pictures;
};

// The decision only, from the working directory, the installed data folder
// and the environment's XDG_DATA_HOME and HOME (either may be empty).
GameFolders LocateGameFolders(const std::string& workingDirectory, const std::string& installedData,
                              const std::string& xdgDataHome, const std::string& home);

// Decides for this process and, for an installed game, makes the per-user
// folder the working directory, with Sound/, MIDI/ and the help linked from
// the installed data folder, so every path the game opens stays relative.
// Returns what was decided; on any failure the working directory stays.
GameFolders EnterGameFolders();

// The folders of a game that runs where it stands, as the replay tool
// does: everything in the working directory, the working directory kept.
GameFolders WorkingDirectoryFolders();

}  // namespace platform
