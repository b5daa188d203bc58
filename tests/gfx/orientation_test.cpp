// Photos whose EXIF block says how they are meant to be seen are fitted the
// right way up, byte for byte as the turned picture would be, and the
// turned fitting itself equals the plain one over a turned picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/exif.h"
#include "gfx/image.h"
#include "gfx/jpeg.h"
#include "gfx/stretch.h"
#include "support/jpeg_files.h"
#include "support/picture_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// An EXIF block holding only an orientation, in either byte order, after
// `before` other tags.
Bytes ExifBlock(uint32_t orientation, bool bigEndian = false, int before = 0, uint16_t type = 3) {
    Bytes out = {'E', 'x', 'i', 'f', 0, 0};
    auto u16 = [&](uint32_t v) {
        if (bigEndian) out.insert(out.end(), {uint8_t(v >> 8), uint8_t(v)});
        else out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)});
    };
    auto u32 = [&](uint32_t v) {
        if (bigEndian) u16(v >> 16), u16(v & 0xFFFF);
        else u16(v & 0xFFFF), u16(v >> 16);
    };
    out.insert(out.end(), bigEndian ? std::initializer_list<uint8_t>{'M', 'M'} : std::initializer_list<uint8_t>{'I', 'I'});
    u16(42);
    u32(8);
    u16(static_cast<uint32_t>(before + 1));
    for (int i = 0; i < before; ++i) {
        u16(0x010F + i);  // the camera's maker and model, as text elsewhere
        u16(2);
        u32(8);
        u32(100);
    }
    u16(0x0112);
    u16(type);
    u32(1);
    u16(orientation);
    u16(0);
    u32(0);
    return out;
}

TEST(ExifOrientation, ReadsTheFirstDirectorysTag) {
    Bytes cut = ExifBlock(6);
    cut.resize(cut.size() - 8);
    Bytes lyingCount = ExifBlock(6);
    lyingCount[6 + 8] = 0xFF;  // more entries than the block holds
    Bytes farDirectory = ExifBlock(6);
    farDirectory[6 + 4] = 0xF0;
    const Bytes xmp = {'h', 't', 't', 'p', ':', '/', '/', 'n', 's', '.'};
    struct Case {
        const char* name;
        Bytes data;
        uint8_t want;
    } cases[] = {
        {"little-endian", ExifBlock(6), 6},
        {"big-endian", ExifBlock(8, true), 8},
        {"after other tags", ExifBlock(3, false, 3), 3},
        {"big-endian after other tags", ExifBlock(5, true, 2), 5},
        {"every value", ExifBlock(7), 7},
        {"zero", ExifBlock(0), 1},
        {"nine", ExifBlock(9), 1},
        {"not a short", ExifBlock(6, false, 0, 4), 1},
        {"cut in its entry", cut, 1},
        {"a count past the end, the tag before it", lyingCount, 6},
        {"directory past the end", farDirectory, 1},
        {"another application's block", xmp, 1},
        {"empty", {}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(gfx::ExifOrientation(c.data), c.want) << c.name;
}

// A picture of w x h with a given colour per pixel, as the averager takes it.
struct Picture {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* Row(int32_t y) const { return rgb.data() + 3 * static_cast<size_t>(y) * width; }
};

Picture Noise(int32_t w, int32_t h, uint32_t seed) {
    std::mt19937 rng(seed);
    Picture p{w, h, std::vector<uint8_t>(3 * static_cast<size_t>(w) * h)};
    for (uint8_t& v : p.rgb) v = static_cast<uint8_t>(rng());
    return p;
}

// The stored picture read the other way: its columns as rows, the first
// column first (or the last first).
Picture Transposed(const Picture& s, bool fromTheRight) {
    Picture t{s.height, s.width, std::vector<uint8_t>(s.rgb.size())};
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x) {
            const int32_t tx = fromTheRight ? s.height - 1 - y : y;
            std::memcpy(&t.rgb[3 * (static_cast<size_t>(x) * t.width + tx)], s.Row(y) + 3 * x, 3);
        }
    return t;
}

std::vector<uint32_t> Pixels(const platform::Surface& s) {
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x) out.push_back(s.PixelAt(x, y));
    return out;
}

