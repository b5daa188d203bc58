// A fresh working folder for one test, entered for the test's lifetime;
// the previous folder comes back at the end and the scratch folder goes.
// It holds what the test asks for: an empty file/ for the game's data
// files, as on a first run, and links to the source tree's Sound/ and
// MIDI/ so that clips and songs load. Beside it, the byte helpers the
// tests read and write files with.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace testing_support {

class ScratchDir {
public:
    // What the folder holds; combine with |.
    enum Contents : unsigned { kEmpty = 0, kFileFolder = 1, kSound = 2, kMusic = 4, kAssets = kSound | kMusic };

    explicit ScratchDir(unsigned contents = kFileFolder) : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "pomuru-test-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir_ = pattern;
        if (contents & kFileFolder) std::filesystem::create_directory(dir_ / "file");
        if (contents & kSound) {
            std::filesystem::create_directory_symlink(std::filesystem::path(POMURU_SOURCE_DIR) / "assets/Sound",
                                                      dir_ / "Sound");
        }
        if (contents & kMusic) {
            std::filesystem::create_directory_symlink(std::filesystem::path(POMURU_SOURCE_DIR) / "assets/MIDI",
                                                      dir_ / "MIDI");
        }
        std::filesystem::current_path(dir_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        // A test may have taken the folder's permissions away.
        std::filesystem::permissions(dir_ / "file", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return dir_; }
    std::string Path(const std::string& relative) const { return (dir_ / relative).string(); }

    // An empty file standing for a picture, in pics/; its absolute path.
    std::string Touch(const std::string& name) const {
        const auto p = dir_ / "pics" / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).flush();
        return p.string();
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

// A whole file's bytes (none when it cannot be read).
inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// The same bytes in a string, for files built from strings such as the
// path list's records.
inline std::string ReadString(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Makes the bytes the whole file.
inline void WriteBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
inline void WriteBytes(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One 260-byte record of the path list: the path, a zero byte, zero padding.
inline std::string PathRecord(const std::string& path) {
    std::string record(260, '\0');
    record.replace(0, path.size(), path);
    return record;
}

// file/PathList.ini holding the given paths, one record each.
inline void WritePathList(const std::vector<std::string>& paths) {
    std::string bytes;
    for (const std::string& p : paths) bytes += PathRecord(p);
    WriteBytes("file/PathList.ini", bytes);
}

}  // namespace testing_support
