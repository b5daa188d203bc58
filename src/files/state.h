// The picture registry's state: the path list view, the list panel shared
// by the two list scenes, the file list scene and the score page. Each
// piece adds its own struct here and one member to Files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace files {

// file/score.ini: 14 pages (pieces across 3 to 16) of 14 records (pieces
// down 3 to 16), each a 2-byte clock word and a 128-byte name field.
inline constexpr size_t kScorePageLines = 14;
inline constexpr size_t kScorePages = 14;
inline constexpr size_t kScoreNameField = 128;
inline constexpr size_t kScoreRecordSize = 2 + kScoreNameField;
inline constexpr size_t kScorePageSize = kScorePageLines * kScoreRecordSize;
inline constexpr size_t kScoreRecordCount = kScorePages * kScorePageLines;
inline constexpr size_t kScoreFileSize = kScoreRecordCount * kScoreRecordSize;

using ScoreName = std::array<char, kScoreNameField>;

// The page the score scene shows, read from the file one page at a time.
struct ScoreStore {
    uint8_t ScorePage = 0;  // kept between visits of the score scene
    // Allocated at start-up, released at shutdown. Every name is
    // zero-terminated within its field.
    std::unique_ptr<std::array<uint16_t, kScorePageLines>> ScorePageTimes;
    std::unique_ptr<std::array<ScoreName, kScorePageLines>> ScorePageNames;
    // 1 when the latest clear was stored as the best for its board size.
    uint8_t NewRecordFlag = 0;
};

struct Files {
    ScoreStore score;
};

}  // namespace files
