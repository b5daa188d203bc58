// pomuru-replay SCRIPT OUTDIR: runs the game headless from a script of
// timed input and writes the screenshots it asks for.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/replay.h"

// Checks the arguments, reads and parses the script, makes the output folder and hands over to
// RunReplay. Each failure before the run exits with 2; otherwise the run's own status is the exit
// code. A malformed script is refused before any folder is made.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pomuru-replay SCRIPT OUTDIR\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "pomuru-replay: cannot read %s\n", argv[1]);
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    app::ReplayScript script;
    std::string error;
    if (!app::ParseReplayScript(text.str(), script, error)) {
        std::fprintf(stderr, "pomuru-replay: %s: %s\n", argv[1], error.c_str());
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[2], ec);
    // The folder's presence decides, not the error code, so a folder that was already there is
    // accepted.
    if (!std::filesystem::is_directory(argv[2])) {
        std::fprintf(stderr, "pomuru-replay: cannot create %s\n", argv[2]);
        return 2;
    }
    const int status = app::RunReplay(script, argv[2], error);
    if (status != 0) std::fprintf(stderr, "pomuru-replay: %s\n", error.c_str());
    return status;
}
