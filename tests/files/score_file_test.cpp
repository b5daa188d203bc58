#include "files/score_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/headless_game.h"
#include "support/scratch_dir.h"
#include "support/unprivileged.h"

namespace {

using files::kScoreFileSize;
using files::ScoreStore;
using testing_support::ReadBytes;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

constexpr const char* kScore = "file/score.ini";

struct ScoreFile : ::testing::Test {
    void SetUp() override {
        trace.echo = false;
        ASSERT_TRUE(files::InitScoreStore(store));
        WriteBytes("pic.bmp", {0x42, 0x4D});
    }
    bool Clear(int across, int down, uint16_t clock, const std::string& picture = "pic.bmp") {
        return files::GameClearTimeTextOut(store, across, down, clock, picture, trace);
    }
    static uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
        return static_cast<uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
    }
    static std::string NameAt(const std::vector<uint8_t>& bytes, size_t at) {
        return std::string(reinterpret_cast<const char*>(bytes.data() + at + 2));
    }

    ScratchDir dir;
    ScoreStore store;
    shared::Trace trace;
};

TEST_F(ScoreFile, FirstClearCreatesTheWholeFileWithTheRecord) {
    ASSERT_TRUE(Clear(3, 3, 0x42));
    const std::vector<uint8_t> bytes = ReadBytes(kScore);
    ASSERT_EQ(bytes.size(), kScoreFileSize);
    EXPECT_EQ(bytes[0], 0x42);
    EXPECT_EQ(bytes[1], 0x00);
    EXPECT_EQ(NameAt(bytes, 0), "pic.bmp");
    EXPECT_EQ(store.NewRecordFlag, 1);
    // Every other byte of the fresh file is zero: the rest of the name
    // field and all other records.
    for (size_t i = 2 + 7; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
    EXPECT_FALSE(std::filesystem::exists("file/score.tmp"));
}

TEST_F(ScoreFile, BoardSizeChoosesTheRecordAndThePageLine) {
    struct Case {
        int across, down;
        size_t offset;
        int page, line;
    };
    for (const Case c : {Case{16, 16, 25350, 13, 13}, Case{4, 10, 2730, 1, 7}, Case{3, 16, 1690, 0, 13},
                         Case{16, 3, 23660, 13, 0}}) {
        std::filesystem::remove(kScore);
        ASSERT_TRUE(Clear(c.across, c.down, 0x123));
        const std::vector<uint8_t> bytes = ReadBytes(kScore);
        ASSERT_EQ(bytes.size(), kScoreFileSize);
        EXPECT_EQ(WordAt(bytes, c.offset), 0x123) << c.across << " by " << c.down;
        EXPECT_EQ(NameAt(bytes, c.offset), "pic.bmp");
        ASSERT_TRUE(files::LoadScorePage(store, c.page));
        for (int line = 0; line < 14; ++line) {
            EXPECT_EQ(files::ScorePageTime(store, line), line == c.line ? 0x123 : 0) << "line " << line;
            EXPECT_EQ(files::ScorePageName(store, line), line == c.line ? "pic.bmp" : "");
        }
    }
}

// Stored word, clear word: whether the clear replaces the record. The change
// flags of the clock word (bits 12 to 14) never decide; the word is stored
// as the clock left it.
TEST_F(ScoreFile, OnlyTheSecondsDecideAndTheWordIsStoredAsItStands) {
    struct Case {
        uint16_t stored, clock;
        bool replaced;
    };
    for (const Case c : {Case{0x0042, 0x0050, false},  // slower
                         Case{0x0042, 0x0042, true},   // equal: the new name
                         Case{0x0042, 0x0041, true},   // faster
                         Case{0x1042, 0x0050, false},  // a flagged record is not beaten by a slower clear
                         Case{0x7099, 0x0100, false},  // all three flags
                         Case{0x0042, 0x1030, true},   // a faster clear ending on a flagged frame
                         Case{0x0100, 0x3099, true},   // 99 beats 100 in BCD order
                         Case{0x0999, 0x0999, true}}) {
        std::filesystem::remove(kScore);
        ASSERT_TRUE(Clear(3, 3, c.stored, "pic.bmp"));
        WriteBytes("other.jpg", {1});
        ASSERT_TRUE(Clear(3, 3, c.clock, "other.jpg"));
        const std::vector<uint8_t> bytes = ReadBytes(kScore);
        const auto label = ::testing::Message() << std::hex << "stored 0x" << c.stored << " clock 0x" << c.clock;
        EXPECT_EQ(WordAt(bytes, 0), c.replaced ? c.clock : c.stored) << label;
        EXPECT_EQ(NameAt(bytes, 0), c.replaced ? "other.jpg" : "pic.bmp") << label;
        EXPECT_EQ(store.NewRecordFlag, c.replaced ? 1 : 0) << label;
    }
}

TEST_F(ScoreFile, NamesAreCutAtCharacterBoundaries) {
    const std::string latin(200, 'a');
    std::string kana;
    for (int i = 0; i < 50; ++i) kana += "あ";  // 150 bytes, 3 per character
    for (const std::string& name : {latin, std::string("日本語 の.jpg")}) {
        WriteBytes(name, {1});
        std::filesystem::remove(kScore);
        ASSERT_TRUE(Clear(5, 5, 0x10, name));
        const std::string stored = NameAt(ReadBytes(kScore), files::ScoreRecordIndex(5, 5) * 130);
        EXPECT_EQ(stored, name.substr(0, 127));
    }
    // 127 bytes would end inside the 43rd character; 126 bytes hold 42.
    std::filesystem::create_directory("long");
    std::string path = "long/" + kana.substr(0, 243);  // keeps under the 255-byte name limit
    WriteBytes(path, {1});
    ASSERT_TRUE(Clear(5, 5, 0x10, path));
    const std::string stored = NameAt(ReadBytes(kScore), files::ScoreRecordIndex(5, 5) * 130);
    EXPECT_EQ(stored.size(), 126u);
    EXPECT_EQ(stored, kana.substr(0, 126));
}

TEST_F(ScoreFile, AMissingPictureIsRecordedWithoutAName) {
    ASSERT_TRUE(Clear(3, 4, 0x77, "gone/removed.bmp"));
    const std::vector<uint8_t> bytes = ReadBytes(kScore);
    EXPECT_EQ(WordAt(bytes, 130), 0x77);
    EXPECT_EQ(NameAt(bytes, 130), "");
    EXPECT_EQ(store.NewRecordFlag, 1);
}

TEST_F(ScoreFile, WithoutTheFileFolderTheClearIsNotRecorded) {
    std::filesystem::remove("file");
    store.NewRecordFlag = 1;
    EXPECT_FALSE(Clear(3, 3, 0x42));
    EXPECT_EQ(store.NewRecordFlag, 0);
    EXPECT_TRUE(shared::TraceContains(trace, "ファイルオープンに失敗しました。"));
    EXPECT_FALSE(std::filesystem::exists("file"));
}

TEST_F(ScoreFile, AFailedWriteLeavesThePreviousFileWhole) {
    ASSERT_TRUE(Clear(3, 3, 0x42));
    ASSERT_TRUE(Clear(9, 9, 0x300));
    const std::vector<uint8_t> before = ReadBytes(kScore);
    // The copy cannot be made: something that is not a file holds its name.
    std::filesystem::create_directory("file/score.tmp");
    EXPECT_FALSE(Clear(3, 3, 0x10));
    EXPECT_EQ(store.NewRecordFlag, 0);
    EXPECT_EQ(ReadBytes(kScore), before);
    EXPECT_TRUE(shared::TraceContains(trace, "ファイルオープンに失敗しました。"));
    // A slower clear needs no write and still succeeds.
    EXPECT_TRUE(Clear(3, 3, 0x50));
}

TEST_F(ScoreFile, DamagedFilesReadSafely) {
    // Short: the first record and part of the second.
    std::vector<uint8_t> shortFile(200, 0);
    shortFile[0] = 0x55;
    shortFile[2] = 'x';
    shortFile[130] = 0x66;
    for (size_t i = 132; i < 200; ++i) shortFile[i] = 'y';  // name field cut off without its zero
    WriteBytes(kScore, shortFile);
    ASSERT_TRUE(files::LoadScorePage(store, 0));
    EXPECT_EQ(files::ScorePageTime(store, 0), 0x55);
    EXPECT_EQ(files::ScorePageName(store, 0), "x");
    EXPECT_EQ(files::ScorePageTime(store, 1), 0x66);
    EXPECT_EQ(files::ScorePageName(store, 1), std::string(68, 'y'));
    EXPECT_EQ(files::ScorePageTime(store, 2), 0);
    ASSERT_TRUE(files::LoadScorePage(store, 5));
    EXPECT_EQ(files::ScorePageTime(store, 0), 0);

    // A clear into a short file makes it whole and keeps what it held.
    ASSERT_TRUE(Clear(16, 16, 0x200));
    std::vector<uint8_t> bytes = ReadBytes(kScore);
    ASSERT_EQ(bytes.size(), kScoreFileSize);
    EXPECT_TRUE(std::equal(shortFile.begin(), shortFile.end(), bytes.begin()));
    EXPECT_EQ(WordAt(bytes, 25350), 0x200);

    // Every name field full, no zero byte, a stray tail: names end at 127
    // bytes, before a split character.
    std::vector<uint8_t> full(kScoreFileSize + 77, 'z');
    for (size_t r = 0; r < 196; ++r) {
        full[r * 130] = 0x12;
        full[r * 130 + 1] = 0x00;
    }
    const std::string kana = "\xE3\x81\x82";
    for (size_t i = 0; i < 3; ++i) full[130 + 2 + 126 + i - 1] = static_cast<uint8_t>(kana[i]);  // bytes 125-127
    WriteBytes(kScore, full);
    ASSERT_TRUE(files::LoadScorePage(store, 0));
    EXPECT_EQ(files::ScorePageName(store, 0), std::string(127, 'z'));
    EXPECT_EQ(files::ScorePageName(store, 1), std::string(125, 'z'));
    ASSERT_TRUE(files::LoadScorePage(store, 13));
    EXPECT_EQ(files::ScorePageTime(store, 13), 0x12);
    EXPECT_FALSE(files::LoadScorePage(store, 14));
    EXPECT_EQ(files::ScorePageTime(store, 0), 0);
}

TEST_F(ScoreFile, SomethingElseInTheFilesPlaceIsLeftAlone) {
    for (const bool fifo : {false, true}) {
        std::filesystem::remove_all(kScore);
        if (fifo) {
            ASSERT_EQ(mkfifo(kScore, 0644), 0);
        } else {
            std::filesystem::create_directory(kScore);
        }
        // Neither blocks on a FIFO without a writer nor replaces what is there.
        EXPECT_FALSE(files::LoadScorePage(store, 0));
        EXPECT_EQ(files::ScorePageTime(store, 0), 0);
        EXPECT_FALSE(Clear(3, 3, 0x42));
        EXPECT_EQ(store.NewRecordFlag, 0);
        EXPECT_EQ(std::filesystem::is_fifo(kScore), fifo);
        EXPECT_EQ(std::filesystem::is_directory(kScore), !fifo);
    }
    EXPECT_TRUE(shared::TraceContains(trace, "ファイルオープンに失敗しました。"));
}

// A folder that keeps its files (no write permission, binding as user
// 65534 under root) keeps the scores, and the clear says why.
TEST_F(ScoreFile, AClearThatCannotRemoveTheFileSaysWhy) {
    ASSERT_TRUE(Clear(3, 3, 0x42));
    namespace fs = std::filesystem;
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions("file", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const testing_support::ChildReport child = testing_support::RunUnprivileged([&](int out) {
        files::DeleteScoreFile(store, trace);
        testing_support::ReportLines(out, trace.lines);
        return 0;
    });
    EXPECT_EQ(child.exitCode, 0);
    EXPECT_EQ(child.output, "DeleteScoreFile: file/score.ini: Permission denied\n");
    EXPECT_EQ(ReadBytes(kScore).size(), kScoreFileSize);
}

TEST_F(ScoreFile, NoFileGivesAnEmptyPage) {
    ASSERT_TRUE(Clear(3, 3, 0x42));
    ASSERT_TRUE(files::LoadScorePage(store, 0));
    ASSERT_EQ(files::ScorePageTime(store, 0), 0x42);
    files::DeleteScoreFile(store, trace);
    EXPECT_FALSE(std::filesystem::exists(kScore));
    EXPECT_TRUE(trace.lines.empty());
    for (int line = 0; line < 14; ++line) {
        EXPECT_EQ(files::ScorePageTime(store, line), 0);
        EXPECT_EQ(files::ScorePageName(store, line), "");
    }
    EXPECT_FALSE(files::LoadScorePage(store, 0));
    // The next clear makes a fresh file.
    ASSERT_TRUE(Clear(3, 3, 0x99));
    EXPECT_EQ(ReadBytes(kScore).size(), kScoreFileSize);
}

TEST_F(ScoreFile, TheStoreReadsPageZeroAtStartAndIsReleased) {
    ASSERT_TRUE(Clear(3, 7, 0x64));
    ScoreStore fresh;
    fresh.ScorePage = 9;
    ASSERT_TRUE(files::InitScoreStore(fresh));
    EXPECT_EQ(fresh.ScorePage, 0);
    EXPECT_EQ(files::ScorePageTime(fresh, 4), 0x64);
    files::FreeScoreStore(fresh);
    EXPECT_FALSE(fresh.ScorePageTimes);
    EXPECT_EQ(files::ScorePageTime(fresh, 4), 0);
    EXPECT_FALSE(files::LoadScorePage(fresh, 0));
}

// The game reads the first page at start-up and lets it go at shutdown.
TEST(ScoreStartUp, FirstPageIsReadAtStartAndReleasedAtShutdown) {
    ScratchDir dir;
    std::vector<uint8_t> bytes(kScoreFileSize, 0);
    bytes[2 * 130] = 0x31;
    WriteBytes(kScore, bytes);
    testing_support::HeadlessGame g;
    ASSERT_TRUE(g.Start());
    EXPECT_EQ(files::ScorePageTime(g.game.files.score, 2), 0x31);
    app::ReleaseAllResources(g.game);
    EXPECT_FALSE(g.game.files.score.ScorePageTimes);
    EXPECT_FALSE(g.game.files.score.ScorePageNames);
}

}  // namespace
