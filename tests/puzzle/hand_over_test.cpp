/*
 * Checks that HandOverPuzzle either returns 1 and stores region, counts and path in the game
 * state, or returns 0 and leaves all of them as they were.
 */
#include "puzzle/hand_over.h"

#include <gtest/gtest.h>

#include "support/headless_game.h"

namespace puzzle {
namespace {

TEST(HandOverPuzzle, KeepsRegionCountsAndPathForTheNextGame) {
    testing_support::HeadlessGame g;
    // Longer than the new path, so a leftover tail would show if only its front were overwritten.
    g.game.scenes.GamePicturePath = "old/picture/path/that/is/longer.jpg";
    ASSERT_EQ(HandOverPuzzle(g.game, {78, 0, 558, 480}, 4, 16, "pics/a.jpg"), 1);
    EXPECT_EQ(g.game.play.SourceRegion, (shared::Rect{78, 0, 558, 480}));
    EXPECT_EQ(g.game.play.board.rows, 4);
    EXPECT_EQ(g.game.play.board.columns, 16);
    EXPECT_EQ(g.game.scenes.GamePicturePath, "pics/a.jpg");
}

TEST(HandOverPuzzle, RefusesCountsOutsideTheBoardLimits) {
    testing_support::HeadlessGame g;
    ASSERT_EQ(HandOverPuzzle(g.game, {0, 0, 640, 480}, 5, 6, "a.jpg"), 1);
    // 3 rows, 3 columns and 16 columns pass in the other tests, so 2 rows and 17 columns each miss
    // by one.
    for (auto [rows, columns] : {std::pair{2, 3}, {3, 17}, {0, 0}, {-1, 5}}) {
        EXPECT_EQ(HandOverPuzzle(g.game, {1, 2, 3, 4}, rows, columns, "b.jpg"), 0);
        EXPECT_EQ(g.game.play.board.rows, 5);
        EXPECT_EQ(g.game.play.board.columns, 6);
        EXPECT_EQ(g.game.play.SourceRegion, (shared::Rect{0, 0, 640, 480}));
        EXPECT_EQ(g.game.scenes.GamePicturePath, "a.jpg");
    }
}

TEST(HandOverPuzzle, CutsAnOverlongPathAtACharacterBoundary) {
    testing_support::HeadlessGame g;
    // 258 ASCII bytes then a three-byte character that would straddle 259.
    const std::string path = std::string(258, 'a') + "絵.jpg";
    ASSERT_EQ(HandOverPuzzle(g.game, {0, 0, 640, 480}, 3, 3, path), 1);
    // The kana-width character would fill bytes 259 to 261; it is dropped whole, with the
    // extension after it, leaving 258.
    EXPECT_EQ(g.game.scenes.GamePicturePath, std::string(258, 'a'));
}

}  // namespace
}  // namespace puzzle
