// The path list file read and rewritten byte for byte, and the view of it.
#include "files/path_list.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/picture_file.h"
#include "files/score_file.h"
#include "support/scratch_dir.h"
#include "support/unprivileged.h"

namespace {

using files::PathListView;
using testing_support::PathRecord;
using testing_support::ReadString;
using testing_support::ScratchDir;
using testing_support::WriteBytes;
using testing_support::WritePathList;

std::string Name(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "pic%03d.jpg", i);
    return name;
}

// A list of count entries whose pictures all exist; gives their paths.
std::vector<std::string> RegisterPictures(const ScratchDir& dir, int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) paths.push_back(dir.Touch(Name(i)));
    WritePathList(paths);
    return paths;
}

uint32_t Reload(PathListView& view) {
    std::string selection;
    files::ReloadPathList(view, selection);
    return view.PathCount;
}

TEST(PathList, AbsentListIsEmptyAndReportsFailureAnEmptyFileOnlyEmpty) {
    ScratchDir dir;
    PathListView view;
    view.Cursor = 7;
    std::string selection = "stale";
    EXPECT_FALSE(files::ReloadPathList(view, selection));
    EXPECT_EQ(view.PathCount, 0u);
    EXPECT_EQ(view.Cursor, 0);
    EXPECT_TRUE(selection.empty());

    WriteBytes("file/PathList.ini", "");
    view.Cursor = 7;
    EXPECT_TRUE(files::ReloadPathList(view, selection));
    EXPECT_EQ(view.PathCount, 0u);
    EXPECT_EQ(view.Cursor, 0);
    for (const std::string& name : view.NameCache) EXPECT_TRUE(name.empty());
}

TEST(PathList, OnlyCompleteRecordsCount) {
    ScratchDir dir;
    const auto paths = RegisterPictures(dir, 3);
    WriteBytes("file/PathList.ini", ReadString("file/PathList.ini") + std::string(100, 'x'));
    PathListView view;
    EXPECT_EQ(Reload(view), 3u);
    EXPECT_EQ(view.NameCache[2], Name(2));
    EXPECT_TRUE(view.NameCache[3].empty());
}

TEST(PathList, ReloadKeepsTheOldCursorAsAbsoluteIndexOrFallsBackToEntryZero) {
    ScratchDir dir;
    const auto paths = RegisterPictures(dir, 5);
    PathListView view;
    view.Cursor = 3;
    std::string selection;
    ASSERT_TRUE(files::ReloadPathList(view, selection));
    EXPECT_EQ(files::SelectedPathIndex(view), 3u);
    EXPECT_EQ(selection, paths[3]);

    view.Cursor = 200;
    files::ReloadPathList(view, selection);
    EXPECT_EQ(view.Cursor, 0);
    EXPECT_EQ(selection, paths[0]);
}

TEST(PathList, ExactlyTwoHundredFiftySixEntriesFillTheWindowAndStepsWrap) {
    ScratchDir dir;
    RegisterPictures(dir, 256);
    PathListView view;
    ASSERT_EQ(Reload(view), 256u);
    EXPECT_EQ(view.WindowBase, 0u);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(view.NameCache[i], Name(i)) << "slot " << i;

    files::StepSelection(view, -1);
    EXPECT_EQ(view.Cursor, 255);
    EXPECT_EQ(view.WindowBase, 0u);
    files::StepSelection(view, +1);
    EXPECT_EQ(view.Cursor, 0);
}

TEST(PathList, ThreeHundredEntriesCentreTheWindowOnTheSelection) {
    ScratchDir dir;
    RegisterPictures(dir, 300);
    PathListView view;
    view.Cursor = 20;
    std::string selection;
    ASSERT_TRUE(files::ReloadPathList(view, selection));
    EXPECT_EQ(view.PathCount, 300u);
    EXPECT_EQ(view.WindowBase, 192u);
    EXPECT_EQ(view.Cursor, 128);
    EXPECT_EQ(files::SelectedPathIndex(view), 20u);
    EXPECT_EQ(view.NameCache[128], Name(20));
    EXPECT_EQ(view.NameCache[108], Name(0));
    EXPECT_EQ(view.NameCache[107], Name(299));
    EXPECT_EQ(view.NameCache[0], Name(192));
    EXPECT_EQ(view.NameCache[255], Name(147));
    EXPECT_EQ(selection, (dir.path() / "pics" / Name(20)).string());
}

