// The fitted-picture cache and its loader thread, on the headless front
// end: pictures fitted once per version of their file, the same bytes as a
// load of their own in every display format, and requests that arrive in
// later frames when the front end lets them.
#include "gfx/picture_loader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "gfx/image.h"
#include "platform/headless/headless_frontend.h"
#include "support/picture_files.h"
#include "support/scratch_dir.h"

namespace {

using platform::MemoryPlacement;
using platform::PixelFormat;
using testing_support::Colour;

gfx::Display DisplayOf(platform::FrontEnd& fe, PixelFormat format) {
    gfx::Display display;
    display.DisplayDevice = std::make_unique<gfx::Device>();
    display.DisplayDevice->frontEnd = &fe;
    display.DisplayDevice->format = format;
    return display;
}

bool SameBytes(const platform::Surface& a, const platform::Surface& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Format() != b.Format()) return false;
    for (int32_t y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.Row(y), b.Row(y), static_cast<size_t>(a.Width()) * a.BytesPerPixel()) != 0) return false;
    return true;
}

Colour Pattern(int x, int y) {
    return Colour{static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y ^ x), static_cast<uint8_t>(y * 5)};
}

class PictureLoaderTest : public ::testing::Test {
protected:
    testing_support::ScratchDir dir;
    platform::HeadlessFrontEnd fe;
    shared::Trace trace{.lines = {}, .echo = false};
};

// Every shape and kind, taken into every format, is what a load of its own
// makes; and taking it again, in any format, fits nothing anew.
TEST_F(PictureLoaderTest, TakenPicturesAreTheLoadsBytesInEveryFormat) {
    const std::string jpeg = dir.Touch("photo.jpg"), wide = dir.Touch("wide.bmp"), exact = dir.Touch("exact.bmp");
    testing_support::WriteJpeg(jpeg, 900, 700, Pattern);
    testing_support::WriteBmp(wide, 1000, 300, Pattern);
    testing_support::WriteBmp(exact, 640, 480, Pattern);
    gfx::PictureLoader loader(fe);
    for (const PixelFormat format : {PixelFormat::Xrgb8888, PixelFormat::Rgb565, PixelFormat::Rgb555}) {
        gfx::Display display = DisplayOf(fe, format);
        for (const std::string& path : {jpeg, wide, exact}) {
            const gfx::SurfacePtr taken = loader.Take(display, path, MemoryPlacement::Video, trace);
            const gfx::SurfacePtr loaded = gfx::LoadImageToSurface(display, path, MemoryPlacement::Video, trace);
            ASSERT_TRUE(taken && loaded) << path;
            EXPECT_TRUE(SameBytes(*taken, *loaded)) << path << " in format " << static_cast<int>(format);
            EXPECT_EQ(loader.FitsOf(path), 1u) << path;
        }
    }
}

