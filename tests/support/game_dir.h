// A fresh working folder for a scene test: the game's Sound/ beside an
// empty place for file/, as in the folder the game runs in. The test runs
// inside it and the previous folder comes back at the end.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "audio/sound.h"

namespace testing_support {

class GameDir {
public:
    GameDir() {
        char name[] = "/tmp/pomuru-game-XXXXXX";
        root_ = mkdtemp(name);
        previous_ = std::filesystem::current_path();
        std::filesystem::create_directory_symlink(std::filesystem::path(POMURU_SOURCE_DIR) / "assets/Sound",
                                                  root_ / "Sound");
        std::filesystem::current_path(root_);
    }
    ~GameDir() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(root_, ignored);
    }
    GameDir(const GameDir&) = delete;
    GameDir& operator=(const GameDir&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

private:
    std::filesystem::path root_;
    std::filesystem::path previous_;
};

// The clip in a slot is the one of the named file: same length, and
// sounding now.
inline bool SlotPlays(const audio::Sound& sound, const audio::SoundBuffer& slot, const std::string& file) {
    if (!slot || !slot->IsPlaying()) return false;
    const audio::SoundBuffer expected = audio::LoadSoundEffect(sound, file);
    return expected && expected->Frames() == slot->Frames();
}

}  // namespace testing_support
