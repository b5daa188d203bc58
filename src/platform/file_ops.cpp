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
    return std::string(step) + " " + path + ": " + std::strerror(err);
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

ReadOutcome ReadRegularFile(const std::string& path, size_t limit, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    Fd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.fd < 0) {
        const int err = errno;
        error = Failure("open", path, err);
        return err == ENOENT || err == ENOTDIR ? ReadOutcome::Missing : ReadOutcome::Refused;
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file: " + path;
        return ReadOutcome::Refused;
    }
    out.resize(limit);
    size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::read(file.fd, out.data() + got, limit - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Failure("read", path, errno);
            out.clear();
            return ReadOutcome::Refused;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    out.resize(got);
    return ReadOutcome::Read;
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
            if (::fstat(old.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                error = "not a regular file: " + path;
                return false;
            }
            mode = st.st_mode & 07777;
        } else if (errno != ENOENT) {
            error = Failure("open", path, errno);
            return false;
        }
    }
    Fd copy(::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, mode));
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
