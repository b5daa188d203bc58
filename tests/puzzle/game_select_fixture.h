// A started headless game in a fresh working directory with registered
// pictures, entering the set-up scene the way the main menu leaves for it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/list_panel.h"
#include "files/path_list.h"
#include "game/game.h"
#include "support/headless_game.h"
#include "support/picture_files.h"
#include "support/scratch_dir.h"

namespace testing_support {

// A 640 x 480 picture whose colour tells where in it a pixel lies: red
// grows to the right, green downwards, blue is the picture's number.
inline void WriteGradientPicture(const std::string& path, int number, int width = 640, int height = 480) {
    WriteBmp(path, width, height, [&](int x, int y) {
        return Colour{static_cast<uint8_t>(x * 255 / (width - 1)), static_cast<uint8_t>(y * 255 / (height - 1)),
                      static_cast<uint8_t>(number * 40)};
    });
}

class GameSelectTest : public ::testing::Test {
protected:
    // Registers count pictures: the first `real` are gradient bitmaps, the
    // rest empty files (a name in the list, a black preview).
    void Register(int count, int real = 3) {
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "pic%03d.bmp", i);
            const std::string path = dir.Touch(name);
            if (i < real) WriteGradientPicture(path, i);
            paths.push_back(path);
        }
        WritePathList(paths);
    }

    // Starts the game and enters the set-up scene with the effects off, so
    // the scene's first tick runs in the frame that enters it.
    void Enter() {
        ASSERT_TRUE(g.Start());
        g.game.shell.options.screenEffects = false;
        g.Frame();  // the title
        g.game.shell.CurrentScene = shared::SceneId::GameSelect;
        g.fe.MovePointer({10, 470});
        Frame();
        ASSERT_EQ(g.game.scenes.EnteredScene, shared::SceneId::GameSelect);
    }

    shared::SceneId Frame() {
        g.fe.Advance(16);
        return last = g.Frame();
    }
    void Move(int x, int y) { g.fe.MovePointer({x, y}); }
    // Press at (x, y), hold for `held` frames, release and run one frame.
    shared::SceneId Click(int x, int y, int held = 1) {
        Move(x, y);
        g.fe.ButtonDown();
        for (int i = 0; i < held; ++i) Frame();
        g.fe.ButtonUp();
        return Frame();
    }
    // Press at `from`, drag through `to` in equal steps, release.
    void Drag(shared::Point from, shared::Point to, int steps) {
        Move(from.x, from.y);
        g.fe.ButtonDown();
        Frame();
        for (int i = 1; i <= steps; ++i) {
            Move(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
            Frame();
        }
        g.fe.ButtonUp();
        Frame();
    }

    const platform::Surface& Screen() const { return *g.fe.LastFrame(); }
    files::ListPanel& panel() { return g.game.files.panel; }
    files::PathListView& view() { return g.game.files.pathList; }
    puzzle::GameSelectState& select() { return g.game.play.gameSelect; }

    ScratchDir dir;
    HeadlessGame g;
    std::vector<std::string> paths;
    shared::SceneId last = shared::SceneId::Quit;
};

}  // namespace testing_support
