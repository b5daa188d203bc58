#include "puzzle/hand_over.h"

#include "app/game.h"

namespace puzzle {

namespace {

// Backs up over UTF-8 continuation bytes so a cut never splits a character.
std::string cutPath(const std::string& path) {
    if (path.size() <= scene::kMaxPath) return path;
    size_t end = scene::kMaxPath;
    while (end > 0 && (static_cast<unsigned char>(path[end]) & 0xC0) == 0x80) --end;
    return path.substr(0, end);
}

}  // namespace

int HandOverPuzzle(app::Game& game, const shared::Rect& region, int rows, int columns,
                   const std::string& path) {
    if (rows < kMinCount || rows > kMaxCount || columns < kMinCount || columns > kMaxCount) {
        return 0;
    }
    game.play.SourceRegion = region;
    game.play.board.rows = rows;
    game.play.board.columns = columns;
    game.scenes.GamePicturePath.clear();
    game.scenes.GamePicturePath = cutPath(path);
    return 1;
}

}  // namespace puzzle
