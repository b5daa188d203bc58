// The desktop icons at the small sizes of menus and panels: Pomu's face,
// drawn for each size with a strong outline, not the large icon's board of
// panels scaled down to a smudge.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/icon.h"

namespace {

struct Pixel {
    uint8_t a, r, g, b;
    double Luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
    bool Dark() const { return a > 200 && Luma() < 80; }
};

class Icon {
public:
    explicit Icon(int size) {
        const auto path = std::filesystem::path(POMURU_BINARY_DIR) / "icons" / (std::to_string(size) + ".png");
        image_ = cairo_image_surface_create_from_png(path.c_str());
    }
    ~Icon() { cairo_surface_destroy(image_); }
    Icon(const Icon&) = delete;
    Icon& operator=(const Icon&) = delete;
    bool Loaded() const { return cairo_surface_status(image_) == CAIRO_STATUS_SUCCESS; }
    int Width() const { return cairo_image_surface_get_width(image_); }
    int Height() const { return cairo_image_surface_get_height(image_); }
    Pixel At(int x, int y) const {
        const unsigned char* row = cairo_image_surface_get_data(image_) + y * cairo_image_surface_get_stride(image_);
        uint32_t v;
        std::memcpy(&v, row + 4 * x, 4);
        return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    }

private:
    cairo_surface_t* image_;
};

TEST(SmallIcons, AreAFaceWithAStrongOutlineFillingTheirSquare) {
    for (int size : {16, 24, 32}) {
        SCOPED_TRACE(size);
        Icon icon(size);
        ASSERT_TRUE(icon.Loaded());
        ASSERT_EQ(icon.Width(), size);
        ASSERT_EQ(icon.Height(), size);
        // Round: the corners stay empty.
        EXPECT_EQ(icon.At(0, size - 1).a, 0);
        EXPECT_EQ(icon.At(size - 1, size - 1).a, 0);
        // Across the middle, the face reaches nearly from edge to edge and
        // the first and last pixels it covers are its dark outline.
        const int mid = size / 2 + size / 16;
        int left = 0, right = size - 1;
        while (left < size && icon.At(left, mid).a < 128) ++left;
        while (right >= 0 && icon.At(right, mid).a < 128) --right;
        EXPECT_LE(left, 2);
        EXPECT_GE(right, size - 3);
        EXPECT_TRUE(icon.At(left, mid).Dark() || icon.At(left + 1, mid).Dark());
        EXPECT_TRUE(icon.At(right, mid).Dark() || icon.At(right - 1, mid).Dark());
        // Inside it, pink, with two dark eyes on the eye line.
        const Pixel centre = icon.At(size / 2, size * 3 / 4);
        EXPECT_GT(centre.r, 200);
        EXPECT_GT(centre.r, centre.g + 20);
        int eyes = 0;
        bool inEye = false;
        for (int x = left + 2; x <= right - 2; ++x) {
            bool dark = false;
            for (int y = size / 2 - 1; y <= size / 2 + 1; ++y) dark = dark || icon.At(x, y).Luma() < 110;
            eyes += dark && !inEye;
            inEye = dark;
        }
        EXPECT_EQ(eyes, 2);
    }
}

// The window carries the desktop's own pictures at each size it is shown
// at, so its title bar shows the small face, not the large icon shrunk.
TEST(WindowIcon, CarriesTheDesktopIconAtEachSize) {
    const int sizes[] = {16, 24, 32, 48, 256};
    const auto pngs = resources::IconPngs();
    ASSERT_EQ(pngs.size(), std::size(sizes));
    for (size_t i = 0; i < pngs.size(); ++i) {
        SCOPED_TRACE(sizes[i]);
        const auto path = std::filesystem::path(POMURU_BINARY_DIR) / "icons" / (std::to_string(sizes[i]) + ".png");
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> desktop{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(std::equal(pngs[i].begin(), pngs[i].end(), desktop.begin(), desktop.end()));
    }
}

}  // namespace
