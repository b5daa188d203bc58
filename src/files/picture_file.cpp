/*
 * Checks a registered path against the disk on every call, keeping no result; an empty path or a
 * failed status query counts as a missing picture.
 */
#include "files/picture_file.h"

#include <filesystem>
#include <system_error>

namespace files {

bool RegisteredPictureExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    return !ec && std::filesystem::is_regular_file(status);
}

std::string RegisteredPictureName(const std::string& path) {
    if (!RegisteredPictureExists(path)) return {};
    return std::filesystem::path(path).filename().string();
}

}  // namespace files
