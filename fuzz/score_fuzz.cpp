// The score file's page reader and clear writer on arbitrary bytes: every
// page reads without touching memory past the input, every name ends
// within its field on a character boundary, and a clear written into any
// file gives a whole file that reads the clear back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "files/score_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    files::ScoreStore store;
    if (!files::InitScoreStore(store)) return 0;
    for (int page = 0; page < static_cast<int>(files::kScorePages); ++page) {
        files::ReadScorePageBytes(data, size, page, store);
        for (int line = 0; line < static_cast<int>(files::kScorePageLines); ++line) {
            const std::string_view name = files::ScorePageName(store, line);
            if (name.size() >= files::kScoreNameField) std::abort();
            if (name.empty()) continue;
            // The name is the field's own bytes, ending at its zero byte or
            // at a cut that does not fall inside a character.
            const size_t at = static_cast<size_t>(page) * files::kScorePageSize + static_cast<size_t>(line) *
                                                                                    files::kScoreRecordSize + 2;
            if (at + name.size() > size || std::memcmp(data + at, name.data(), name.size()) != 0) std::abort();
            if (at + name.size() < size) {
                const uint8_t next = data[at + name.size()];
                if (next != 0 && (next & 0xC0) == 0x80) std::abort();
            }
        }
    }
    if (size < 4) return 0;
    // The first bytes choose the board and the clock word; the rest is the file.
    const int across = 3 + data[0] % 14;
    const int down = 3 + data[1] % 14;
    const auto clock = static_cast<uint16_t>(data[2] | data[3] << 8);
    std::vector<uint8_t> file(data + 4, data + size);
    const size_t index = files::ScoreRecordIndex(across, down);
    const uint16_t stored = files::StoredTimeBytes(file, index);
    const std::string_view name(reinterpret_cast<const char*>(data), size < 300 ? size : 300);
    files::StoreClearBytes(file, index, clock, name);
    if (file.size() != files::kScoreFileSize) std::abort();
    if (files::StoredTimeBytes(file, index) != clock) std::abort();
    files::ReadScorePageBytes(file.data(), file.size(), across - 3, store);
    if (files::ScorePageTime(store, down - 3) != clock) std::abort();
    if (files::ScorePageName(store, down - 3).size() >= files::kScoreNameField) std::abort();
    (void)files::ClearBeatsRecord(stored, clock);
    return 0;
}
