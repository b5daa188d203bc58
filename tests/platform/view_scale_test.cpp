/*
 * Checks the arithmetic between the 640 by 480 game picture and the screen: which whole scale a
 * window gets, and which game pixel lies under a pointer position.
 */
#include "platform/view_scale.h"

#include <gtest/gtest.h>

namespace {

// The smaller quotient decides: for 1920 by 1080, 1920 / 640 is 3 but (1080 - 73) / 480 is 2.
TEST(ViewScale, TheLargestWholeScaleThatFitsTheWorkAreaWithItsChrome) {
    const struct {
        int32_t width, height, chrome, scale;
    } cases[] = {
        {1280, 1024, 73, 1},  // the test display: 1024 - 73 holds one 480, not two
        {1920, 1080, 73, 2},  {2560, 1440, 73, 2}, {3840, 2160, 73, 4},
        {1366, 768, 73, 1},   {800, 600, 73, 1},   {600, 400, 73, 1},  // never below 1
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::WindowScale(c.width, c.height, c.chrome), c.scale) << c.width << "x" << c.height;
}

TEST(ViewScale, PointerPositionsMapBackToGameCoordinates) {
    const struct {
        double x, y;
        int32_t areaWidth, areaHeight;
        shared::Point game;
    } cases[] = {
        {0, 0, 640, 480, {0, 0}},         {639, 479, 640, 480, {639, 479}},
        {1279, 959, 1280, 960, {639, 479}}, {2, 3, 1280, 960, {1, 1}},
        // Full screen on a wide monitor: bars left and right.
        {240, 0, 1920, 1080, {0, 0}},     {1679, 1079, 1920, 1080, {639, 479}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::MapToGame(c.x, c.y, c.areaWidth, c.areaHeight), c.game) << c.x << "," << c.y;
}

}  // namespace