TEST(PathList, StepsNearTheWindowEdgeReCentreOnlyInLongLists) {
    ScratchDir dir;
    RegisterPictures(dir, 300);
    PathListView view;
    Reload(view);  // entry 0 in slot 128
    view.Cursor = 31;
    const uint32_t before = files::SelectedPathIndex(view);
    files::StepSelection(view, -1);
    EXPECT_EQ(view.Cursor, 127) << "re-centred on the selection, then one up";
    EXPECT_EQ(files::SelectedPathIndex(view), before - 1);
    EXPECT_EQ(view.NameCache[128], Name(static_cast<int>(before)));

    view.Cursor = 225;
    const uint32_t low = files::SelectedPathIndex(view);
    files::StepSelection(view, +1);
    EXPECT_EQ(view.Cursor, 129);
    EXPECT_EQ(files::SelectedPathIndex(view), (low + 1) % 300);
}

TEST(PathList, JumpSelectionInLongListsMovesTheWindowOnlyForAnotherPage) {
    ScratchDir dir;
    RegisterPictures(dir, 600);
    PathListView view;
    Reload(view);
    ASSERT_EQ(view.WindowBase, 600u - 128u);
    files::JumpSelection(view, 299);
    EXPECT_EQ(files::SelectedPathIndex(view), 299u);
    EXPECT_EQ(view.Cursor, 128);
    EXPECT_EQ(view.NameCache[128], Name(299));
    // The window now starts at 171, not on a page boundary: a jump to any
    // other entry moves it again and still selects the entry.
    files::JumpSelection(view, 256);
    EXPECT_EQ(files::SelectedPathIndex(view), 256u);
    EXPECT_EQ(view.NameCache[view.Cursor], Name(256));
}

TEST(PathList, WrapCursorTable) {
    struct Case {
        uint32_t count;
        uint8_t cursor, expected;
    } cases[] = {
        {10, 255, 9},  // a single step up from entry 0 lands on the last entry
        {10, 12, 0},   // several notches past the end land on entry 0
        {10, 9, 9},    {10, 250, 0}, {255, 255, 254},
        {0, 255, 0},   // an empty list has no other entry to land on
    };
    for (const Case& c : cases) {
        PathListView view;
        view.PathCount = c.count;
        view.Cursor = c.cursor;
        files::WrapCursor(view);
        EXPECT_EQ(view.Cursor, c.expected) << c.count << " entries, cursor " << int(c.cursor);
    }
}

TEST(PathList, MissingPictureKeepsItsBlankRowAndItsPlace) {
    ScratchDir dir;
    const auto paths = RegisterPictures(dir, 3);
    std::filesystem::remove(paths[1]);
    PathListView view;
    EXPECT_EQ(Reload(view), 3u);
    EXPECT_EQ(view.NameCache[0], Name(0));
    EXPECT_TRUE(view.NameCache[1].empty());
    EXPECT_EQ(view.NameCache[2], Name(2));
    std::string out;
    EXPECT_FALSE(files::ReadPathEntry(1, out));
    EXPECT_EQ(out, paths[1]) << "the stored path is handed back even when the file is gone";
    EXPECT_FALSE(files::ReadPathEntry(3, out));
    EXPECT_TRUE(out.empty());
}

