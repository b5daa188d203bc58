// The few file-system calls the game's file readers and writers need that
// standard C++ does not give safely: reading without blocking on a FIFO or
// a device put in a data file's place, and replacing a file so that a
// crash, a full disk or a power cut leaves either the old or the new
// content on disk, never a mixture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// What fstat said of the opened file itself (not of whatever the path names
// a moment later): together they tell one version of a file from another.
struct RegularFileInfo {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedNanoseconds = 0;  // since the epoch
    // Set on a failed open: nothing is there (no file, a dangling link, a
    // folder on the way missing), as against something refused.
    bool missing = false;
};

enum class FileAccess : uint8_t {
    Read,       // reading only
    ReadWrite,  // reading and writing anywhere; created empty when missing
    Append,     // reading anywhere, every write at the end; created when missing
};

// Opens a regular file, or a symbolic link to one, for streaming. The open
// itself never waits: a FIFO, socket, device or folder in the file's place
// (or a link to one) is refused at once. Null on any failure, with error
// naming the file and the cause.
FilePtr OpenRegularFile(const std::string& path, RegularFileInfo* info, std::string& error,
                        FileAccess access = FileAccess::Read);

enum class ReadOutcome : uint8_t {
    Read,     // out holds the first bytes of the file, at most limit
    Missing,  // no such file (or no such folder)
    Refused,  // not a regular file, no permission, or a read error
};

// Reads at most limit bytes of a regular file, opened as OpenRegularFile
// does. error names the failure.
ReadOutcome ReadRegularFile(const std::string& path, size_t limit, std::vector<uint8_t>& out, std::string& error);

// Flushes the stream and asks the system to write the file to the disk;
// false when either step fails.
bool SyncFile(std::FILE* file);

// Puts `from` in place of `to` in one step: at every moment `to` names
// either the old file or the new one, complete. The folder holding them is
// synced afterwards so that the new name survives a power cut. False when
// the rename fails (both files are then as they were, and errno says why).
bool ReplaceFile(const std::string& from, const std::string& to);

// Removes path when it is a regular file (a link of that name is no
// regular file and stays, as does whatever it points to). False, with error
// naming the cause, when a regular file there cannot be removed.
bool RemoveRegularFile(const std::string& path, std::string& error);

// Writes the bytes to tempPath, syncs them, renames the copy over path and
// syncs the folder. An existing path that is not a regular file the caller
// may write is refused and left as it was; so is path whenever any step
// fails, and the copy is then removed. False with error naming the step.
bool ReplaceFileContents(const std::string& path, const std::string& tempPath, const uint8_t* data, size_t size,
                         std::string& error);

}  // namespace platform
