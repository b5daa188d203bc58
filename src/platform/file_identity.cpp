/*
 * Turns one stat call into a comparable value; an empty path or a failed stat leaves every field
 * at its default.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>

namespace platform {

FileIdentity IdentifyFile(const std::string& path) {
    FileIdentity id;
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return id;
    id.exists = true;
    id.regular = S_ISREG(st.st_mode);
    id.device = static_cast<uint64_t>(st.st_dev);
    id.inode = static_cast<uint64_t>(st.st_ino);
    id.size = static_cast<uint64_t>(st.st_size);
    // Widened to 64 bits before scaling: 2 s and 5 ns give 2000000005.
    id.modifiedNanoseconds = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

}  // namespace platform
