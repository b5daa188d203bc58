#include "platform/file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

bool SyncFile(std::FILE* file) {
    if (!file) return false;
    if (std::fflush(file) != 0) return false;
    return ::fsync(::fileno(file)) == 0;
}

bool ReplaceFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    const size_t slash = to.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : to.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // The rename has happened either way; a folder that cannot be synced
        // only leaves its durability to the system.
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

}  // namespace platform