// Every place that names a registered picture asks the same question; a
// symbolic link counts by what it points to.
TEST(RegisteredPicture, ALinkCountsByWhatItPointsTo) {
    ScratchDir dir;
    const std::string real = dir.Touch("real.jpg");
    const std::filesystem::path pics = std::filesystem::path(real).parent_path();
    const std::string linked = (pics / "linked.jpg").string(), dangling = (pics / "dangling.jpg").string();
    std::filesystem::create_symlink(real, linked);
    std::filesystem::create_symlink(pics / "nowhere.jpg", dangling);
    // What is not a regular file is no picture, however it is named.
    const std::string pipe = (pics / "pipe.jpg").string(), zero = (pics / "zero.jpg").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", zero);
    const struct {
        std::string path, name;
    } cases[] = {{real, "real.jpg"}, {linked, "linked.jpg"}, {dangling, ""}, {(pics / "nowhere.jpg").string(), ""},
                 {"", ""},         {pipe, ""},               {zero, ""},     {pics.string(), ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(files::RegisteredPictureExists(c.path), !c.name.empty()) << c.path;
        EXPECT_EQ(files::RegisteredPictureName(c.path), c.name) << c.path;
        EXPECT_EQ(files::ScoreNameOf(c.path), c.name) << c.path;
    }

    WritePathList({real, dangling, linked});
    PathListView view;
    EXPECT_EQ(Reload(view), 3u);
    EXPECT_EQ(view.NameCache[0], "real.jpg");
    EXPECT_TRUE(view.NameCache[1].empty()) << "a dangling link shows no name";
    EXPECT_EQ(view.NameCache[2], "linked.jpg");
    std::string out;
    EXPECT_FALSE(files::ReadPathEntry(1, out));
}

TEST(PathList, DamagedRecordsReadSafely) {
    ScratchDir dir;
    const std::string good = dir.Touch("good.jpg");
    // A record of 260 bytes without a zero byte, one of zeros, and a good one
    // after bytes that carry no meaning behind its zero byte.
    std::string junk = PathRecord(good);
    for (size_t i = good.size() + 1; i < junk.size(); ++i) junk[i] = 'z';
    WriteBytes("file/PathList.ini", std::string(260, 'A') + std::string(260, '\0') + junk);
    PathListView view;
    EXPECT_EQ(Reload(view), 3u);
    EXPECT_TRUE(view.NameCache[0].empty());
    EXPECT_TRUE(view.NameCache[1].empty());
    EXPECT_EQ(view.NameCache[2], "good.jpg");
    std::string out;
    files::ReadPathEntry(0, out);
    EXPECT_EQ(out, std::string(259, 'A')) << "cut at the longest stored path";
}

TEST(PathList, AFolderOrAFifoInPlaceOfTheListIsNoList) {
    ScratchDir dir;
    shared::Trace trace{.lines = {}, .echo = false};
    std::filesystem::create_directory("file/PathList.ini");
    PathListView view;
    std::string selection;
    EXPECT_FALSE(files::ReloadPathList(view, selection));
    EXPECT_FALSE(files::DeletePathEntry(view, 0, trace));
    EXPECT_TRUE(std::filesystem::is_directory("file/PathList.ini"));
    std::filesystem::remove("file/PathList.ini");

    ASSERT_EQ(::mkfifo("file/PathList.ini", 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(files::ReloadPathList(view, selection));
    EXPECT_FALSE(files::ReadPathEntry(0, selection));
    EXPECT_FALSE(files::AppendPathEntry("/x.jpg"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "no reader waits for a writer";
}

TEST(PathList, DeletingTheOnlyEntryLeavesAnEmptyFile) {
    ScratchDir dir;
    shared::Trace trace{.lines = {}, .echo = false};
    RegisterPictures(dir, 1);
    PathListView view;
    Reload(view);
    ASSERT_TRUE(files::DeletePathEntry(view, 0, trace));
    EXPECT_EQ(view.PathCount, 0u);
    EXPECT_TRUE(std::filesystem::exists("file/PathList.ini"));
    EXPECT_EQ(std::filesystem::file_size("file/PathList.ini"), 0u);
    EXPECT_FALSE(std::filesystem::exists("file/temp.ini"));
}

TEST(PathList, DeletingKeepsTheOtherRecordsByteForByteAndDropsAStrayTail) {
    ScratchDir dir;
    shared::Trace trace{.lines = {}, .echo = false};
    std::string a = PathRecord("/a.jpg"), b = PathRecord("/b.jpg"), c = PathRecord("/c.jpg");
    b[200] = 'q';  // bytes after the zero byte are copied as they stand
    WriteBytes("file/PathList.ini", a + b + c + "tail");
    PathListView view;
    Reload(view);
    ASSERT_TRUE(files::DeletePathEntry(view, 0, trace));
    EXPECT_EQ(view.PathCount, 2u);
    EXPECT_EQ(ReadString("file/PathList.ini"), b + c);
}

TEST(PathList, AReloadAfterDeletingTheSelectedLastEntrySelectsEntryZero) {
    ScratchDir dir;
    shared::Trace trace{.lines = {}, .echo = false};
    const auto paths = RegisterPictures(dir, 4);
    PathListView view;
    view.Cursor = 3;
    Reload(view);
    ASSERT_TRUE(files::DeletePathEntry(view, files::SelectedPathIndex(view), trace));
    std::string selection;
    files::ReloadPathList(view, selection);
    EXPECT_EQ(view.PathCount, 3u);
    EXPECT_EQ(view.Cursor, 0);
    EXPECT_EQ(selection, paths[0]);
}

TEST(PathList, ACopyThatCannotBeWrittenLeavesTheListUntouched) {
    ScratchDir dir;
    shared::Trace trace{.lines = {}, .echo = false};
    RegisterPictures(dir, 3);
    const std::string before = ReadString("file/PathList.ini");
    std::filesystem::create_directory("file/temp.ini");
    PathListView view;
    Reload(view);
    EXPECT_FALSE(files::DeletePathEntry(view, 1, trace));
    EXPECT_EQ(trace.lines, std::vector<std::string>{"DeletePathEntry: パスを削除できません: create file/temp.ini: File "
                                                    "exists (EEXIST)"});
    EXPECT_EQ(view.PathCount, 3u);
    EXPECT_EQ(ReadString("file/PathList.ini"), before);
}

// A deletion killed at any moment (here: at many moments spread over the
// copy of a long list, in a child process) leaves the list whole on disk:
// either every old record or exactly the list without the entry.
TEST(PathList, DeletionKilledAtAnyMomentLeavesAWholeList) {
    ScratchDir dir;
    shared::Trace trace{.lines = {}, .echo = false};
    std::string before;
    for (int i = 0; i < 4000; ++i) before += PathRecord("/pictures/" + Name(i));
    const std::string after = before.substr(260);
    // Runs one deletion in a child, killed after the given time (never when
    // negative); gives how long the child lived.
    auto deleteInChild = [&](std::chrono::microseconds killAfter) {
        WriteBytes("file/PathList.ini", before);
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            PathListView view;
            view.PathCount = 4000;
            files::DeletePathEntry(view, 0, trace);
            ::_exit(0);
        }
        if (killAfter.count() >= 0) {
            ::usleep(static_cast<useconds_t>(killAfter.count()));
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    };
    const auto whole = deleteInChild(std::chrono::microseconds(-1));
    ASSERT_EQ(ReadString("file/PathList.ini"), after);
    // Kill moments spread over the whole deletion and a little past it; a
    // busy machine stretches the timing, so more rounds run until both a
    // copy cut off halfway (its temp.ini left behind) and a completed
    // deletion have been seen.
    int cutOff = 0, completed = 0;
    for (int round = 0; round < 240 && (round < 24 || cutOff == 0 || completed == 0); ++round) {
        std::filesystem::remove("file/temp.ini");
        deleteInChild(whole * (round * 7 % 24) / 20);
        const std::string now = ReadString("file/PathList.ini");
        if (now == before) {
            if (std::filesystem::exists("file/temp.ini")) ++cutOff;
        } else {
            ASSERT_EQ(now.size(), after.size()) << "round " << round;
            ASSERT_TRUE(now == after) << "round " << round;
            ++completed;
        }
    }
    EXPECT_GT(cutOff, 0) << "some deletions were cut off during the copy";
    EXPECT_GT(completed, 0) << "some deletions completed";
}

TEST(PathList, AppendStartsOnARecordBoundary) {
    ScratchDir dir;
    EXPECT_TRUE(files::AppendPathEntry("/one.jpg"));
    WriteBytes("file/PathList.ini", ReadString("file/PathList.ini") + "stray");
    EXPECT_TRUE(files::AppendPathEntry("/two.jpg"));
    EXPECT_EQ(ReadString("file/PathList.ini"), PathRecord("/one.jpg") + PathRecord("/two.jpg"));
    EXPECT_FALSE(files::AppendPathEntry(std::string(260, 'p')));
}

TEST(PathList, ResetLeavesAnEmptyList) {
    ScratchDir dir;
    shared::Trace trace{.lines = {}, .echo = false};
    RegisterPictures(dir, 3);
    PathListView view;
    view.Cursor = 2;
    Reload(view);
    files::ResetPathList(view, trace);
    EXPECT_TRUE(std::filesystem::is_regular_file("file/PathList.ini"));
    EXPECT_EQ(std::filesystem::file_size("file/PathList.ini"), 0u);
    EXPECT_FALSE(std::filesystem::exists("file/temp.ini"));
    EXPECT_EQ(view.PathCount, 0u);
    EXPECT_EQ(view.Cursor, 0);
    EXPECT_EQ(view.WindowBase, 0u);
}

// A list the player made read-only stays as it is, bytes and mode, through
// a deletion and a clear-all, each of which says why it did nothing. Run
// where the mode binds (as user 65534 under root), in a folder that user
// may write, so that only the list's own mode stands in the way.
TEST(PathList, DeletionAndClearAllLeaveAReadOnlyListAsItIs) {
    ScratchDir dir;
    RegisterPictures(dir, 3);
    const std::string before = ReadString("file/PathList.ini");
    namespace fs = std::filesystem;
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions("file", fs::perms::all);
    fs::permissions("file/PathList.ini", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const testing_support::ChildReport child = testing_support::RunUnprivileged([](int out) {
        shared::Trace trace{.lines = {}, .echo = false};
        PathListView view;
        std::string selection;
        files::ReloadPathList(view, selection);
        const bool deleted = files::DeletePathEntry(view, 0, trace);
        files::ResetPathList(view, trace);
        testing_support::ReportLines(out, trace.lines);
        return deleted ? 1 : 0;
    });
    ASSERT_EQ(child.exitCode, 0) << "the deletion reported a change\n" << child.output;
    EXPECT_EQ(ReadString("file/PathList.ini"), before);
    EXPECT_EQ(fs::status("file/PathList.ini").permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(fs::exists("file/temp.ini"));
    // One line each, naming the list and the cause.
    EXPECT_NE(child.output.find("DeletePathEntry: "), std::string::npos) << child.output;
    EXPECT_NE(child.output.find("ResetPathList: "), std::string::npos) << child.output;
    size_t named = 0;
    for (size_t at = 0; (at = child.output.find("file/PathList.ini: Permission denied (EACCES)", at)) != std::string::npos; ++at)
        ++named;
    EXPECT_EQ(named, 2u) << child.output;
}

}  // namespace
