#include "files/path_list.h"

#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "files/picture_file.h"
#include "platform/file_ops.h"

namespace files {

namespace {

using Record = std::array<char, kPathRecordSize>;

// Stored paths hold at most 259 bytes; a record without its zero byte is
// cut there rather than read past its end.
constexpr size_t kMaxStoredPath = kPathRecordSize - 1;

using File = platform::FilePtr;

// Only a regular file is a list: a folder or a FIFO in its place (which
// would block the reader until a writer came) reads as no list at all,
// traced when there is something in its place.
File OpenList(shared::Trace* trace = nullptr, const char* who = "ReloadPathList") {
    platform::RegularFileInfo info;
    std::string error;
    File file = platform::OpenRegularFile(kPathListFile, &info, error);
    if (!file && !info.missing && trace) shared::DiagnosticTrace(*trace, std::string(who) + ": " + error);
    return file;
}

// Complete records in the file; a shorter tail is no entry.
uint32_t CountRecords(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return 0;
    const long size = std::ftell(f);
    std::rewind(f);
    if (size <= 0) return 0;
    const auto count = static_cast<unsigned long long>(size) / kPathRecordSize;
    return count > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(count);
}

bool ReadRecord(std::FILE* f, Record& record) {
    return std::fread(record.data(), 1, record.size(), f) == record.size();
}

bool SeekRecord(std::FILE* f, uint64_t n) {
    const uint64_t offset = n * kPathRecordSize;
    if (offset > static_cast<uint64_t>(LONG_MAX)) return false;
    return std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0;
}

std::string RecordText(const Record& record) {
    const void* zero = std::memchr(record.data(), 0, kMaxStoredPath);
    const size_t length = zero ? static_cast<const char*>(zero) - record.data() : kMaxStoredPath;
    return std::string(record.data(), length);
}

void FillSlot(PathListView& view, uint32_t slot, const Record& record) {
    StoredFileName(RecordText(record), view.NameCache[slot]);
}

void EmptyNames(PathListView& view) {
    for (std::string& name : view.NameCache) name.clear();
}

}  // namespace

uint32_t SelectedPathIndex(const PathListView& view) {
    const uint32_t s = view.WindowBase + view.Cursor;
    return s >= view.PathCount ? s - view.PathCount : s;
}

bool StoredFileName(const std::string& path, std::string& name) {
    name = RegisteredPictureName(path);
    return !name.empty();
}

bool ReloadPathList(PathListView& view, std::string& selection, shared::Trace* trace) {
    selection.clear();
    EmptyNames(view);
    view.PathCount = 0;
    {
        File f = OpenList(trace);
        if (!f) {
            view.Cursor = 0;
            view.WindowBase = 0;
            return false;
        }
        view.PathCount = CountRecords(f.get());
        if (view.PathCount == 0) {
            view.Cursor = 0;
            view.WindowBase = 0;
        } else if (view.PathCount <= kNameSlots) {
            view.WindowBase = 0;
            if (view.Cursor >= view.PathCount) view.Cursor = 0;
            Record record;
            for (uint32_t i = 0; i < view.PathCount; ++i) {
                if (!ReadRecord(f.get(), record)) break;
                FillSlot(view, i, record);
            }
        } else {
            // The old Cursor counts as an absolute index and ends in slot 128.
            view.WindowBase = 0;
            f.reset();
            LoadPathWindow(view);
        }
    }
    if (view.PathCount < kNameSlots) WrapCursor(view);
    std::string path;
    if (ReadPathEntry(SelectedPathIndex(view), path)) selection = path;
    return true;
}

bool LoadPathWindow(PathListView& view) {
    EmptyNames(view);
    File f = OpenList();
    if (!f || view.PathCount == 0) return false;
    const int64_t count = view.PathCount;
    const int64_t s = static_cast<int64_t>(view.Cursor) + view.WindowBase;
    int64_t base = (s - 128) % count;
    if (base < 0) base += count;
    view.WindowBase = static_cast<uint32_t>(base);
    view.Cursor = 128;
    if (!SeekRecord(f.get(), static_cast<uint64_t>(base))) return true;
    Record record;
    for (uint32_t slot = 0; slot < kNameSlots; ++slot) {
        if (!ReadRecord(f.get(), record)) {
            // The window wraps from the last entry round to entry 0.
            std::rewind(f.get());
            if (!ReadRecord(f.get(), record)) break;
        }
        FillSlot(view, slot, record);
    }
    return true;
}

bool ReadPathEntry(uint32_t n, std::string& out) {
    out.clear();
    File f = OpenList();
    if (!f) return false;
    Record record;
    if (SeekRecord(f.get(), n) && ReadRecord(f.get(), record)) out = RecordText(record);
    std::string name;
    return StoredFileName(out, name);
}

void WrapCursor(PathListView& view) {
    if (view.PathCount == 0) {
        // Nothing to select: a step up from entry 0 would otherwise settle on
        // slot 255 and show that number over an empty list.
        view.Cursor = 0;
    } else if (view.Cursor == 255) {
        view.Cursor = static_cast<uint8_t>(view.PathCount - 1);
    } else if (view.Cursor >= view.PathCount) {
        view.Cursor = 0;
    }
}

bool DeletePathEntry(PathListView& view, uint32_t n, shared::Trace& trace) {
    File list = OpenList(&trace, "DeletePathEntry");
    if (!list) return false;
    std::string kept;
    Record record{};
    for (uint32_t i = 0; ReadRecord(list.get(), record); ++i) {
        if (i != n) kept.append(record.data(), record.size());
        record.fill(0);
    }
    if (std::ferror(list.get())) {
        shared::DiagnosticTrace(trace, std::string("DeletePathEntry: read ") + kPathListFile + " failed");
        return false;
    }
    list.reset();
    // The copy is complete on disk before it takes the list's name, and a
    // list the player made read-only stays as it is.
    std::string error;
    if (!platform::ReplaceFileContents(kPathListFile, kPathTempFile, reinterpret_cast<const uint8_t*>(kept.data()),
                                       kept.size(), error)) {
        shared::DiagnosticTrace(trace, "DeletePathEntry: パスを削除できません: " + error);
        return false;
    }
    if (view.PathCount > 0) --view.PathCount;
    return true;
}

void ResetPathList(PathListView& view, shared::Trace& trace) {
    // An empty list, not none: the next drop appends to it, and a list the
    // player made read-only stays as it is.
    std::string error;
    if (!platform::ReplaceFileContents(kPathListFile, kPathTempFile, nullptr, 0, error))
        shared::DiagnosticTrace(trace, "ResetPathList: パスを初期化できません: " + error);
    std::string selection;
    ReloadPathList(view, selection, &trace);
}

void StepSelection(PathListView& view, int direction) {
    if (view.PathCount > kNameSlots) {
        if (direction < 0 && view.Cursor < 32) LoadPathWindow(view);
        if (direction > 0 && view.Cursor > 224) LoadPathWindow(view);
    }
    view.Cursor = static_cast<uint8_t>(view.Cursor + direction);
    if (view.PathCount < kNameSlots) WrapCursor(view);
}

void JumpSelection(PathListView& view, uint32_t i) {
    if (view.PathCount < kNameSlots) {
        view.WindowBase = 0;
        view.Cursor = static_cast<uint8_t>(i);
        return;
    }
    const uint32_t page = i & ~(kNameSlots - 1);
    if (page == view.WindowBase) {
        view.Cursor = static_cast<uint8_t>(i - view.WindowBase);
        return;
    }
    view.WindowBase = page;
    view.Cursor = static_cast<uint8_t>(i % kNameSlots);
    LoadPathWindow(view);
}

bool AppendPathEntry(const std::string& path) {
    if (path.empty() || path.size() > kMaxStoredPath || path.find('\0') != std::string::npos) return false;
    std::string error;
    File f = platform::OpenRegularFile(kPathListFile, nullptr, error, platform::FileAccess::ReadWrite);
    if (!f) return false;
    // A stray tail shorter than a record is overwritten, so the new entry
    // starts on a record boundary instead of being read shifted.
    const uint32_t count = CountRecords(f.get());
    if (!SeekRecord(f.get(), count)) return false;
    Record record{};
    std::memcpy(record.data(), path.data(), path.size());
    if (std::fwrite(record.data(), 1, record.size(), f.get()) != record.size()) return false;
    return std::fclose(f.release()) == 0;
}

}  // namespace files
