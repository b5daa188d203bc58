// The replay tool's frames stay the same from version to version: a
// replay that steps the list scenes and changes scenes writes shots whose
// pixels match the checksums taken before pictures were loaded in the
// background. Whatever is done off the frame, a replay still shows every
// picture in the frame it showed it before.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/replay.h"
#include "support/scratch_dir.h"
#include "support/picture_files.h"

namespace {

using testing_support::Colour;

// A few pictures of every shape the fitting meets: a photo-like JPEG
// wider than the screen, a bitmap of the screen's own size, a tall one, a
// long panorama and a bitmap slightly larger than the screen. Not in
// pictures/, which the replay's first start would register by itself.
void DrawPictures() {
    std::filesystem::create_directory("drawn");
    auto wave = [](int x, int y, int w, int h) {
        return Colour{static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h),
                      static_cast<uint8_t>((x * 7 + y * 13) % 256)};
    };
    testing_support::WriteJpeg("drawn/a.jpg", 1200, 900, [&](int x, int y) { return wave(x, y, 1200, 900); });
    testing_support::WriteBmp("drawn/b.bmp", 640, 480, [](int x, int y) {
        return Colour{static_cast<uint8_t>((x / 40 + y / 40) % 2 ? 230 : 30), 120, static_cast<uint8_t>(y / 2)};
    });
    testing_support::WriteBmp("drawn/c.bmp", 300, 900, [&](int x, int y) { return wave(y, x, 900, 300); });
    testing_support::WriteJpeg("drawn/d.jpg", 2000, 600, [](int x, int y) {
        return Colour{static_cast<uint8_t>((x ^ y) & 0xFF), static_cast<uint8_t>(x / 8), 90};
    });
    testing_support::WriteBmp("drawn/e.bmp", 800, 600, [&](int x, int y) { return wave(800 - x, y, 800, 600); });
    testing_support::WriteJpeg("drawn/f.jpg", 481, 641, [](int x, int y) {
        return Colour{200, static_cast<uint8_t>((x * y) >> 8), static_cast<uint8_t>(x % 64 * 4)};
    });
}

// FNV-1a over the shot's pixels, row by row.
uint64_t PixelSum(const std::filesystem::path& png) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    uint64_t h = 14695981039346656037ull;
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        const unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        const int width = cairo_image_surface_get_width(image);
        for (int y = 0; y < cairo_image_surface_get_height(image); ++y) {
            for (int i = 0; i < 4 * width; ++i) {
                h ^= data[static_cast<size_t>(y) * stride + i];
                h *= 1099511628211ull;
            }
        }
    }
    cairo_surface_destroy(image);
    return h;
}

// Taken from the replay as it ran before pictures were loaded off the frame
// (and taken again whenever the artwork of the atlas changes).
const std::map<std::string, uint64_t> kExpected = {
    {"clear", 0xdfdb751601d89ec6ull},
    {"list-again", 0x826c9f546914d564ull},
    {"list-down-0", 0xe9a5722bda3206b4ull},
    {"list-down-1", 0xda0b263676e76449ull},
    {"list-down-2", 0x4162f4a1be768b14ull},
    {"list-down-3", 0x7ce75872e0bdbf12ull},
    {"list-dropped", 0x5dbb38354639d413ull},
    {"list-settled", 0xd1835a702067eca7ull},
    {"list-step-again", 0xe95c5348920ae0afull},
    {"list-step-again-1", 0xad6e5bb44c4c0f45ull},
    {"list-up-0", 0x5337adf3641ded14ull},
    {"list-up-1", 0x57f520a55e5b7e9ull},
    {"list-up-2", 0xee663617e3b915b3ull},
    {"list-wheel-0", 0xa4259fd3618c2519ull},
    {"list-wheel-1", 0x4555315c6707abbdull},
    {"list-wheel-2", 0x81032514c10dd91dull},
    {"main-again-changing", 0xa1aa8eeb10501b1full},
    {"main-changing", 0x4019d1d96be15e4bull},
    {"main-entered", 0x24ba83f88297abf5ull},
    {"main-leaving", 0x63070d56e621496bull},
    {"setup-after-clear", 0x2d55b9b0a55678d2ull},
    {"setup-again", 0xde30b6fa71380d5aull},
    {"setup-changing", 0xb551c1691dd51b6bull},
    {"setup-down-0", 0x877785eab2d5f6ceull},
    {"setup-down-1", 0xcae75977111cf7eull},
    {"setup-down-2", 0xd71f3c8f9083ba07ull},
    {"setup-entered", 0xd4fd30ba29379daeull},
    {"setup-leaving", 0x9f79f482ef0e5cf6ull},
    {"setup-random-0", 0xd6b3980fe95bc69aull},
    {"setup-random-1", 0x41bc7c40ea603c8dull},
    {"setup-random-2", 0x3f67072a0dc721c3ull},
    {"setup-random-held", 0xf9c2f0f4412b041full},
    {"setup-wheel-0", 0x40441b9bdb56214aull},
    {"setup-wheel-1", 0x815b52c428fc6560ull},
    {"setup-wheel-2", 0xb8d31022404a4482ull},
    {"setup-zoomed", 0xf7a39ebc65122dd0ull},
    {"title", 0x688ca1eac7b2d8b6ull},
};

TEST(ReplayFrames, ListStepsAndSceneChangesShowTheSameFramesAsBefore) {
    testing_support::ScratchDir dir{testing_support::ScratchDir::kSound};
    DrawPictures();
    std::ifstream in(std::string(POMURU_SOURCE_DIR) + "/tests/app/list_and_scenes.replay");
    std::stringstream text;
    text << in.rdbuf();
    app::ReplayScript script;
    std::string error;
    ASSERT_TRUE(app::ParseReplayScript(text.str(), script, error)) << error;
    std::filesystem::create_directory("shots");
    ASSERT_EQ(app::RunReplay(script, dir.Path("shots"), error), 0) << error;

    std::map<std::string, uint64_t> sums;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path("shots")))
        sums[entry.path().stem().string()] = PixelSum(entry.path());
    std::ostringstream table;
    for (const auto& [name, sum] : sums) table << "    {\"" << name << "\", 0x" << std::hex << sum << "ull},\n";
    EXPECT_EQ(sums, kExpected) << "the shots as they are now:\n" << table.str();
}

}  // namespace