TEST(TurnedAverager, EqualsTheAveragerOverTheTurnedPicture) {
    struct Case {
        int32_t w, h, tw, th;
    } cases[] = {
        {48, 64, 640, 480},  // enlarged
        {37, 23, 11, 29},    // shrunk unevenly
        {480, 640, 640, 480},
        {7, 5, 5, 7},        // the same size
        {900, 3, 2, 3},      // columns so tall the sums down are widened
        {1, 1, 3, 2},
    };
    for (const Case& c : cases) {
        for (bool fromTheRight : {false, true}) {
            const Picture stored = Noise(c.w, c.h, static_cast<uint32_t>(c.w * 31 + c.h));
            const Picture seen = Transposed(stored, fromTheRight);
            gfx::AreaAverager plain(seen.width, seen.height, gfx::PixelOrder::Rgb, nullptr, c.tw, c.th);
            for (int32_t y = 0; y < seen.height; ++y) plain.AddRow(seen.Row(y));
            gfx::TurnedAverager turned(c.w, c.h, gfx::PixelOrder::Rgb, nullptr, c.tw, c.th, fromTheRight);
            for (int32_t y = 0; y < c.h; ++y) turned.AddRow(stored.Row(y));
            platform::Surface want(c.tw, c.th, platform::PixelFormat::Xrgb8888);
            platform::Surface got(c.tw, c.th, platform::PixelFormat::Xrgb8888);
            ASSERT_EQ(plain.DrawTo(want, 0, 0), platform::Result::Ok);
            ASSERT_EQ(turned.DrawTo(got, 0, 0), platform::Result::Ok);
            EXPECT_EQ(Pixels(got), Pixels(want)) << c.w << " x " << c.h << " into " << c.tw << " x " << c.th
                                                 << (fromTheRight ? " from the right" : "");
        }
    }
}

class OrientationTest : public testing_support::PictureFolderTest {
protected:
    // A colour JPEG of the stored picture with the EXIF block, if any.
    std::string WriteJpeg(const std::string& name, const Picture& stored, const Bytes& exif) {
        return Write(name, testing_support::EncodeRgbJpeg(stored.width, stored.height, stored.rgb.data(), 95, exif));
    }

    // The file's pixels as the library decodes them, top row first.
    Picture Decoded(const std::string& path) {
        gfx::DibBlocks dib;
        EXPECT_TRUE(gfx::DecodeJpegToDib(path, dib, trace_));
        const gfx::DibInfo info = gfx::ReadDibInfo(dib);
        Picture p{info.width, info.height, std::vector<uint8_t>(3 * static_cast<size_t>(info.width) * info.height)};
        for (int32_t y = 0; y < info.height; ++y) {
            const uint8_t* row = dib.pixels.get() + static_cast<size_t>(info.height - 1 - y) * info.stride;
            for (int32_t x = 0; x < info.width; ++x) {
                uint8_t* out = &p.rgb[3 * (static_cast<size_t>(y) * info.width + x)];
                out[0] = row[3 * x + 2], out[1] = row[3 * x + 1], out[2] = row[3 * x];
            }
        }
        return p;
    }

    // What fitting a picture held whole gives: copied at the screen's size,
    // otherwise scaled onto black.
    std::vector<uint32_t> Fitted(const Picture& seen) {
        platform::Surface s(gfx::kScreenWidth, gfx::kScreenHeight, platform::PixelFormat::Xrgb8888);
        const gfx::PictureRows rows{seen.rgb.data(), 3 * static_cast<ptrdiff_t>(seen.width), seen.width, seen.height,
                                    gfx::PixelOrder::Rgb, nullptr};
        if (seen.width == gfx::kScreenWidth && seen.height == gfx::kScreenHeight) {
            EXPECT_EQ(gfx::CopyPictureToSurface(s, 0, 0, rows), platform::Result::Ok);
        } else {
            gfx::Rect fit;
            gfx::FitRectangle(fit, gfx::kScreenWidth, gfx::kScreenHeight, seen.width, seen.height);
            EXPECT_EQ(gfx::StretchPictureToSurface(s, fit, rows), platform::Result::Ok);
        }
        return Pixels(s);
    }
};

// Where the seen picture's (x, y) is stored, as the EXIF tag defines each
// value: e.g. 6, the stored top row is the seen right-hand column.
void StoredAt(int orientation, int32_t seenW, int32_t seenH, int32_t x, int32_t y, int32_t& sx, int32_t& sy) {
    switch (orientation) {
    case 1: sx = x, sy = y; return;
    case 2: sx = seenW - 1 - x, sy = y; return;
    case 3: sx = seenW - 1 - x, sy = seenH - 1 - y; return;
    case 4: sx = x, sy = seenH - 1 - y; return;
    case 5: sx = y, sy = x; return;
    case 6: sx = y, sy = seenW - 1 - x; return;
    case 7: sx = seenH - 1 - y, sy = seenW - 1 - x; return;
    default: sx = seenH - 1 - y, sy = x; return;  // 8
    }
}

