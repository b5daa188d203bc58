// Folders: listing one folder's entries in the order the file system keeps
// them, telling what a path names, and creating a folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class EntryKind : uint8_t {
    Missing,  // nothing there, a dangling link, or it cannot be looked at
    Folder,   // a real folder (a symbolic link to one is a LinkedFolder)
    File,     // a regular file
    Link,     // a symbolic link to a regular file
    LinkedFolder,
    Special,  // a pipe, socket or device, or a link to one: reading it may never end
};

struct FolderEntry {
    std::string name;
    EntryKind kind = EntryKind::Missing;
};

// Every entry of the folder except "." and "..", in the file system's
// order. False when the folder cannot be opened (gone, not a folder, no
// permission); entries read before a failure are kept.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& out);

// What the path names, without following a symbolic link at its end
// except to tell what the link leads to.
EntryKind KindOfPath(const std::string& path);

// Creates one folder; false (error naming the folder and the cause) when
// it cannot be created, also when it already exists.
bool CreateFolder(const std::string& path, std::string& error);

}  // namespace platform
