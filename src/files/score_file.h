// file/score.ini: the best clear of every board size, 196 fixed records of
// a clock word and a picture name, and the one page of them the score
// scene shows. Plain reading and writing of bytes; no scene in here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/files_state.h"
#include "shared/trace.h"

namespace files {

inline constexpr const char* kScoreFilePath = "file/score.ini";
// The new content is written here first and renamed over the file.
inline constexpr const char* kScoreTempPath = "file/score.tmp";

// Record of a board with `across` pieces horizontally and `down`
// vertically (each 3 to 16).
size_t ScoreRecordIndex(int across, int down);

// The clock word carries change flags in bits 12 to 14 on the frame a digit
// turned; the seconds are the three BCD digits below them, whose order as a
// number is the order of the times.
inline uint16_t ScoreSeconds(uint16_t word) { return word & 0x0FFF; }
// The seconds as a plain number, 0 to 999.
int ScoreSecondsValue(uint16_t word);
// A clear is stored when there is no record yet or it is at least as fast.
bool ClearBeatsRecord(uint16_t stored, uint16_t clock);

// The picture's file name as the file system reports it, cut to fit its
// field; empty when the picture is not there.
std::string ScoreNameOf(const std::string& picturePath);

// Byte level, for the file functions below and the fuzz target.
// Makes the bytes a whole file (missing bytes zero, a stray tail dropped)
// and writes the clear into record `index`.
void StoreClearBytes(std::vector<uint8_t>& file, size_t index, uint16_t clock, std::string_view name);
// The stored word of record `index`; 0 (no record) where the bytes end.
uint16_t StoredTimeBytes(const std::vector<uint8_t>& file, size_t index);
// Fills the page buffers with page `page` of the bytes; bytes past the end
// read as zeros. The buffers must exist.
void ReadScorePageBytes(const uint8_t* data, size_t size, int page, ScoreStore& store);

// Records the clear of a board `across` by `down` with the clock word as it
// stands, unless a faster time is stored; sets NewRecordFlag when it was
// stored. False, with the reason in the trace and the old file untouched,
// when the file cannot be read or written (no `file` folder, no
// permission, something else in its place, a full disk).
bool GameClearTimeTextOut(ScoreStore& store, int across, int down, uint16_t clock, const std::string& picturePath,
                          shared::Trace& trace);

// The page buffers, zeroed, and page 0 read. False when memory runs out.
bool InitScoreStore(ScoreStore& store);
// Reads page 0 to 13 into the buffers; false (and an empty page) when the
// file cannot be read.
bool LoadScorePage(ScoreStore& store, int page);
void FreeScoreStore(ScoreStore& store);
// Removes the file (a failure traced with its cause) and reads the current
// page again, which is then empty.
void DeleteScoreFile(ScoreStore& store, shared::Trace& trace);

// Line 0 to 13 of the loaded page: 0 and "" without buffers.
uint16_t ScorePageTime(const ScoreStore& store, int line);
std::string_view ScorePageName(const ScoreStore& store, int line);

}  // namespace files
