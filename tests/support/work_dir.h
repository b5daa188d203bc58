// A fresh working directory for a test that reads or writes the game's data
// files (file/...), entered for the test's lifetime. With assets, Sound/ and
// MIDI/ of the source tree are linked in, so clips and songs load.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace testing_support {

class WorkDir {
public:
    explicit WorkDir(bool withFileFolder = true, bool withAssets = false) : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "pomuru-work-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
        std::filesystem::current_path(path_);
        if (withFileFolder) std::filesystem::create_directory("file");
        if (withAssets) {
            std::filesystem::create_directory_symlink(POMURU_SOURCE_DIR "/assets/Sound", "Sound");
            std::filesystem::create_directory_symlink(POMURU_SOURCE_DIR "/assets/MIDI", "MIDI");
        }
    }
    ~WorkDir() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::permissions(path_ / "file", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testing_support
