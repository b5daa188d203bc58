// The few file-system calls the game's file readers and writers need that
// standard C++ does not give safely: reading without blocking on a FIFO or
// a device put in a data file's place, and replacing a file so that a
// crash, a full disk or a power cut leaves either the old or the new
// content on disk, never a mixture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

enum class ReadOutcome : uint8_t {
    Read,     // out holds the first bytes of the file, at most limit
    Missing,  // no such file (or no such folder)
    Refused,  // not a regular file, no permission, or a read error
};

// Reads at most limit bytes of a regular file. error names the failure.
ReadOutcome ReadRegularFile(const std::string& path, size_t limit, std::vector<uint8_t>& out, std::string& error);

// Flushes the stream and asks the system to write the file to the disk;
// false when either step fails.
bool SyncFile(std::FILE* file);

// Puts `from` in place of `to` in one step: at every moment `to` names
// either the old file or the new one, complete. The folder holding them is
// synced afterwards so that the new name survives a power cut. False when
// the rename fails (both files are then as they were, and errno says why).
bool ReplaceFile(const std::string& from, const std::string& to);

// Writes the bytes to tempPath, syncs them, renames the copy over path and
// syncs the folder. An existing path that is not a regular file the caller
// may write is refused and left as it was; so is path whenever any step
// fails, and the copy is then removed. False with error naming the step.
bool ReplaceFileContents(const std::string& path, const std::string& tempPath, const uint8_t* data, size_t size,
                         std::string& error);

}  // namespace platform
