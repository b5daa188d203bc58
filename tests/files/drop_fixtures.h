// Pictures, folders and list records for the registration tests.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/picture_files.h"

namespace drop_fixtures {

// A one-colour JPEG file of w x h.
inline void WriteJpeg(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    testing_support::WriteJpeg(path, w, h, [&](int, int) { return testing_support::Colour{r, g, b}; }, 95);
}

inline void Touch(const std::string& path, const std::string& body = "x") {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    std::ofstream(path, std::ios::binary) << body;
}

// The paths stored in a list file, one per whole 260-byte record.
inline std::vector<std::string> Records(const std::string& listFile) {
    std::ifstream in(listFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    for (size_t at = 0; at + 260 <= bytes.size(); at += 260) out.emplace_back(bytes.c_str() + at);
    return out;
}

}  // namespace drop_fixtures
