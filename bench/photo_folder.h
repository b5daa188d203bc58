// A working folder of its own for a benchmark that runs the whole game:
// the game's clips and tunes beside file/, and photos registered in the
// list, the first few drawn (noisy and smoother in turn), the rest further
// names of them, so that every registered path is a picture to fit.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "jpeg_support.h"

namespace bench_support {

struct PhotoFolder {
    std::filesystem::path dir, previous = std::filesystem::current_path();
    std::vector<std::string> paths;

    PhotoFolder(int registered, int distinct) {
        std::string pattern = (std::filesystem::temp_directory_path() / "pomuru-bench-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(dir / "file");
        std::filesystem::create_directories(dir / "pics");
        for (const char* assets : {"Sound", "MIDI"})
            std::filesystem::create_directory_symlink(std::filesystem::path(POMURU_SOURCE_DIR) / "assets" / assets,
                                                      dir / assets);
        std::filesystem::current_path(dir);
        std::string records;
        for (int i = 0; i < registered; ++i) {
            const std::filesystem::path path = dir / "pics" / ("photo " + std::to_string(i) + ".jpg");
            if (i < distinct) {
                WritePhotoJpeg(path.string(), 4000, 3000, i % 2 == 0);
            } else {
                std::filesystem::create_hard_link(paths[static_cast<size_t>(i % distinct)], path);
            }
            paths.push_back(path.string());
            std::string record(260, '\0');
            record.replace(0, paths.back().size(), paths.back());
            records += record;
        }
        std::ofstream("file/PathList.ini", std::ios::binary) << records;
    }
    ~PhotoFolder() {
        std::filesystem::current_path(previous);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    PhotoFolder(const PhotoFolder&) = delete;
    PhotoFolder& operator=(const PhotoFolder&) = delete;
};

}  // namespace bench_support
