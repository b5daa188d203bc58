// The few file-system calls the game's file readers and writers need that
// standard C++ does not give safely: reading without blocking on a FIFO or
// a device put in a data file's place, and replacing a file so that a
// crash, a full disk or a power cut leaves either the old or the new
// content on disk, never a mixture.
#pragma once

#include <cstddef>
#include <cstdint>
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

// Writes the bytes to tempPath, syncs them, renames the copy over path and
// syncs the folder. An existing path that is not a regular file the caller
// may write is refused and left as it was; so is path whenever any step
// fails, and the copy is then removed. False with error naming the step.
bool ReplaceFileContents(const std::string& path, const std::string& tempPath, const uint8_t* data, size_t size,
                         std::string& error);

}  // namespace platform
