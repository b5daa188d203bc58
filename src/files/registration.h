// Picture registration by drag and drop: every dropped picture file, and
// every one found below a dropped folder, is appended to the path list.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/trace.h"

namespace game {
struct Game;
}

namespace files {

// The options value every drop passes: registration is limited to picture
// extensions.
inline constexpr uint32_t kPicturesOnly = 17;
inline constexpr int kRegistered = 1;
inline constexpr int kListNotOpened = 255;

// The text after the last '.' among the final five characters of path[0, length),
// or none when there is no '.' there.
std::optional<std::string_view> FindExtension(std::string_view path, size_t length);
// bmp, dib, jpg, jpeg, jpe, jfif, png or gif, the whole extension, in any case.
bool IsPictureExtension(std::optional<std::string_view> extension);

// Every file below folder, depth first: a subfolder's files come where the
// subfolder stands in its parent's listing, in the file system's order.
// Symbolic links to folders are not followed, so a link loop ends nowhere;
// a path too long to register is left out with everything below it; a
// folder that cannot be read is traced and skipped.
void ScanFolder(const std::string& folder, shared::Trace& trace, const std::function<void(const std::string&)>& found);

// Appends the dropped pictures and the pictures below the dropped folders
// to listName. `first` gets the path of the first dropped item that was
// registered (none found inside a folder), or stays empty. 1 after
// registering; 255 when the list file cannot be opened for appending.
int RegisterDroppedFiles(const std::vector<std::string>& dropped, const std::string& listName, std::string& first,
                         uint32_t options, shared::Trace& trace);

// Registers items as a drop does, making file/ on a fresh installation;
// false when nothing could be written. `first` as for RegisterDroppedFiles.
bool RegisterPictures(game::Game& game, const std::vector<std::string>& items, std::string& first);
// The picture as the file list's background with its blue wash, as a
// dropped one is shown; black when it cannot be loaded.
void ShowDroppedPicture(game::Game& game, const std::string& picture);
// The first start: when file/PathList.ini does not exist, the pictures in
// the folder game.files.shippedPictures names are registered as a drop of
// them would be (file/ made when missing), in the order of their names. A list that exists, even empty, is
// never added to, so a player who cleared it keeps it clear; a folder
// without pictures (a broken install) registers nothing and leaves no list.
// The count of pictures registered.
size_t RegisterShippedPictures(game::Game& game);

// The window's drop handler: registers, shows the first dropped picture as
// the background with its blue wash, and reloads the list view. Outside
// the picture list a drop does nothing.
void HandleDroppedFiles(game::Game& game, const std::vector<std::string>& dropped);

}  // namespace files
