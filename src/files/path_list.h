// The path list store: file/PathList.ini, one 260-byte record per
// registered picture (its path, ended by a zero byte), in the order of
// registration, and the view of it that the list scenes browse.
//
// Plain readers and writers: they know the file and the view, nothing of
// scenes or surfaces. The preview that a reload loads is the caller's
// (list_panel.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/files_state.h"
#include "shared/trace.h"

namespace files {

inline constexpr const char* kPathListFile = "file/PathList.ini";
inline constexpr const char* kPathTempFile = "file/temp.ini";
inline constexpr size_t kPathRecordSize = 260;

// WindowBase + Cursor, brought back into the list once.
uint32_t SelectedPathIndex(const PathListView& view);

// Recounts the file and rebuilds the window around the old Cursor. False
// when the list file cannot be opened (an empty view). `selection` gets the
// selected entry's stored path when its file exists, else stays empty.
// Something other than a regular file in the list's place is traced.
bool ReloadPathList(PathListView& view, std::string& selection, shared::Trace* trace = nullptr);
// Re-centres the window on the selection (slot 128) and refills the names.
// False, with the view unchanged but its names emptied, when the file
// cannot be opened.
bool LoadPathWindow(PathListView& view);
// The stored path of entry n (empty past the end); true when its file exists.
bool ReadPathEntry(uint32_t n, std::string& out);
// Brings Cursor back into a list shorter than 256 after a step.
void WrapCursor(PathListView& view);
// Rewrites the list without entry n: the copy is written to file/temp.ini,
// synced and renamed over the list in one step, so the list on disk is
// whole at every moment. False (traced with the cause) when nothing was
// changed; a read-only list is left as it is, bytes and mode.
bool DeletePathEntry(PathListView& view, uint32_t n, shared::Trace& trace);
// Replaces the list with an empty file the same way and reloads the (now
// empty) view; a list that cannot be replaced is traced and kept.
void ResetPathList(PathListView& view, shared::Trace& trace);
// Moves the selection one entry (up -1, down +1).
void StepSelection(PathListView& view, int direction);
// Makes absolute entry i the selection.
void JumpSelection(PathListView& view, uint32_t i);

// Appends one record to the list file, creating it (not its folder) when
// missing. False when the path is too long or the write fails.
bool AppendPathEntry(const std::string& path);

// The file name of a registered path as the file system holds it; false
// (and an empty name) when the path names nothing.
bool StoredFileName(const std::string& path, std::string& name);

}  // namespace files
