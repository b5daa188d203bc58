/*
 * Exercises OpenRegularFile and ReplaceFileContents on real files, FIFOs, sockets, links and a
 * device reached through a scratch directory. The parameterised fixture lays out the same names
 * afresh for each test and access mode; one test checks the refusals and their error text, the
 * other the opened stream and the facts reported about it. The two plain tests cover writing:
 * where bytes land, when a file is created, and that refused targets stay as they were.
 */
#include "platform/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/bound_socket.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::BoundSocket;
using platform::FileAccess;

struct SpecialCase {
    const char* name;
    const char* cause;  // what the error must say
    bool missing;
    bool refusedForWrites = true;  // false: a write mode creates it
};

class RegularFileOpen : public ::testing::TestWithParam<FileAccess> {
protected:
    RegularFileOpen() {
        std::ofstream("picture.bmp", std::ios::binary) << "BM123";
        ::mkfifo("pipe.bmp", 0600);
        fs::create_symlink("pipe.bmp", "pipe-link.bmp");
        fs::create_symlink("/dev/zero", "zero.bmp");
        fs::create_symlink("picture.bmp", "picture-link.bmp");
        fs::create_symlink("gone.bmp", "dangling.bmp");
        fs::create_directory("folder.bmp");
    }
    // Declared before the socket, so it is built first and destroyed last; both members exist
    // before the constructor body makes the files by relative name.
    testing_support::ScratchDir dir;
    BoundSocket socket{"socket.bmp"};
};

TEST_P(RegularFileOpen, RefusesWhatIsNotARegularFileAtOnceNamingTheCause) {
    ASSERT_TRUE(socket.bound());
    const SpecialCase cases[] = {
        {"pipe.bmp", "FIFO", false},
        {"pipe-link.bmp", "FIFO", false},
        {"zero.bmp", "character device", false},
        {"socket.bmp", "socket", false},
        {"folder.bmp", "folder", false},
        {"missing.bmp", "ENOENT", true, false},
        {"dangling.bmp", "ENOENT", true},
        {"nowhere/picture.bmp", "ENOENT", true},
    };
    for (const SpecialCase& c : cases) {
        SCOPED_TRACE(c.name);
        // ReadWrite and Append would create missing.bmp and succeed, so that row applies to Read
        // alone; the dangling link must be refused in all three modes.
        if (!c.refusedForWrites && GetParam() != FileAccess::Read) continue;
        platform::RegularFileInfo info;
        std::string error;
        EXPECT_EQ(platform::OpenRegularFile(c.name, &info, error, GetParam()), nullptr);
        // The name passed in must appear, so for pipe-link.bmp the error names the link and not
        // just the FIFO it leads to.
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        // A folder cannot even be opened for writing.
        const bool folderWrite = std::string(c.cause) == "folder" && GetParam() != FileAccess::Read;
        EXPECT_NE(error.find(folderWrite ? "EISDIR" : c.cause), std::string::npos) << error;
        EXPECT_EQ(info.missing, c.missing);
    }
    // Nothing was made where a dangling link points.
    EXPECT_FALSE(fs::exists("gone.bmp"));
    EXPECT_TRUE(fs::is_fifo("pipe.bmp"));
}

TEST_P(RegularFileOpen, OpensARegularFileOrALinkToOneForBlockingStreamsWithItsFacts) {
    for (const char* name : {"picture.bmp", "picture-link.bmp"}) {
        SCOPED_TRACE(name);
        platform::RegularFileInfo info;
        std::string error;
        platform::FilePtr file = platform::OpenRegularFile(name, &info, error, GetParam());
        ASSERT_NE(file, nullptr) << error;
        EXPECT_TRUE(error.empty());
        // The stream must be left in blocking mode, since stdio reads and writes treat EAGAIN as
        // an error.
        EXPECT_EQ(::fcntl(::fileno(file.get()), F_GETFL) & O_NONBLOCK, 0);
        EXPECT_EQ(::fcntl(::fileno(file.get()), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
        struct stat st {};
        // Taken from the real file for both names, so the link must report its target's device and
        // inode.
        ASSERT_EQ(::stat("picture.bmp", &st), 0);
        EXPECT_EQ(info.device, static_cast<uint64_t>(st.st_dev));
        EXPECT_EQ(info.inode, static_cast<uint64_t>(st.st_ino));
        // The five bytes of BM123 are all still there, so neither write mode may truncate on
        // opening.
        EXPECT_EQ(info.size, 5u);
        // Whole seconds scaled to nanoseconds plus the remainder: 2 s and 5 ns give 2000000005.
        EXPECT_EQ(info.modifiedNanoseconds, st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec);
        EXPECT_FALSE(info.missing);
        char head[2] = {};
        EXPECT_EQ(std::fread(head, 1, 2, file.get()), 2u);
        EXPECT_EQ(std::string(head, 2), "BM");
    }
}

INSTANTIATE_TEST_SUITE_P(EveryAccess, RegularFileOpen,
                         ::testing::Values(FileAccess::Read, FileAccess::ReadWrite, FileAccess::Append));

TEST(RegularFileWrite, AppendWritesAtTheEndAndReadWriteCreatesAMissingFile) {
    testing_support::ScratchDir dir;
    std::ofstream("list", std::ios::binary) << "ab";
    std::string error;
    {
        // Passing nullptr for the info is allowed. The block destroys the handle before the bytes
        // are read back, because fputs may leave them in the stream's buffer.
        platform::FilePtr file = platform::OpenRegularFile("list", nullptr, error, FileAccess::Append);
        ASSERT_NE(file, nullptr) << error;
        std::fputs("cd", file.get());
    }
    {
        platform::FilePtr file = platform::OpenRegularFile("fresh", nullptr, error, FileAccess::ReadWrite);
        ASSERT_NE(file, nullptr) << error;
        std::fputs("xy", file.get());
    }
    EXPECT_EQ(testing_support::ReadBytes("list"), (std::vector<uint8_t>{'a', 'b', 'c', 'd'}));
    EXPECT_EQ(testing_support::ReadBytes("fresh"), (std::vector<uint8_t>{'x', 'y'}));
}

TEST(RegularFileWrite, ReplacingAFifoOrSocketIsRefusedWithoutBlocking) {
    testing_support::ScratchDir dir;
    ::mkfifo("pipe", 0600);
    BoundSocket socket("socket");
    ASSERT_TRUE(socket.bound());
    const uint8_t bytes[] = {1, 2, 3};
    for (const char* name : {"pipe", "socket"}) {
        SCOPED_TRACE(name);
        std::string error;
        // On Linux a write-only, non-blocking open of a FIFO without a reader fails with ENXIO, as
        // does opening a socket, so both names share one expected cause.
        EXPECT_FALSE(platform::ReplaceFileContents(name, "temp", bytes, sizeof bytes, error));
        EXPECT_NE(error.find("ENXIO"), std::string::npos) << error;
        EXPECT_NE(error.find(name), std::string::npos) << error;
        EXPECT_FALSE(fs::exists("temp"));
    }
    EXPECT_TRUE(fs::is_fifo("pipe"));
    EXPECT_TRUE(fs::is_socket("socket"));
}

}  // namespace
