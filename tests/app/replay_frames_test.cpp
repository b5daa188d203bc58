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

// Taken from the replay as it ran before pictures were loaded off the frame.
const std::map<std::string, uint64_t> kExpected = {
    {"clear", 0xdfdb751601d89ec6ull},
    {"list-again", 0x3c0e5528e7bd9477ull},
    {"list-down-0", 0xe5968ec79d184ee4ull},
    {"list-down-1", 0x43d0e83748b52a4eull},
    {"list-down-2", 0x9011479d748248dbull},
    {"list-down-3", 0xa8bf25057d891416ull},
    {"list-dropped", 0x632c6d7b521402e0ull},
    {"list-settled", 0xc54cf31d1581ae48ull},
    {"list-step-again", 0x547a23aae6a25a26ull},
    {"list-step-again-1", 0x2c85fc83438fbbc5ull},
    {"list-up-0", 0xb439ea4ddbf30436ull},
    {"list-up-1", 0x7196f1047561cacfull},
    {"list-up-2", 0x2ba40579fb42e15aull},
    {"list-wheel-0", 0xcb3dfab2f172e0dfull},
    {"list-wheel-1", 0xc5bd91785f245a86ull},
    {"list-wheel-2", 0xdc9ff18a83e76c56ull},
    {"main-again-changing", 0x11dce775315f0c27ull},
    {"main-changing", 0x9d9fd748bdb341d0ull},
    {"main-entered", 0x7df723603582017bull},
    {"main-leaving", 0x48a7293de852f47dull},
    {"setup-after-clear", 0x33a5eec7a9db94ull},
    {"setup-again", 0xba22b0d07e799fb7ull},
    {"setup-changing", 0xc8cd693389ea139cull},
    {"setup-down-0", 0xf4a578f5560e246ull},
    {"setup-down-1", 0x4142834f737b95e1ull},
    {"setup-down-2", 0x4c824c9844efcbcdull},
    {"setup-entered", 0x125f324ad28a5b2dull},
    {"setup-leaving", 0xf49d6b588d7e3415ull},
    {"setup-random-0", 0x85dd5ab6ce4db580ull},
    {"setup-random-1", 0xd25edd9133282a6eull},
    {"setup-random-2", 0xe0bd16765ed490eaull},
    {"setup-random-held", 0x720fc19269db519dull},
    {"setup-wheel-0", 0x8466a0d343ffb64full},
    {"setup-wheel-1", 0x2157e3f5d2bc1fc4ull},
    {"setup-wheel-2", 0x90b6e84ff62f8295ull},
    {"setup-zoomed", 0x2898f66d4a382c6full},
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
