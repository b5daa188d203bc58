// A fresh working directory with an empty file/ folder for the length of a
// test, as the game finds it on a first run; the previous one comes back
// afterwards. Helpers write registered-picture lists byte for byte.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

class ScratchDir {
public:
    ScratchDir() : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "pomuru-files-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        std::filesystem::create_directory(dir_ / "file");
        std::filesystem::current_path(dir_);
    }
    ~ScratchDir() {
        std::filesystem::current_path(previous_);
        std::error_code ec;
        std::filesystem::permissions(dir_ / "file", std::filesystem::perms::all, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return dir_; }

    // An empty file standing for a picture; its absolute path.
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

// One 260-byte record: the path, a zero byte, zero padding.
inline std::string PathRecord(const std::string& path) {
    std::string record(260, '\0');
    record.replace(0, path.size(), path);
    return record;
}

inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// file/PathList.ini holding the given paths, one record each.
inline void WritePathList(const std::vector<std::string>& paths) {
    std::string bytes;
    for (const std::string& p : paths) bytes += PathRecord(p);
    WriteBytes("file/PathList.ini", bytes);
}

}  // namespace testing_support
