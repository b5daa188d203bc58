// The set-up scene by keys and by a pad: each key's control, the counts at
// their ends, repeats, and keys dropped on the frames of the change in.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "files/list_panel.h"
#include "files/path_list.h"
#include "puzzle/game_select.h"
#include "puzzle/game_select_fixture.h"

namespace {

using shared::Point;
using shared::SceneId;

class SetUpKeys : public testing_support::GameSelectTest {
protected:
    // A key, and the frames of its gesture to the release.
    void Key(const char* key, bool repeat = false) {
        g.fe.PressKey(key, repeat);
        Frame();
        while (!g.game.input.keys.steps.empty()) Frame();
    }
    void Pad(const char* button) {
        ASSERT_TRUE(g.fe.PadButton(button, true));
        Frame();
        g.fe.PadButton(button, false);
        Frame();
    }
    int Across() { return (select().PieceCounts & 0x0F) + 3; }
    int Down() { return (select().PieceCounts >> 4) + 3; }
};

TEST_F(SetUpKeys, EachKeyWorksItsControl) {
    Register(3);
    Enter();
    Frame();
    const uint8_t style = g.game.play.FrameStyle;
    const int32_t zoom = panel().PreviewZoom;
    const struct {
        const char* key;
        const char* what;
        std::function<bool()> done;
    } steps[] = {
        {"Right", "4 across", [this] { return Across() == 4 && Down() == 3; }},
        {"Shift+Right", "4 down", [this] { return Across() == 4 && Down() == 4; }},
        {"Shift+Right", "5 down", [this] { return Down() == 5; }},
        {"Shift+Left", "4 down again", [this] { return Down() == 4; }},
        {"Left", "3 across again", [this] { return Across() == 3; }},
        {"Down", "the next picture", [this] { return files::SelectedPathIndex(view()) == 1; }},
        {"Up", "the first again", [this] { return files::SelectedPathIndex(view()) == 0; }},
        {"P", "the preview off", [this] { return panel().PreviewOn == 0; }},
        {"P", "and on", [this] { return panel().PreviewOn == 1; }},
        {"F", "the frame mode", [this] { return (select().SelectModeBits & 1) == 1; }},
        {"F", "the picture mode", [this] { return (select().SelectModeBits & 1) == 0; }},
    };
    for (const auto& s : steps) {
        Key(s.key);
        EXPECT_TRUE(s.done()) << s.key << ": " << s.what;
    }
    Key("Tab");
    EXPECT_EQ(g.game.play.FrameStyle, (style + 1) & 3);
    for (int i = 0; i < 3; ++i) Key("Tab");
    EXPECT_EQ(g.game.play.FrameStyle, style) << "round the four styles";

    // The zoom knob steps as a click beside it steps it: plus magnifies.
    Key("plus");
    EXPECT_EQ(panel().PreviewZoom, puzzle::ZoomStep(zoom, zoom - 1));
    EXPECT_LT(panel().PreviewZoom, zoom);
    Key("minus");
    Key("KP_Subtract");
    EXPECT_GT(panel().PreviewZoom, zoom);
    for (const char* key : {"Shift+plus", "KP_Add", "plus", "plus", "plus"}) Key(key);
    EXPECT_EQ(panel().PreviewZoom, 369) << "as far as the knob goes";

    // Magnified, Ctrl and an arrow drag the picture 8 pixels that way; in
    // frame mode they drag the frame.
    const Point centre = panel().PreviewCentre;
    Key("Ctrl+Right");
    Key("Ctrl+Down");
    EXPECT_EQ(panel().PreviewCentre, (Point{centre.x - 8, centre.y - 8})) << "the picture follows the pointer";
    Key("F");
    const shared::Rect frame = select().CropFrame;
    Key("Ctrl+Left");
    EXPECT_EQ(select().CropFrame.left, frame.left - 8);
    EXPECT_EQ(select().CropFrame.top, frame.top);
    Key("Ctrl+Up");
    EXPECT_EQ(select().CropFrame.top, frame.top - 8);
    EXPECT_EQ(panel().PreviewCentre, (Point{centre.x - 8, centre.y - 8}));

    Key("BackSpace");
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Select);
}

TEST_F(SetUpKeys, TheCountsStopAtThreeAndSixteen) {
    Register(1);
    Enter();
    Key("Left");
    Key("Shift+Left");
    EXPECT_EQ(Across(), 3);
    EXPECT_EQ(Down(), 3);
    for (int i = 0; i < 15; ++i) {
        Key("Right");
        Key("Shift+Right");
    }
    EXPECT_EQ(Across(), 16);
    EXPECT_EQ(Down(), 16);
}

