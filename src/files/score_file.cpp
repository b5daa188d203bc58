/*
 * Keeps the best clear of each board size in a fixed-layout byte file and serves one page of it
 * from memory. GameClearTimeTextOut reads the file, compares the stored word, changes one record
 * in the byte vector and replaces the file. For display, InitScoreStore makes the buffers,
 * LoadScorePage fills them and the line getters read them. Storing a clear leaves those buffers
 * alone, so it shows only after the next LoadScorePage.
 */
#include "files/score_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "files/picture_file.h"
#include "platform/file_ops.h"
#include "shared/utf8.h"

namespace files {

namespace {

// These bounds give 14 sizes each way, matching the 14 pages of 14 lines; ScoreRecordIndex relies
// on that, so they cannot change alone.
constexpr int kMinPieces = 3;
constexpr int kMaxPieces = 16;
// One byte of the field stays free for the terminating zero, so a name keeps at most 127 bytes.
constexpr size_t kNameLimit = kScoreNameField - 1;

bool ValidPieces(int n) { return n >= kMinPieces && n <= kMaxPieces; }

void ClearPage(ScoreStore& store) {
    if (store.ScorePageTimes) store.ScorePageTimes->fill(0);
    if (store.ScorePageNames) {
        for (ScoreName& name : *store.ScorePageNames) name.fill(0);
    }
}

// A name field as it is kept in memory: up to its zero byte, or cut at a
// character boundary when a damaged file has none; the rest zero.
void CopyNameField(const uint8_t* field, size_t available, ScoreName& out) {
    out.fill(0);
    const size_t span = std::min(available, kScoreNameField);
    const auto* text = reinterpret_cast<const char*>(field);
    const size_t length = static_cast<size_t>(std::find(text, text + span, '\0') - text);
    const size_t kept = shared::Utf8CutLength(std::string_view(text, length), kNameLimit);
    std::memcpy(out.data(), text, kept);
}

}  // namespace

size_t ScoreRecordIndex(int across, int down) {
    // 4 across and 5 down give 14 * 1 + 2 = 16; 16 by 16 gives 195, the last record. The range is
    // not checked here, so callers must do it first, as GameClearTimeTextOut does.
    return static_cast<size_t>(14 * (across - kMinPieces) + (down - kMinPieces));
}

int ScoreSecondsValue(uint16_t word) {
    // Bits 12 to 15 are masked off, so 0x1123 gives 123.
    return 100 * ((word >> 8) & 0xF) + 10 * ((word >> 4) & 0xF) + (word & 0xF);
}

bool ClearBeatsRecord(uint16_t stored, uint16_t clock) {
    // An equal time also wins, so the newer picture's name replaces the old one.
    return stored == 0 || ScoreSeconds(stored) >= ScoreSeconds(clock);
}

std::string ScoreNameOf(const std::string& picturePath) {
    return std::string(shared::Utf8Cut(RegisteredPictureName(picturePath), kNameLimit));
}

void StoreClearBytes(std::vector<uint8_t>& file, size_t index, uint16_t clock, std::string_view name) {
    file.resize(kScoreFileSize, 0);
    if (index >= kScoreRecordCount) return;
    uint8_t* record = file.data() + index * kScoreRecordSize;
    record[0] = static_cast<uint8_t>(clock & 0xFF);
    record[1] = static_cast<uint8_t>(clock >> 8);
    uint8_t* field = record + 2;
    // Zeroing the whole field keeps the tail of a longer old name from showing behind a shorter
    // new one, and supplies the terminator.
    std::memset(field, 0, kScoreNameField);
    const std::string_view kept = shared::Utf8Cut(name, kNameLimit);
    std::memcpy(field, kept.data(), kept.size());
}

uint16_t StoredTimeBytes(const std::vector<uint8_t>& file, size_t index) {
    const size_t at = index * kScoreRecordSize;
    // A word cut in half by the end of the bytes also counts as no record.
    if (index >= kScoreRecordCount || at + 2 > file.size()) return 0;
    return static_cast<uint16_t>(file[at] | file[at + 1] << 8);
}

void ReadScorePageBytes(const uint8_t* data, size_t size, int page, ScoreStore& store) {
    ClearPage(store);
    if (!store.ScorePageTimes || !store.ScorePageNames) return;
    if (page < 0 || static_cast<size_t>(page) >= kScorePages) return;
    for (size_t i = 0; i < kScorePageLines; ++i) {
        const size_t at = static_cast<size_t>(page) * kScorePageSize + i * kScoreRecordSize;
        if (at + 2 > size) break;
        (*store.ScorePageTimes)[i] = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
        CopyNameField(data + at + 2, size - (at + 2), (*store.ScorePageNames)[i]);
    }
}

bool GameClearTimeTextOut(ScoreStore& store, int across, int down, uint16_t clock, const std::string& picturePath,
                          shared::Trace& trace) {
    // Cleared before any return, so a refused or slower clear cannot show the flag of an earlier
    // one.
    store.NewRecordFlag = 0;
    if (!ValidPieces(across) || !ValidPieces(down)) {
        shared::DiagnosticTrace(trace, "GameClearTimeTextOut: no record for a board of " + std::to_string(across) +
                                           " by " + std::to_string(down));
        return false;
    }
    std::vector<uint8_t> file;
    std::string error;
    // A file that is there but cannot be read (no permission, a folder or a
    // FIFO in its place) is left alone: writing a fresh one over it would
    // lose every stored record.
    const platform::ReadOutcome read = platform::ReadRegularFile(kScoreFilePath, kScoreFileSize, file, error);
    if (read == platform::ReadOutcome::Refused) {
        shared::DiagnosticTrace(trace, "ファイルオープンに失敗しました。");
        shared::DiagnosticTrace(trace, error);
        return false;
    }
    const size_t index = ScoreRecordIndex(across, down);
    const bool fresh = read == platform::ReadOutcome::Missing;
    // A slower clear is still a success: true comes back with nothing written and NewRecordFlag at
    // 0.
    if (!fresh && !ClearBeatsRecord(StoredTimeBytes(file, index), clock)) return true;

    StoreClearBytes(file, index, clock, ScoreNameOf(picturePath));
    if (!platform::ReplaceFileContents(kScoreFilePath, kScoreTempPath, file.data(), file.size(), error)) {
        // Without the folder (or the right to create in it) there is no file
        // to open; any other step is a write that did not happen.
        shared::DiagnosticTrace(trace, "ファイルオープンに失敗しました。");
        shared::DiagnosticTrace(trace, error);
        return false;
    }
    store.NewRecordFlag = 1;
    return true;
}

bool InitScoreStore(ScoreStore& store) {
    store.ScorePageTimes.reset(new (std::nothrow) std::array<uint16_t, kScorePageLines>{});
    store.ScorePageNames.reset(new (std::nothrow) std::array<ScoreName, kScorePageLines>{});
    if (!store.ScorePageTimes || !store.ScorePageNames) {
        // One of the two allocations may have succeeded; it is released too.
        FreeScoreStore(store);
        return false;
    }
    ClearPage(store);
    store.ScorePage = 0;
    // The result is not checked: without a readable file the page stays empty and the store is
    // still usable.
    LoadScorePage(store, 0);
    return true;
}

bool LoadScorePage(ScoreStore& store, int page) {
    // Emptied before anything can fail, so a failed load does not leave the previous page's lines.
    // ScorePage is left for the caller to set.
    ClearPage(store);
    if (!store.ScorePageTimes || !store.ScorePageNames) return false;
    if (page < 0 || static_cast<size_t>(page) >= kScorePages) return false;
    std::vector<uint8_t> file;
    std::string error;
    if (platform::ReadRegularFile(kScoreFilePath, kScoreFileSize, file, error) != platform::ReadOutcome::Read) {
        return false;
    }
    ReadScorePageBytes(file.data(), file.size(), page, store);
    return true;
}

void FreeScoreStore(ScoreStore& store) {
    store.ScorePageTimes.reset();
    store.ScorePageNames.reset();
}

void DeleteScoreFile(ScoreStore& store, shared::Trace& trace) {
    if (std::remove(kScoreFilePath) != 0 && errno != ENOENT)
        shared::DiagnosticTrace(trace, std::string("DeleteScoreFile: ") + kScoreFilePath + ": " + std::strerror(errno));
    // Reading again, rather than just clearing, keeps the records visible when the removal failed.
    LoadScorePage(store, store.ScorePage);
}

uint16_t ScorePageTime(const ScoreStore& store, int line) {
    if (!store.ScorePageTimes || line < 0 || static_cast<size_t>(line) >= kScorePageLines) return 0;
    return (*store.ScorePageTimes)[static_cast<size_t>(line)];
}

std::string_view ScorePageName(const ScoreStore& store, int line) {
    if (!store.ScorePageNames || line < 0 || static_cast<size_t>(line) >= kScorePageLines) return {};
    const ScoreName& name = (*store.ScorePageNames)[static_cast<size_t>(line)];
    // The view points into the page buffer, so it must not be kept past the next load or
    // FreeScoreStore.
    return std::string_view(name.data(), static_cast<size_t>(std::find(name.begin(), name.end(), '\0') - name.begin()));
}

}  // namespace files
