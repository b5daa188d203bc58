// What tells one version of a file from another without reading it: the
// picture cache keeps a fitted picture as long as its file is the same.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct FileIdentity {
    bool exists = false;  // false: nothing there (every other field 0)
    bool regular = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedNanoseconds = 0;  // since the epoch
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The file the path names now, following links; never opens it, so a FIFO
// or a device costs no wait.
FileIdentity IdentifyFile(const std::string& path);

}  // namespace platform