// The stored picture of a seen one, or (back) the seen picture of a stored one.
Picture Turned(int orientation, const Picture& from, bool back) {
    const bool quarter = orientation >= 5;
    Picture to{quarter ? from.height : from.width, quarter ? from.width : from.height,
               std::vector<uint8_t>(from.rgb.size())};
    const Picture& seen = back ? to : from;
    const Picture& stored = back ? from : to;
    for (int32_t y = 0; y < seen.height; ++y)
        for (int32_t x = 0; x < seen.width; ++x) {
            int32_t sx = 0, sy = 0;
            StoredAt(orientation, seen.width, seen.height, x, y, sx, sy);
            const size_t seenAt = 3 * (static_cast<size_t>(y) * seen.width + x);
            const size_t storedAt = 3 * (static_cast<size_t>(sy) * stored.width + sx);
            if (back) {
                std::memcpy(&to.rgb[seenAt], &from.rgb[storedAt], 3);
            } else {
                std::memcpy(&to.rgb[storedAt], &from.rgb[seenAt], 3);
            }
        }
    return to;
}

// A picture meant to be seen with red top left, green top right, blue
// bottom left and white bottom right.
Picture Quarters(int32_t w, int32_t h) {
    Picture p{w, h, std::vector<uint8_t>(3 * static_cast<size_t>(w) * h)};
    const Rgb colours[4] = {{230, 20, 20}, {20, 230, 20}, {20, 20, 230}, {240, 240, 240}};
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const Rgb c = colours[(y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0)];
            uint8_t* out = &p.rgb[3 * (static_cast<size_t>(y) * w + x)];
            out[0] = c.r, out[1] = c.g, out[2] = c.b;
        }
    return p;
}

TEST_F(OrientationTest, EveryOrientationIsShownTheRightWayUp) {
    struct Shape {
        int32_t w, h;  // as seen
    } shapes[] = {{64, 48}, {640, 480}, {30, 46}};
    for (const Shape& shape : shapes) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            const std::string where = std::to_string(shape.w) + " x " + std::to_string(shape.h) + ", orientation " +
                                      std::to_string(orientation);
            const std::string path = WriteJpeg("photo.jpg", Turned(orientation, Quarters(shape.w, shape.h), false),
                                               ExifBlock(static_cast<uint32_t>(orientation), orientation % 2 == 0));
            const gfx::SurfacePtr s = Load(path);
            ASSERT_NE(s, nullptr) << where;
            EXPECT_EQ(Pixels(*s), Fitted(Turned(orientation, Decoded(path), true))) << where;

            gfx::Rect fit;
            gfx::FitRectangle(fit, gfx::kScreenWidth, gfx::kScreenHeight, shape.w, shape.h);
            const int32_t left = fit.left + fit.Width() / 4, right = fit.right - fit.Width() / 4;
            const int32_t top = fit.top + fit.Height() / 4, bottom = fit.bottom - fit.Height() / 4;
            auto near = [&](int32_t x, int32_t y, uint32_t want) {
                const uint32_t got = s->PixelAt(x, y);
                for (int shift : {16, 8, 0}) {
                    const int d = static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF);
                    if (d > 12 || d < -12) return false;
                }
                return true;
            };
            EXPECT_TRUE(near(left, top, 0xE61414)) << where << ": red at the top left";
            EXPECT_TRUE(near(right, top, 0x14E614)) << where << ": green at the top right";
            EXPECT_TRUE(near(left, bottom, 0x1414E6)) << where << ": blue at the bottom left";
            EXPECT_TRUE(near(right, bottom, 0xF0F0F0)) << where << ": white at the bottom right";
        }
    }
}

TEST_F(OrientationTest, NoneOrAnUnreadableBlockShowsThePictureAsStored) {
    const Picture stored = Quarters(64, 48);
    Bytes broken = ExifBlock(6);
    broken[6] = 'X';  // not a TIFF byte order
    for (const Bytes& exif : {Bytes{}, ExifBlock(1), broken}) {
        const std::string path = WriteJpeg("photo.jpg", stored, exif);
        const gfx::SurfacePtr s = Load(path);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(Pixels(*s), Fitted(Decoded(path))) << exif.size();
    }
}

}  // namespace
