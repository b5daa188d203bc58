// The few file-system operations the game's file formats need beyond the
// standard C streams: making a written file durable and putting it in
// place of another in one step.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// Flushes the stream and asks the system to write the file to the disk;
// false when either step fails.
bool SyncFile(std::FILE* file);

// Puts `from` in place of `to` in one step: at every moment `to` names
// either the old file or the new one, complete. The folder holding them is
// synced afterwards so that the new name survives a power cut. False when
// the rename fails (both files are then as they were).
bool ReplaceFile(const std::string& from, const std::string& to);

}  // namespace platform
