#include "platform/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

struct Fd {
    explicit Fd(int fd) : fd(fd) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int fd;
};

std::string Failure(const char* step, const std::string& path, int err) {
    std::string text = std::string(step) + " " + path + ": " + std::strerror(err);
    if (const char* name = ::strerrorname_np(err)) text += std::string(" (") + name + ")";
    return text;
}

const char* KindName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a plain file";
}

std::string NotRegular(const std::string& path, mode_t mode) {
    return "not a regular file: " + path + " is " + KindName(mode);
}

// A socket cannot be opened at all, nor a FIFO for writing while nothing
// reads it; both fail with ENXIO, which alone says little.
std::string OpenFailure(const std::string& path, int err) {
    std::string text = Failure("open", path, err);
    struct stat st {};
    if (err == ENXIO && ::stat(path.c_str(), &st) == 0) text += ": " + path + " is " + KindName(st.st_mode);
    return text;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool SyncFile(std::FILE* file) {
    if (!file) return false;
    if (std::fflush(file) != 0) return false;
    return ::fsync(::fileno(file)) == 0;
}

bool ReplaceFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    // The rename itself lasts only once the folder's entry is on disk. It has
    // happened either way; a folder that cannot be synced only leaves its
    // durability to the system.
    Fd folder(::open(FolderOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd >= 0) ::fsync(folder.fd);
    return true;
}

FilePtr OpenRegularFile(const std::string& path, RegularFileInfo* info, std::string& error, FileAccess access) {
    error.clear();
    RegularFileInfo facts;
    int flags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    const char* mode = "rb";
    switch (access) {
    case FileAccess::Read: flags |= O_RDONLY; break;
    case FileAccess::ReadWrite:
        flags |= O_RDWR;
        mode = "r+b";
        break;
    case FileAccess::Append:
        flags |= O_RDWR | O_APPEND;
        mode = "a+b";
        break;
    }
    // O_NONBLOCK: opening a FIFO would otherwise wait for the other end, and
    // some devices wait for their hardware.
    Fd file(::open(path.c_str(), flags));
    // A missing file is created, but never through a dangling link, which
    // would make a file wherever the link points: O_EXCL refuses any name
    // that is there, a link included.
    if (file.fd < 0 && errno == ENOENT && access != FileAccess::Read) {
        file.fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
        if (file.fd < 0 && errno == EEXIST) errno = ENOENT;
    }
    if (file.fd < 0) {
        const int err = errno;
        error = OpenFailure(path, err);
        facts.missing = err == ENOENT || err == ENOTDIR;
        if (info) *info = facts;
        return nullptr;
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) {
        error = Failure("fstat", path, errno);
        if (info) *info = facts;
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        error = NotRegular(path, st.st_mode);
        if (info) *info = facts;
        return nullptr;
    }
    // Reads from a regular file never wait anyway; cleared so that the
    // stream behaves as any other.
    const int status = ::fcntl(file.fd, F_GETFL);
    if (status < 0 || ::fcntl(file.fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        error = Failure("fcntl", path, errno);
        if (info) *info = facts;
        return nullptr;
    }
    std::FILE* stream = ::fdopen(file.fd, mode);
    if (!stream) {
        error = Failure("fdopen", path, errno);
        if (info) *info = facts;
        return nullptr;
    }
    file.fd = -1;
    facts.device = static_cast<uint64_t>(st.st_dev);
    facts.inode = static_cast<uint64_t>(st.st_ino);
    facts.size = static_cast<uint64_t>(st.st_size);
    facts.modifiedNanoseconds = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    if (info) *info = facts;
    return FilePtr(stream);
}

ReadOutcome ReadRegularFile(const std::string& path, size_t limit, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    RegularFileInfo info;
    FilePtr file = OpenRegularFile(path, &info, error);
    if (!file) return info.missing ? ReadOutcome::Missing : ReadOutcome::Refused;
    out.resize(limit);
    const size_t got = std::fread(out.data(), 1, limit, file.get());
    if (std::ferror(file.get())) {
        error = Failure("read", path, errno);
        out.clear();
        return ReadOutcome::Refused;
    }
    out.resize(got);
    return ReadOutcome::Read;
}

bool RemoveRegularFile(const std::string& path, std::string& error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISREG(st.st_mode)) return true;
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    error = Failure("unlink", path, errno);
    return false;
}

bool ReplaceFileContents(const std::string& path, const std::string& tempPath, const uint8_t* data, size_t size,
                         std::string& error) {
    mode_t mode = 0666;
    {
        // Renaming would replace a file the player made read-only, or a FIFO
        // or folder in its place; the write must fail as it would in place.
        Fd old(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (old.fd >= 0) {
            struct stat st {};
            if (::fstat(old.fd, &st) != 0) {
                error = Failure("fstat", path, errno);
                return false;
            }
            if (!S_ISREG(st.st_mode)) {
                error = NotRegular(path, st.st_mode);
                return false;
            }
            mode = st.st_mode & 07777;
        } else if (errno != ENOENT) {
            error = OpenFailure(path, errno);
            return false;
        }
    }
    // The copy's name is the game's own: whatever a killed write left there
    // goes first, and O_EXCL makes the copy a new regular file, never a FIFO
    // that would block the write or a link that would lead it elsewhere.
    ::unlink(tempPath.c_str());
    Fd copy(::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, mode));
    if (copy.fd < 0) {
        error = Failure("create", tempPath, errno);
        return false;
    }
    const char* step = nullptr;
    if (!WriteAll(copy.fd, data, size)) {
        step = "write";
    } else if (::fsync(copy.fd) != 0) {
        step = "sync";
    }
    if (step != nullptr) {
        error = Failure(step, tempPath, errno);
        ::unlink(tempPath.c_str());
        return false;
    }
    if (::close(copy.fd) != 0) {
        copy.fd = -1;
        error = Failure("close", tempPath, errno);
        ::unlink(tempPath.c_str());
        return false;
    }
    copy.fd = -1;
    if (!ReplaceFile(tempPath, path)) {
        error = Failure("rename", tempPath, errno);
        ::unlink(tempPath.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
