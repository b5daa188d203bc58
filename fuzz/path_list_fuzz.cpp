// The path list store on arbitrary bytes as file/PathList.ini: reloading,
// stepping, jumping, reading and deleting must keep the view inside the
// list and rewrite the file record for record, without a crash or a hang.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/path_list.h"

namespace {

// One working directory per process, holding file/, removed at exit.
struct ScratchCwd {
    ScratchCwd() {
        // A deletion syncs its copy to the disk; in memory-backed /dev/shm
        // that costs nothing, so the fuzzer runs at the speed of the code.
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "pomuru_fuzz_list_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        std::filesystem::create_directory(dir / "file");
        std::filesystem::current_path(dir);
    }
    ~ScratchCwd() {
        std::error_code ec;
        std::filesystem::current_path(dir.parent_path(), ec);
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchCwd scratch;
    std::FILE* f = std::fopen(files::kPathListFile, "wb");
    Check(f != nullptr);
    if (size > 0) Check(std::fwrite(data, 1, size, f) == size);
    std::fclose(f);

    const uint32_t records = static_cast<uint32_t>(size / files::kPathRecordSize);
    files::PathListView view;
    view.Cursor = size > 0 ? data[0] : 0;
    std::string selection;
    Check(files::ReloadPathList(view, selection));
    Check(view.PathCount == records);
    auto inside = [&] { return records == 0 || files::SelectedPathIndex(view) < records; };
    Check(inside());

    for (size_t i = 1; i < size && i < 64; ++i) {
        const uint8_t op = data[i];
        if (op < 96) {
            files::StepSelection(view, -1);
        } else if (op < 192) {
            files::StepSelection(view, +1);
        } else if (records > 0) {
            files::JumpSelection(view, op * 7919u % records);
        }
        Check(inside());
    }
    std::string path;
    files::ReadPathEntry(files::SelectedPathIndex(view), path);
    Check(path.size() < files::kPathRecordSize);

    if (records > 0) {
        shared::Trace trace{.lines = {}, .echo = false};
        Check(files::DeletePathEntry(view, files::SelectedPathIndex(view), trace));
        Check(view.PathCount == records - 1);
        Check(std::filesystem::file_size(files::kPathListFile) == uint64_t{records - 1} * files::kPathRecordSize);
        Check(!std::filesystem::exists(files::kPathTempFile));
    }
    return 0;
}