// The list's knob runs round the preview and can lie over a count's
// slider; the keys still work the count, and the knob stays.
TEST_F(SetUpKeys, TheCountsKeysMissTheListsKnobOverTheirSliders) {
    Register(40, 1);
    Enter();
    for (const auto& [selected, key] : {std::pair{2u, "Right"}, std::pair{12u, "Shift+Right"}}) {
        while (files::SelectedPathIndex(view()) != selected) Key("Down");
        Frame();
        const Point knob = files::KnobPosition(view());
        const shared::Rect slider = selected == 2 ? shared::Rect{300, 7, 464, 39} : shared::Rect{601, 70, 633, 234};
        ASSERT_TRUE(shared::PointInRect({knob.x + 16, knob.y + 16}, slider) ||
                    shared::PointInRect(knob, slider)) << "the knob lies over the slider";
        Key(key);
        EXPECT_EQ(files::SelectedPathIndex(view()), selected) << key;
    }
    EXPECT_EQ(Across(), 4);
    EXPECT_EQ(Down(), 4);
}

// Counts and list steps go on with a held key; buttons take no repeat.
TEST_F(SetUpKeys, RepeatsStepTheCountsAndTheListButPressNoButton) {
    Register(3);
    Enter();
    Frame();
    Key("Right");
    Key("Right", true);
    Key("Shift+Right");
    Key("Shift+Right", true);
    Key("Down");
    Key("Down", true);
    EXPECT_EQ(Across(), 5);
    EXPECT_EQ(Down(), 5);
    EXPECT_EQ(files::SelectedPathIndex(view()), 2u);
    const uint8_t style = g.game.play.FrameStyle;
    const int32_t zoom = panel().PreviewZoom;
    for (const char* key : {"Tab", "F", "P", "plus", "R", "Ctrl+Left", "BackSpace", "Return"}) Key(key, true);
    EXPECT_EQ(g.game.play.FrameStyle, style);
    EXPECT_EQ(select().SelectModeBits, 0u);
    EXPECT_EQ(panel().PreviewOn, 1);
    EXPECT_EQ(panel().PreviewZoom, zoom);
    EXPECT_EQ(files::SelectedPathIndex(view()), 2u);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::GameSelect);
}

TEST_F(SetUpKeys, RandomPicksAPictureAndReturnStarts) {
    Register(40, 1);
    Enter();
    Frame();
    Key("R");
    Frame();
    EXPECT_NE(files::SelectedPathIndex(view()), 0u);
    Key("Return");
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::GameMain);
}

// On a pad: the D-pad steps the list and the across count, the shoulders
// the down count, X the frame style, Y random, B back.
TEST_F(SetUpKeys, ThePadsButtonsInTheSetUp) {
    Register(3);
    Enter();
    Frame();
    const uint8_t style = g.game.play.FrameStyle;
    Pad("dpright");
    Pad("rightshoulder");
    Pad("rightshoulder");
    Pad("leftshoulder");
    Pad("dpdown");
    Pad("x");
    EXPECT_EQ(Across(), 4);
    EXPECT_EQ(Down(), 4);
    EXPECT_EQ(files::SelectedPathIndex(view()), 1u);
    EXPECT_EQ(g.game.play.FrameStyle, (style + 1) & 3);
    Pad("b");
    EXPECT_EQ(g.game.shell.CurrentScene, SceneId::Select);
}

// With the screen effects on, keys pressed while the scene changes in are
// dropped, as clicks then are, and none is kept for afterwards.
TEST_F(SetUpKeys, KeysPressedWhileTheSceneChangesInAreDropped) {
    Register(3);
    ASSERT_TRUE(g.Start());
    ASSERT_TRUE(g.game.shell.options.screenEffects);
    Frame();
    g.game.shell.CurrentScene = SceneId::GameSelect;
    const uint8_t style = g.game.play.FrameStyle;
    int changing = 0;
    do {
        g.fe.PressKey(changing % 2 ? "Tab" : "Right");
        Frame();
        ASSERT_LT(++changing, 600);
    } while (g.game.shell.TransitionBusy != 0);
    ASSERT_GT(changing, 2);
    for (int i = 0; i < 4; ++i) Frame();
    ASSERT_EQ(g.game.scenes.EnteredScene, SceneId::GameSelect);
    EXPECT_EQ(Across(), 3);
    EXPECT_EQ(g.game.play.FrameStyle, style);
    Key("Right");
    EXPECT_EQ(Across(), 4) << "a key after the change plays";
}

}  // namespace
