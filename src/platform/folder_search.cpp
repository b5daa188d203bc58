/*
 * Sorts paths and folder entries into kinds from their metadata, without opening the files
 * themselves. KindOfPath examines the name itself first and passes only symbolic links to
 * KindOfLink; ListFolder takes the type readdir reports and turns to those two for links and
 * unreported types.
 */
#include "platform/folder_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

EntryKind KindOfStat(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
    if (S_ISREG(st.st_mode)) return EntryKind::File;
    return EntryKind::Special;
}

// stat follows the whole chain of links, so a dangling or looping link fails here and counts as
// Missing.
EntryKind KindOfLink(const std::string& path) {
    struct stat target{};
    if (::stat(path.c_str(), &target) != 0) return EntryKind::Missing;
    if (S_ISDIR(target.st_mode)) return EntryKind::LinkedFolder;
    if (S_ISREG(target.st_mode)) return EntryKind::Link;
    return EntryKind::Special;
}

}  // namespace

EntryKind KindOfPath(const std::string& path) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) return EntryKind::Missing;
    if (S_ISLNK(st.st_mode)) return KindOfLink(path);
    return KindOfStat(st);
}

// Appends to out without clearing it, so a reused vector keeps its earlier entries.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& out) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    // readdir reports "." and ".." wherever the file system keeps them,
    // not necessarily first.
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        FolderEntry entry;
        entry.name = e->d_name;
        switch (e->d_type) {
        case DT_DIR: entry.kind = EntryKind::Folder; break;
        case DT_REG: entry.kind = EntryKind::File; break;
        case DT_LNK: entry.kind = KindOfLink(folder + "/" + entry.name); break;
        // Some file systems leave the type unset, so such an entry costs an lstat.
        case DT_UNKNOWN: entry.kind = KindOfPath(folder + "/" + entry.name); break;
        default: entry.kind = EntryKind::Special; break;
        }
        out.push_back(std::move(entry));
    }
    ::closedir(dir);
    return true;
}

bool CreateFolder(const std::string& path, std::string& error) {
    // The process umask narrows these permissions; missing parent folders make the call fail.
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    error = "mkdir " + path + ": " + std::strerror(errno);
    return false;
}

}  // namespace platform
