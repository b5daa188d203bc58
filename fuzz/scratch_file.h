// The picture loaders read files by path, so their fuzz targets write each
// input to one scratch file per process (parallel fuzzing jobs do not
// share), removed when the process ends.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzing {

struct ScratchFile {
    explicit ScratchFile(const std::string& suffix)
        : path((std::filesystem::temp_directory_path() /
                ("pomuru_fuzz_" + std::to_string(::getpid()) + suffix))
                   .string()) {}
    ~ScratchFile() { std::remove(path.c_str()); }
    std::string path;
};

// Writes the input to the scratch file and gives its path.
inline const std::string& WriteScratch(const ScratchFile& file, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(file.path.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return file.path;
}

}  // namespace fuzzing
