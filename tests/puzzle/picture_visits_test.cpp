// Each picture is fitted once for as long as its file stays the same: the
// set-up scene's entry and first frame, the wheel's two refreshes, the play
// scene's picture, a rebuild after a lost screen, the clear scene and a
// second visit all take what the first fit made.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "puzzle/game_select_fixture.h"
#include "resources/menu.h"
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

// On the desktop the frames go on while pictures are fitted: a scene
// entry waits in transition frames that show the last frame, take no menu
// command and run no tick; a step finds its neighbour fitted ahead and
// shows it in the next frame; a picture not fitted yet leaves the previous
// preview until it is.
class PicturesOffTheFrame : public PictureVisits {
protected:
    // Photo-sized, so that a fit takes a good many milliseconds.
    void RegisterPhotos(int count) {
        for (int n = 0; n < count; ++n) {
            const int i = static_cast<int>(paths.size());
            paths.push_back(dir.Touch("photo" + std::to_string(i) + ".jpg"));
            testing_support::WriteJpeg(paths.back(), 2400, 1800, [i](int x, int y) {
                return testing_support::Colour{static_cast<uint8_t>(x + i * 50), static_cast<uint8_t>(y),
                                               static_cast<uint8_t>(x ^ y)};
            });
        }
        testing_support::WritePathList(paths);
    }
    void SetUp() override { g.fe.SetLoadsWithinFrame(false); }
    // Frames, a few milliseconds of the loader's time apart, until done.
    template <typename Done>
    int FramesUntil(Done done) {
        int frames = 0;
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
             !done() && std::chrono::steady_clock::now() < until; ++frames) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frame();
        }
        return frames;
    }
    bool Fitted(size_t i) { return g.game.pictures.Ready(paths[i]); }
};

TEST_F(PicturesOffTheFrame, AnEntryWaitsInTransitionFramesShowingTheLastFrame) {
    RegisterPhotos(1);
    ASSERT_TRUE(g.Start());
    Move(600, 10);
    FramesUntil([&] { return g.game.scenes.EnteredScene == SceneId::Start && g.game.shell.TransitionBusy == 0; });
    ASSERT_EQ(g.game.scenes.EnteredScene, SceneId::Start);
    // A picture not fitted yet becomes the selection the set-up scene shows.
    RegisterPhotos(1);
    std::swap(paths[0], paths[1]);
    testing_support::WritePathList(paths);
    g.game.shell.CurrentScene = SceneId::GameSelect;
    const uint32_t presents = g.fe.PresentCount();
    const platform::Surface before = Screen();
    Frame();
    ASSERT_TRUE(g.game.scenes.entryWait.waiting) << "the pictures were fitted at once";
    EXPECT_EQ(g.game.shell.TransitionBusy, 1u);
    EXPECT_EQ(g.game.scenes.EnteredScene, SceneId::Start);
    EXPECT_EQ(g.fe.PresentCount(), presents + 1) << "the frames go on";
    // Below the pointer, which moves on.
    for (int y = 80; y < 480; y += 7)
        ASSERT_EQ(std::memcmp(Screen().Row(y), before.Row(y), 640 * 4), 0) << "row " << y;
    g.fe.ChooseMenuItem(resources::kCmdPanelHistory);
    FramesUntil([&] { return !g.game.scenes.entryWait.waiting; });
    FramesUntil([&] { return g.game.shell.TransitionBusy == 0; });
    EXPECT_EQ(g.game.scenes.EnteredScene, SceneId::GameSelect) << "the menu command was not taken";
    const size_t shown = files::SelectedPathIndex(view());
    EXPECT_EQ(panel().PreviewSource, paths[shown]);
    EXPECT_TRUE(panel().previewShown);
    EXPECT_EQ(Fits(shown), 1u);
}

TEST_F(PicturesOffTheFrame, AStepShowsItsNeighbourFittedAheadInTheNextFrame) {
    RegisterPhotos(8);
    ASSERT_TRUE(g.Start());
    g.game.shell.options.screenEffects = false;
    Frame();
    g.game.shell.CurrentScene = SceneId::GameSelect;
    Move(10, 470);
    FramesUntil([&] { return g.game.scenes.EnteredScene == SceneId::GameSelect; });
    const size_t at = files::SelectedPathIndex(view());
    FramesUntil([&] { return panel().PreviewSource == paths[at] && Fitted((at + 1) % 8) && Fitted((at + 2) % 8); });
    ASSERT_TRUE(Fitted((at + 1) % 8));

    // The step is made after the frame is drawn; the next frame shows it.
    Move(254, 218);
    g.fe.ButtonDown();
    Frame();
    g.fe.ButtonUp();
    ASSERT_EQ(files::SelectedPathIndex(view()), (at + 1) % 8);
    Frame();
    EXPECT_EQ(panel().PreviewSource, paths[(at + 1) % 8]);

    // An entry nothing has fitted yet, nor is about to: the preview stays
    // until the fit is done, and the frames go on meanwhile.
    FramesUntil([&] { return !g.game.pictures.Busy(); });
    size_t far = 0;
    while (far < 8 && Fitted(far)) ++far;
    ASSERT_LT(far, 8u);
    files::JumpSelection(view(), static_cast<uint32_t>(far));
    files::WrapCursor(view());
    ASSERT_EQ(files::SelectedPathIndex(view()), far);
    panel().ListSubstate = files::kListRefresh;
    Frame();
    EXPECT_EQ(panel().PreviewSource, paths[(at + 1) % 8]);
    EXPECT_EQ(panel().pendingPreview, paths[far]);
    FramesUntil([&] { return panel().PreviewSource == paths[far]; });
    EXPECT_EQ(panel().PreviewSource, paths[far]);
    EXPECT_TRUE(panel().pendingPreview.empty());
}

}  // namespace
