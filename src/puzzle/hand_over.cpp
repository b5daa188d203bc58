/*
 * Checks the piece counts, then stores the picture's region, the counts and its path in the game
 * for the play scene.
 */
#include "puzzle/hand_over.h"

#include "game/game.h"
#include "shared/utf8.h"

namespace puzzle {

int HandOverPuzzle(game::Game& game, const shared::Rect& region, int rows, int columns,
                   const std::string& path) {
    // Comes before the first store, so refused counts leave the game unchanged.
    if (rows < kMinCount || rows > kMaxCount || columns < kMinCount || columns > kMaxCount) {
        return 0;
    }
    game.play.SourceRegion = region;
    game.play.board.rows = rows;
    game.play.board.columns = columns;
    game.scenes.GamePicturePath.clear();
    game.scenes.GamePicturePath = shared::Utf8Cut(path, scene::kMaxPath);
    return 1;
}

}  // namespace puzzle