// A file written again is fitted afresh; one left alone never is, however
// often it is asked for.
TEST_F(PictureLoaderTest, AChangedFileIsFittedAgain) {
    const std::string path = dir.Touch("changing.bmp");
    testing_support::WriteFlatBmp(path, 320, 240, Colour{255, 0, 0});
    gfx::PictureLoader loader(fe);
    gfx::Display display = DisplayOf(fe, PixelFormat::Xrgb8888);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(loader.Take(display, path, MemoryPlacement::Video, trace));
    EXPECT_EQ(loader.FitsOf(path), 1u);
    // The same size and a later time; the time alone would tell it too.
    testing_support::WriteFlatBmp(path, 320, 240, Colour{0, 0, 255});
    const timespec times[2] = {{0, UTIME_NOW}, {time(nullptr) + 5, 123}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    const gfx::SurfacePtr blue = loader.Take(display, path, MemoryPlacement::Video, trace);
    ASSERT_TRUE(blue);
    EXPECT_EQ(blue->PixelAt(320, 240), 0x0000FFu);
    EXPECT_EQ(loader.FitsOf(path), 2u);
}

// What cannot be shown gives none, with its reason each time it is taken,
// as each load traced it; a file that turns up later is fitted then.
TEST_F(PictureLoaderTest, MissingAndBadFilesGiveNoneWithTheirReasonEveryTime) {
    const std::string bad = dir.Touch("bad.jpg");
    std::ofstream(bad, std::ios::binary) << "not a picture at all";
    gfx::PictureLoader loader(fe);
    gfx::Display display = DisplayOf(fe, PixelFormat::Xrgb8888);
    shared::Trace own{.lines = {}, .echo = false};
    EXPECT_FALSE(gfx::LoadImageToSurface(display, bad, MemoryPlacement::Video, own));
    ASSERT_FALSE(own.lines.empty());
    for (int i = 1; i <= 2; ++i) {
        EXPECT_FALSE(loader.Take(display, bad, MemoryPlacement::Video, trace));
        EXPECT_EQ(trace.lines.size(), i * own.lines.size());
        EXPECT_EQ(trace.lines.back(), own.lines.back());
    }
    EXPECT_EQ(loader.FitsOf(bad), 1u);

    const std::string later = (dir.path() / "pics" / "later.bmp").string();
    EXPECT_FALSE(loader.Take(display, later, MemoryPlacement::Video, trace));
    testing_support::WriteFlatBmp(later, 64, 48, Colour{0, 255, 0});
    EXPECT_TRUE(loader.Take(display, later, MemoryPlacement::Video, trace));
    EXPECT_FALSE(loader.Take(display, "", MemoryPlacement::Video, trace));
}

// The cache keeps to its bound, the least recently used pictures going
// first; the ones in use stay.
TEST_F(PictureLoaderTest, TheCacheKeepsToItsBoundDroppingTheOldest) {
    gfx::PictureLoader loader(fe);
    gfx::Display display = DisplayOf(fe, PixelFormat::Xrgb8888);
    const std::string first = dir.Touch("0.bmp");
    testing_support::WriteFlatBmp(first, 64, 48, Colour{1, 2, 3});
    const size_t fitted = 640 * 480 * 3;
    const int count = static_cast<int>(gfx::PictureLoader::kCacheBytes / fitted) + 8;
    for (int i = 1; i < count; ++i) {
        const std::string path = dir.Touch(std::to_string(i) + ".bmp");
        testing_support::WriteFlatBmp(path, 64, 48, Colour{static_cast<uint8_t>(i), 2, 3});
        ASSERT_TRUE(loader.Take(display, path, MemoryPlacement::Video, trace));
        // The first is used all along.
        ASSERT_TRUE(loader.Take(display, first, MemoryPlacement::Video, trace));
        ASSERT_LE(loader.CachedBytes(), gfx::PictureLoader::kCacheBytes);
    }
    EXPECT_EQ(loader.FitsOf(first), 1u);
    const std::string oldest = (dir.path() / "pics" / "1.bmp").string();
    ASSERT_TRUE(loader.Take(display, oldest, MemoryPlacement::Video, trace));
    EXPECT_EQ(loader.FitsOf(oldest), 2u);
}

// On the desktop a request returns at once and the picture is ready a few
// frames later; a newer preview makes the older one still waiting stale.
TEST_F(PictureLoaderTest, RequestsArriveLaterWhenTheFrontEndLetsThem) {
    fe.SetLoadsWithinFrame(false);
    std::vector<std::string> paths;
    for (int i = 0; i < 4; ++i) {
        paths.push_back(dir.Touch("p" + std::to_string(i) + ".jpg"));
        testing_support::WriteJpeg(paths.back(), 1600, 1200, Pattern);
    }
    gfx::PictureLoader loader(fe);
    loader.Request(paths[0], gfx::LoadPriority::Preview);
    for (int i = 1; i < 4; ++i) loader.Request(paths[i], gfx::LoadPriority::Preview);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!loader.Ready(paths[3]) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(loader.Ready(paths[3]));
    // One of the earlier three may have been under way when the next came;
    // the others never started.
    EXPECT_LE(loader.FitsOf(paths[0]) + loader.FitsOf(paths[1]) + loader.FitsOf(paths[2]), 1u);
    EXPECT_EQ(loader.FitsOf(paths[3]), 1u);

    // Fits ahead run when nothing else waits.
    loader.RequestAhead({paths[1], paths[2]});
    while (!(loader.Ready(paths[1]) && loader.Ready(paths[2])) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(loader.Ready(paths[1]) && loader.Ready(paths[2]));
}

}  // namespace
