#include "files/registration.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "files/list_panel.h"
#include "files/path_list.h"
#include "game/game.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "platform/file_ops.h"
#include "platform/folder_search.h"
#include "scene/dispatch.h"

namespace files {

namespace {

using platform::EntryKind;

constexpr size_t kRecordSize = kPathRecordSize;
// A record holds the path and its terminating zero.
constexpr size_t kMaxRecordPath = kRecordSize - 1;

// The extensions a picture file carries; the loader tells the kinds apart
// by their contents.
constexpr std::string_view kPictureExtensions[] = {"bmp", "dib", "jpg", "jpeg", "jpe", "jfif", "png", "gif"};

bool EqualsNoCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (size_t i = 0; i < lower.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i]) return false;
    }
    return true;
}

bool IsPicturePath(const std::string& path) { return IsPictureExtension(FindExtension(path, path.size())); }

void ScanInto(const std::string& folder, shared::Trace& trace, const std::function<void(const std::string&)>& found) {
    std::vector<platform::FolderEntry> entries;
    if (!platform::ListFolder(folder, entries)) {
        shared::DiagnosticTrace(trace, "INVALID_HANDLE_VALUE");
        return;
    }
    for (const platform::FolderEntry& entry : entries) {
        const std::string path = folder + "/" + entry.name;
        // A cut path would name another file; everything below a folder
        // whose path is already too long is longer still. This also bounds
        // the depth of the search.
        if (path.size() > kMaxRecordPath) {
            shared::DiagnosticTrace(trace, "ScanFolder:パスが長すぎるため登録できません: " + path);
            continue;
        }
        switch (entry.kind) {
        case EntryKind::Folder: ScanInto(path, trace, found); break;
        case EntryKind::File:
        case EntryKind::Link: found(path); break;
        // Linked folders could lead back up the tree; pipes and devices
        // could block the picture loader for ever.
        case EntryKind::LinkedFolder:
        case EntryKind::Special:
        case EntryKind::Missing: break;
        }
    }
}

// Whole records only: a trailing part left by a cut write is not an entry,
// and appending after it would shift every later record. Only for a list
// already opened as a regular file.
void DropPartialRecord(const std::string& listName, uint64_t size) {
    if (size % kRecordSize == 0) return;
    std::error_code error;
    std::filesystem::resize_file(listName, size - size % kRecordSize, error);
}

bool FolderExists(const std::string& path) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return std::filesystem::is_directory(folder.empty() ? "." : folder, error);
}

class RecordWriter {
public:
    explicit RecordWriter(std::FILE* file) : file_(file) {}
    bool Write(const std::string& path) {
        if (failed_) return false;
        std::fill(std::begin(record_), std::end(record_), char{0});
        std::copy(path.begin(), path.end(), record_);
        failed_ = std::fwrite(record_, 1, kRecordSize, file_) != kRecordSize;
        if (failed_) error_ = errno;
        return !failed_;
    }
    bool failed() const { return failed_; }
    int error() const { return error_; }

private:
    std::FILE* file_;
    char record_[kRecordSize] = {};
    bool failed_ = false;
    int error_ = 0;
};

}  // namespace

std::optional<std::string_view> FindExtension(std::string_view path, size_t length) {
    length = std::min(length, path.size());
    for (size_t back = 1; back <= 5 && back <= length; ++back) {
        const size_t i = length - back;
        if (path[i] == '.') return path.substr(i + 1, length - i - 1);
    }
    return std::nullopt;
}

bool IsPictureExtension(std::optional<std::string_view> extension) {
    if (!extension) return false;
    for (std::string_view known : kPictureExtensions)
        if (EqualsNoCase(*extension, known)) return true;
    return false;
}

void ScanFolder(const std::string& folder, shared::Trace& trace, const std::function<void(const std::string&)>& found) {
    ScanInto(folder, trace, found);
}

