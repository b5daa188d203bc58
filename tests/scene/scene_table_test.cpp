/*
 * Looks scenes up by id and checks the rows that come back, first by address, to tell shared rows
 * from separate ones, then by their handlers and flags. The last case rebuilds a scene on a
 * started headless game, so the fallback for unknown ids is also seen in pixels.
 */
#include <gtest/gtest.h>

#include <set>

#include "gfx/draw.h"
#include "scene/restore.h"
#include "scene/scene_table.h"
#include "support/headless_game.h"

namespace {

using scene::SceneRowFor;
using shared::SceneId;

SceneId Id(int n) { return static_cast<SceneId>(n); }

TEST(SceneTable, EveryIdHasItsOwnRowAndUnknownIdsTakeSceneZeros) {
    std::set<const scene::SceneRow*> rows;
    // The set holds addresses, so two ids sharing a row would leave fewer than ten entries even if
    // their contents matched.
    for (int n = 0; n < shared::kSceneCount; ++n) rows.insert(&SceneRowFor(Id(n)));
    EXPECT_EQ(rows.size(), 10u) << "one row for each of 0..9";
    for (int n : {10, 57, 255}) EXPECT_EQ(&SceneRowFor(Id(n)), &SceneRowFor(SceneId::Quit)) << n;
}

TEST(SceneTable, QuitAndTransitionFrameTakeTheCommonStepsOnly) {
    for (SceneId id : {SceneId::Quit, SceneId::TransitionFrame}) {
        const scene::SceneRow& row = SceneRowFor(id);
        EXPECT_EQ(row.enter, nullptr);
        EXPECT_EQ(row.tick, nullptr);
        EXPECT_EQ(row.restore, nullptr);
    }
    for (int n = 1; n <= 8; ++n) EXPECT_NE(SceneRowFor(Id(n)).tick, nullptr) << n;
}

TEST(SceneTable, OnlyOptionAndScoreKeepTheBackgroundAndOnlyTheClearFalls) {
    for (int n = 0; n < shared::kSceneCount; ++n) {
        const SceneId id = Id(n);
        EXPECT_EQ(SceneRowFor(id).keepsBackground, id == SceneId::Option || id == SceneId::Score) << n;
        EXPECT_EQ(SceneRowFor(id).fallingBlocks, id == SceneId::GameClear) << n;
    }
}

// A rebuild of an unknown scene is the rebuild of scene 0: a black scene
// surface over the common steps.
TEST(SceneTable, UnknownSceneRebuildsAsSceneZero) {
    testing_support::HeadlessGame g;
    ASSERT_TRUE(g.Start());
    // Painted white first, so the black pixel read below must come from the rebuild and not from a
    // surface that was already black.
    gfx::FillSurfaceRect(*g.game.display.SceneSurface, nullptr, 0xFFFFFF);
    EXPECT_EQ(scene::RestoreSurfacesDraw(g.game, Id(77)), 1);
    EXPECT_EQ(g.game.display.SceneSurface->PixelAt(320, 240), 0u);
}

}  // namespace
