// Each picture is fitted once for as long as its file stays the same: the
// set-up scene's entry and first frame, the wheel's two refreshes, the play
// scene's picture, a rebuild after a lost screen, the clear scene and a
// second visit all take what the first fit made.
#include <gtest/gtest.h>

#include "puzzle/game_select_fixture.h"
#include "scene/restore.h"

namespace {

using shared::SceneId;

class PictureVisits : public testing_support::GameSelectTest {
protected:
    uint64_t Fits(size_t i) const { return g.game.pictures.FitsOf(paths[i]); }
    uint64_t AllFits() const { return g.game.pictures.Fits(); }
    void Wheel(int32_t value) {
        platform::WindowEvent e;
        e.kind = platform::WindowEvent::Kind::Wheel;
        e.value = value;
        g.fe.Queue(e);
        Frame();
        Frame();
    }
    void ChangeTo(SceneId id) {
        g.game.shell.CurrentScene = id;
        Frame();
        ASSERT_EQ(g.game.scenes.EnteredScene, id);
    }
};

TEST_F(PictureVisits, EachPictureIsFittedOnceThroughATourOfTheScenes) {
    Register(3);
    Enter();
    const size_t first = files::SelectedPathIndex(view());
    ASSERT_EQ(panel().PreviewSource, paths[first]);
    EXPECT_EQ(Fits(first), 1u) << "the entry's preview and the first frame's";

    Wheel(-120);
    const size_t second = files::SelectedPathIndex(view());
    ASSERT_NE(second, first);
    EXPECT_EQ(panel().PreviewSource, paths[second]);
    EXPECT_EQ(Fits(second), 1u) << "the wheel's two refreshes";

    Click(540, 430);
    for (int i = 0; i < 3 && g.game.scenes.EnteredScene != SceneId::GameMain; ++i) Frame();
    ASSERT_EQ(g.game.scenes.EnteredScene, SceneId::GameMain);
    EXPECT_EQ(g.game.scenes.GamePicturePath, paths[second]);
    ASSERT_EQ(scene::RestoreSurfacesDraw(g.game, SceneId::GameMain), 1);
    ChangeTo(SceneId::GameClear);
    ChangeTo(SceneId::GameSelect);
    ChangeTo(SceneId::FileList);
    Wheel(120);

    // Backgrounds were picked at random among the same three pictures.
    for (size_t i = 0; i < paths.size(); ++i) EXPECT_LE(Fits(i), 1u) << paths[i];
    EXPECT_EQ(Fits(second), 1u);
    EXPECT_LE(AllFits(), paths.size());
}

}  // namespace