int RegisterDroppedFiles(const std::vector<std::string>& dropped, const std::string& listName, std::string& first,
                         uint32_t options, shared::Trace& trace) {
    platform::RegularFileInfo info;
    std::string error;
    const platform::FilePtr list = platform::OpenRegularFile(listName, &info, error, platform::FileAccess::Append);
    if (!list) {
        // Without its folder the list is simply not made yet: the caller
        // makes the folder. Anything else is a refusal.
        if (!info.missing || FolderExists(listName))
            shared::DiagnosticTrace(trace, "RegisterDroppedFiles:パスリストを開けません: " + error);
        return kListNotOpened;
    }
    DropPartialRecord(listName, info.size);
    RecordWriter writer(list.get());
    const bool picturesOnly = (options & kPicturesOnly) != 0;
    auto wanted = [&](const std::string& path) { return !picturesOnly || IsPicturePath(path); };

    std::optional<size_t> firstAccepted;
    for (size_t i = 0; i < dropped.size() && !writer.failed(); ++i) {
        const std::string& item = dropped[i];
        if (item.size() > kMaxRecordPath) {
            shared::DiagnosticTrace(trace, "RegisterDroppedFiles:パスが長すぎるため登録できません: " + item);
            continue;
        }
        const EntryKind kind = platform::KindOfPath(item);
        // A folder is searched whatever its name; one called "trip.2002"
        // holds pictures as well as any other.
        if (kind == EntryKind::Folder || kind == EntryKind::LinkedFolder) {
            ScanFolder(item, trace, [&](const std::string& path) {
                if (wanted(path)) writer.Write(path);
            });
            continue;
        }
        // Gone since the drop, or a pipe or device that would never load.
        if (kind != EntryKind::File && kind != EntryKind::Link) continue;
        if (!wanted(item)) continue;
        if (writer.Write(item) && !firstAccepted) firstAccepted = i;
    }
    const bool flushed = std::fflush(list.get()) == 0;
    if (writer.failed() || !flushed) {
        shared::DiagnosticTrace(trace, "RegisterDroppedFiles:パスリストの書き込みに失敗しました。");
        shared::DiagnosticTrace(trace, "RegisterDroppedFiles: " + listName + ": " + std::strerror(writer.failed() ? writer.error() : errno));
        std::error_code ignored;
        DropPartialRecord(listName, std::filesystem::file_size(listName, ignored));
    }
    if (firstAccepted) first = dropped[*firstAccepted];
    return kRegistered;
}

bool RegisterPictures(game::Game& game, const std::vector<std::string>& items, std::string& first) {
    const std::string listName = kPathListFile;
    if (RegisterDroppedFiles(items, listName, first, kPicturesOnly, game.trace) != kListNotOpened) return true;
    // The first registration of a fresh installation makes the folder; a
    // list refused in a folder that exists has been traced with its cause.
    if (FolderExists(listName)) return false;
    std::string error;
    if (!platform::CreateFolder("file", error)) {
        shared::DiagnosticTrace(game.trace, "ディレクトリの作成に失敗しました。");
        shared::DiagnosticTrace(game.trace, "RegisterPictures: " + error);
        return false;
    }
    RegisterDroppedFiles(items, listName, first, kPicturesOnly, game.trace);
    return true;
}

void ShowDroppedPicture(game::Game& game, const std::string& picture) {
    gfx::Display& d = game.display;
    game.files.panel.still.Forget();
    d.SceneSurface.reset();
    d.SceneSurface = game.pictures.Take(d, picture, platform::MemoryPlacement::Video, game.trace);
    if (d.SceneSurface) {
        const platform::Rect wash{24, 0, 240, 480};
        gfx::BlendRect(*d.SceneSurface, &wash, 0xFF0000, 128, game.trace);
        return;
    }
    d.SceneSurface = gfx::CreateOffscreenSurface(d, platform::MemoryPlacement::Video);
    if (d.SceneSurface) {
        gfx::FillSurfaceRect(*d.SceneSurface, nullptr, 0);
    } else {
        shared::DiagnosticTrace(game.trace, "WM_DROPFILES:サーフェイス①の読みこみに失敗");
    }
}

size_t RegisterShippedPictures(game::Game& game) {
    const std::string& folder = game.files.shippedPictures;
    if (folder.empty() || platform::KindOfPath(kPathListFile) != EntryKind::Missing) return 0;
    std::vector<std::string> pictures;
    const EntryKind kind = platform::KindOfPath(folder);
    if (kind == EntryKind::Folder || kind == EntryKind::LinkedFolder) {
        ScanFolder(folder, game.trace, [&](const std::string& path) {
            if (IsPicturePath(path)) pictures.push_back(path);
        });
    }
    if (pictures.empty()) {
        shared::DiagnosticTrace(game.trace, "RegisterShippedPictures:同梱の画像が見つかりません: " + folder);
        return 0;
    }
    std::sort(pictures.begin(), pictures.end());
    std::string first;
    return RegisterPictures(game, pictures, first) ? pictures.size() : 0;
}

void HandleDroppedFiles(game::Game& game, const std::vector<std::string>& dropped) {
    // Only the picture list takes drops. One the desktop delivers anyway,
    // after the list was left, is let go: registering it would draw the
    // dropped picture over another scene's background.
    if (!scene::IsCurrentScene(game, shared::SceneId::FileList)) {
        shared::DiagnosticTrace(game.trace, "WM_DROPFILES:画像リストの画面ではないため、ドロップを無視しました。");
        return;
    }
    platform::FrontEnd& fe = game.frontEnd;
    fe.AcceptDrops(false);
    std::string first;
    if (RegisterPictures(game, dropped, first) && !first.empty()) ShowDroppedPicture(game, first);
    fe.AcceptDrops(true);
    ReloadPathList(game);
    fe.RaiseMainWindow();
}

}  // namespace files
