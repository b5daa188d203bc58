// Whether a registered picture is still there: the one rule for every place
// that asks (the list's names, the play and clear scenes' names, the name
// kept with a score).
#pragma once

#include <string>

namespace files {

// True when path names a file the game could open now: a regular file. A
// symbolic link counts by what it points to, so a dangling one is missing;
// a FIFO, socket, device or folder is no picture either.
bool RegisteredPictureExists(const std::string& path);

// The file name of a registered picture (the last part of its path), or
// empty when it does not exist.
std::string RegisteredPictureName(const std::string& path);

}  // namespace files
