// Which decoder a file reaches, told by its bytes, and what PNG and GIF
// files of every kind look like once fitted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/image.h"
#include "support/jpeg_files.h"
#include "support/picture_files.h"
#include "support/picture_folder.h"
#include "support/png_gif_files.h"

namespace {

namespace fs = std::filesystem;
using png_gif::Bytes;

// Channels are held as int so that a failed comparison prints numbers; uint8_t would stream as
// characters.
struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Takes the pixel as 0xRRGGBB and drops whatever lies above bit 23: 0x00C86432 gives (200, 100,
// 50).
Rgb PixelRgb(const gfx::Surface& s, int x, int y) {
    const uint32_t v = s.PixelAt(x, y);
    return {static_cast<int>(v >> 16 & 0xFF), static_cast<int>(v >> 8 & 0xFF), static_cast<int>(v & 0xFF)};
}

Bytes SmallJpeg() {
    const std::vector<uint8_t> grey(16 * 16 * 3, 200);
    return testing_support::EncodeRgbJpeg(16, 16, grey.data(), 75);
}

using PictureKindsTest = testing_support::PictureFolderTest;

// The bitmap helper writes to a path, so the bytes go through a file and are read back in binary
// mode, without newline translation. The file stays at scratch afterwards.
Bytes BmpBytes(const fs::path& scratch) {
    testing_support::WriteFlatBmp(scratch.string(), 8, 8, {10, 20, 30});
    std::ifstream in(scratch, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST_F(PictureKindsTest, TheBytesDecideTheDecoderNotTheName) {
    const Bytes jpeg = SmallJpeg();
    const Bytes bmp = BmpBytes(dir_ / "scratch");
    const Bytes png = png_gif::Png(png_gif::PngShape{}, [](uint32_t, uint32_t, int) { return 90u; });
    const Bytes gif = png_gif::Gif(4, 4, {90, 90, 90}, {png_gif::FlatFrame(4, 4, 0)});
    struct Case {
        const char* name;
        Bytes bytes;
        gfx::PictureKind kind;
    } cases[] = {
        {"photo.gif", jpeg, gfx::PictureKind::Jpeg}, {"photo", jpeg, gfx::PictureKind::Jpeg},
        {"a.jpg", bmp, gfx::PictureKind::Bitmap},    {"a.png", gif, gfx::PictureKind::Gif},
        {"a.bmp", png, gfx::PictureKind::Png},       {"A.JPEG", jpeg, gfx::PictureKind::Jpeg},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gfx::PictureKindOf(c.bytes), c.kind) << c.name;
        // The kind alone would not show which decoder ran. Loading GIF bytes under a .png name, or
        // JPEG bytes under no extension, also proves that the load itself ignores the name.
        EXPECT_NE(Load(Write(c.name, c.bytes)), nullptr) << c.name;
    }

    // Kinds the desktop could decode but the game does not take are turned
    // away before any decoder sees them, and the trace names the file.
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>";
    // The last four are near misses: GIF88a is neither GIF87a nor GIF89a, the PNG signature lacks
    // its eighth byte, B comes without its M, and the empty file has nothing to read at all.
    const Bytes others[] = {
        Bytes(svg.begin(), svg.end()),
        {'I', 'I', 0x2A, 0, 8, 0, 0, 0},  // TIFF
        {'G', 'I', 'F', '8', '8', 'a', 4, 0, 4, 0},
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A},
        {'B'},
        {},
    };
    for (size_t i = 0; i < std::size(others); ++i) {
        // Emptied each round so that a trace line found below comes from this load and not an
        // earlier one.
        trace_.lines.clear();
        const std::string path = Write("other" + std::to_string(i) + ".png", others[i]);
        EXPECT_EQ(gfx::PictureKindOf(others[i]), gfx::PictureKind::None) << i;
        EXPECT_EQ(Load(path), nullptr) << i;
        EXPECT_TRUE(Traced(path)) << i;
    }
}

// A picture split down the middle: the left half's and the right half's
// colours once fitted (a 32 x 24 picture fills the screen 20 times over).
struct Halves {
    Rgb left, right;
};

// Both points lie well inside their halves: at 20 times the size they fall in source columns 5 and
// 27 of row 12, while the seam is at x = 320. Blending there by the scaler cannot reach them.
Halves HalvesOf(const gfx::Surface& s) { return {PixelRgb(s, 100, 240), PixelRgb(s, 540, 240)}; }

TEST_F(PictureKindsTest, PngOfEveryKindIsShownWithAlphaOverBlack) {
    using png_gif::PngShape;
    // The type is PNG's own colour type: 0 grey, 2 colour, 3 palette, 4 grey with alpha, 6 colour
    // with alpha. Transparency means different things by type: for grey it is one 16-bit value, so
    // {0, 255} makes sample 255 vanish, while for a palette it is one alpha byte per entry, from
    // entry 0 on.
    auto Shape = [](int depth, int type, Bytes palette = {}, Bytes transparency = {}, bool interlaced = false) {
        return PngShape{32, 24, depth, type, std::move(palette), std::move(transparency), interlaced};
    };
    // Samples that widen to exactly 85 and 255 at each depth.
    auto grey = [](int depth) { return [depth](uint32_t x, uint32_t, int) {
        // A third of the maximum divides evenly from depth 2 up: 1 of 3, 5 of 15, 85 of 255 and
        // 21845 of 65535 are all 85 when widened. Depth 1 has no such third, so its case brings
        // its own samples, 0 and 1.
        const uint32_t max = (1u << depth) - 1;
        return x < 16 ? max / 3 : max;
    }; };
    auto rgb16 = [](uint32_t x, uint32_t, int c) -> uint32_t {
        const uint32_t left[3] = {200, 100, 50}, right[3] = {0, 30, 250};
        // Times 257 repeats the byte in both halves of the sample, 200 becoming 0xC8C8, so 16 bits
        // narrow to exactly 200. The 8-bit colour case shifts the same samples back down by 8.
        return (x < 16 ? left[c] : right[c]) * 257;
    };
    auto rgba = [](int depth) { return [depth](uint32_t x, uint32_t, int c) -> uint32_t {
        const uint32_t left[4] = {200, 100, 50, 255}, right[4] = {200, 100, 50, 51};
        // Alpha is widened along with the colours: 51 * 257 is 13107 of 65535, still exactly a
        // fifth, so both depths expect the same result.
        return (x < 16 ? left[c] : right[c]) * (depth == 16 ? 257 : 1);
    }; };
    // Both halves store grey 250 and differ only in alpha, so a right half that shows 250 means
    // the alpha was ignored.
    auto greyAlpha = [](uint32_t x, uint32_t, int c) -> uint32_t { return c == 0 ? 250 : x < 16 ? 255 : 0; };
    // The left half uses the palette's second entry and the right half its first. The single alpha
    // byte in the last palette case therefore clears the right half, and the left, having no alpha
    // byte, stays opaque.
    auto index = [](uint32_t x, uint32_t, int) -> uint32_t { return x < 16 ? 1 : 0; };
    const Bytes palette = {0, 30, 250, 200, 100, 50};
    const Halves colour{{200, 100, 50}, {0, 30, 250}};
    const Halves greys{{85, 85, 85}, {255, 255, 255}};
    struct Case {
        const char* name;
        PngShape shape;
        std::function<uint32_t(uint32_t, uint32_t, int)> sample;
        Halves want;
    } cases[] = {
        {"grey 1", Shape(1, 0), [](uint32_t x, uint32_t, int) { return x < 16 ? 0u : 1u; }, {{0, 0, 0}, {255, 255, 255}}},
        {"grey 2", Shape(2, 0), grey(2), greys},
        {"grey 4", Shape(4, 0), grey(4), greys},
        {"grey 8", Shape(8, 0), grey(8), greys},
        {"grey 16", Shape(16, 0), grey(16), greys},
        {"grey with a transparent value", Shape(8, 0, {}, {0, 255}), grey(8), {{85, 85, 85}, {0, 0, 0}}},
        {"grey and alpha", Shape(8, 4), greyAlpha, {{250, 250, 250}, {0, 0, 0}}},
        {"colour 8", Shape(8, 2), [&](uint32_t x, uint32_t y, int c) { return rgb16(x, y, c) >> 8; }, colour},
        {"colour 16", Shape(16, 2), rgb16, colour},
        {"colour interlaced", Shape(16, 2, {}, {}, true), rgb16, colour},
        {"palette 1", Shape(1, 3, palette), index, colour},
        {"palette 2", Shape(2, 3, palette), index, colour},
        {"palette 4", Shape(4, 3, palette), index, colour},
        {"palette 8", Shape(8, 3, palette), index, colour},
        {"palette with alpha", Shape(8, 3, palette, {0}), index, {{200, 100, 50}, {0, 0, 0}}},
        // Alpha 51 of 255 leaves a fifth of the colour.
        {"alpha 8", Shape(8, 6), rgba(8), {{200, 100, 50}, {40, 20, 10}}},
        {"alpha 16", Shape(16, 6), rgba(16), {{200, 100, 50}, {40, 20, 10}}},
    };
    for (const Case& c : cases) {
        const gfx::SurfacePtr s = Load(Write("p.png", png_gif::Png(c.shape, c.sample)));
        // Stops here on a failed load, as the surface is dereferenced next.
        ASSERT_NE(s, nullptr) << c.name;
        const Halves got = HalvesOf(*s);
        EXPECT_EQ(got.left, c.want.left) << c.name;
        EXPECT_EQ(got.right, c.want.right) << c.name;
    }
}

TEST_F(PictureKindsTest, GifShowsItsFirstImageOnly) {
    using png_gif::GifFrame;
    // White, the third colour, appears only in the later frames, so any white in the result would
    // come from them.
    const Bytes colours = {200, 100, 50, 0, 30, 250, 255, 255, 255};
    std::vector<uint8_t> split(32 * 24);
    for (size_t i = 0; i < split.size(); ++i) split[i] = i % 32 < 16 ? 0 : 1;
    GifFrame halves{0, 0, 32, 24, split, -1};
    GifFrame seeThrough = halves;
    // Index 1 fills the right half. The -1 in halves matches no index, which leaves that frame
    // opaque.
    seeThrough.transparent = 1;
    struct Case {
        const char* name;
        std::vector<GifFrame> frames;
        Halves want;
    } cases[] = {
        {"one image", {halves}, {{200, 100, 50}, {0, 30, 250}}},
        {"later frames are never decoded", {halves, png_gif::FlatFrame(32, 24, 2), png_gif::FlatFrame(32, 24, 2)},
         {{200, 100, 50}, {0, 30, 250}}},
        {"transparent over black", {seeThrough, png_gif::FlatFrame(32, 24, 2)}, {{200, 100, 50}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        const gfx::SurfacePtr s = Load(Write("g.gif", png_gif::Gif(32, 24, colours, c.frames)));
        ASSERT_NE(s, nullptr) << c.name;
        const Halves got = HalvesOf(*s);
        EXPECT_EQ(got.left, c.want.left) << c.name;
        EXPECT_EQ(got.right, c.want.right) << c.name;
    }
}

TEST_F(PictureKindsTest, DamagedPngAndGifGiveNone) {
    const Bytes png = png_gif::Png({64, 64, 8, 2, {}, {}, false}, [](uint32_t x, uint32_t y, int) { return (x * 7 + y * 13) & 0xFF; });
    const Bytes gif = png_gif::Gif(64, 64, {1, 2, 3}, {png_gif::FlatFrame(64, 64, 0)});
    Bytes badCrc = png;
    // Eight signature bytes, four of length, four of type and 13 of header data come first, so the
    // check starts at 29. It ends at 33, where the header-only case cuts.
    badCrc[29] ^= 1;  // the header chunk's check
    // Six bytes of signature, seven of screen descriptor and a full table of 256 three-byte
    // colours precede the first block. Adding the trailer, 0x3B, gives a file that ends properly
    // but holds no picture.
    Bytes noImage(gif.begin(), gif.begin() + 13 + 768);
    noImage.push_back(0x3B);
    Bytes unknownBlock(gif.begin(), gif.begin() + 13 + 768);
    // A GIF block starts with 0x21, 0x2C or 0x3B; 0x99 is none of these.
    unknownBlock.push_back(0x99);
    // n must not exceed the size of b, or the end iterator would run past the data.
    auto cut = [](const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + static_cast<ptrdiff_t>(n)); };
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"png cut in its pixels", cut(png, png.size() - 40)},
        {"png header only", cut(png, 33)},
        {"png bad check", badCrc},
        {"gif cut in its image", cut(gif, gif.size() - 30)},
        {"gif without an image", noImage},
        {"gif with an unknown block", unknownBlock},
    };
    for (const Case& c : cases) EXPECT_EQ(Load(Write("bad", c.bytes)), nullptr) << c.name;
}

}  // namespace
