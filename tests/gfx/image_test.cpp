/*
 * Builds picture files byte by byte, loads them through the image code and checks the pixels of
 * the resulting 640 x 480 surface. EncodeJpeg and EncodeBmp turn a small function of x and y into
 * a file, the fixture writes it to a private directory, and Load sends it through
 * LoadImageToSurface. Other tests go below that path and drive the JPEG decoder, the bitmap
 * decoder, the area averager or the stretch call directly. Refusals are judged by a null surface
 * and often by the trace, which gathers lines until a test clears it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "gfx/jpeg.h"
#include "gfx/stretch.h"
#include "platform/bitmap_file.h"
#include "support/hostile_pictures.h"

namespace {

namespace fs = std::filesystem;
// Takes its limits from the gfx constants, so direct calls to the bitmap decoder are held to those
// limits and not to numbers of the test's own.
constexpr platform::BitmapLimits kLimits{gfx::kMaxPicturePixels, gfx::kPictureMemoryBudget};
using gfx::Rect;
using platform::MemoryPlacement;
using platform::PixelFormat;

// Channels are plain ints so that differences can go negative and be compared with a tolerance
// without wrapping.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Samples of one pixel: 1 (grey), 3 (red, green, blue) or 4 (inks).
using SampleFn = std::function<std::vector<uint8_t>(int x, int y)>;

// Tests name only the fields they change. C++ requires designated initialisers in declaration
// order, so moving a field breaks callers such as {.width, .height, .quality}.
struct JpegShape {
    int width = 8, height = 8;
    int components = 3;
    bool adobe = true;  // four components only
    int quality = 100;
    // Progressive scans: none, the library's usual dozen, or one pass per
    // coefficient and bit plane (several hundred).
    enum class Scans { Single, Usual, Many } scans = Scans::Single;
};

// Each component gets one scan for its first coefficient and three for each of the other 63, which
// is 190 scans, or 570 for a colour picture.
std::vector<jpeg_scan_info> ManyScans(int components) {
    std::vector<jpeg_scan_info> script;
    // Ss and Se bound the coefficients sent, Ah is the bit position reached by the previous pass
    // and Al the one reached now. Each scan names a single component because progressive JPEG
    // forbids interleaving for coefficients above the first.
    auto add = [&](int component, int ss, int se, int ah, int al) {
        jpeg_scan_info scan{};
        scan.comps_in_scan = 1;
        scan.component_index[0] = component;
        scan.Ss = ss, scan.Se = se, scan.Ah = ah, scan.Al = al;
        script.push_back(scan);
    };
    // These scans have to come first: libjpeg rejects a script that sends a component's higher
    // coefficients before its first one.
    for (int c = 0; c < components; ++c) add(c, 0, 0, 0, 0);
    for (int c = 0; c < components; ++c)
        for (int k = 1; k < 64; ++k) {
            // Three passes per coefficient: the value without its two lowest bits, then one
            // refinement for each of those bits. Each Ah must repeat the Al of the pass before.
            add(c, k, k, 0, 2);
            add(c, k, k, 2, 1);
            add(c, k, k, 1, 0);
        }
    return script;
}

// Compresses in memory, one row at a time, asking sample for every pixel. The vector that sample
// returns must hold exactly shape.components values, since it is copied straight into the row at
// that pixel's place. The standard error manager ends the process on a fatal error, so a bad shape
// stops the test program instead of returning.
std::vector<uint8_t> EncodeJpeg(const JpegShape& shape, const SampleFn& sample) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // Starting from null and zero makes jpeg_mem_dest allocate the buffer itself. It belongs to
    // the caller afterwards and is released with free at the end.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(shape.width);
    cinfo.image_height = static_cast<JDIMENSION>(shape.height);
    cinfo.input_components = shape.components;
    cinfo.in_color_space = shape.components == 1 ? JCS_GRAYSCALE : shape.components == 3 ? JCS_RGB : JCS_CMYK;
    // Reads the colour space and component count set above, and overwrites quality and marker
    // settings, so it must stand between the two groups.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, shape.quality, TRUE);
    // For ink pictures the defaults ask for the Adobe marker. Clearing the flag gives a
    // four-component file without it, the second kind the decoder has to tell apart.
    if (shape.components == 4) cinfo.write_Adobe_marker = shape.adobe ? TRUE : FALSE;
    // The compressor keeps a pointer into this vector, so it must live until the compression has
    // finished.
    const std::vector<jpeg_scan_info> script = ManyScans(shape.components);
    if (shape.scans == JpegShape::Scans::Usual) jpeg_simple_progression(&cinfo);
    if (shape.scans == JpegShape::Scans::Many) {
        cinfo.scan_info = script.data();
        cinfo.num_scans = static_cast<int>(script.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(shape.width) * shape.components);
    // jpeg_write_scanlines advances next_scanline, which makes it both the loop counter and the y
    // handed to sample.
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < shape.width; ++x) {
            const std::vector<uint8_t> s = sample(x, static_cast<int>(cinfo.next_scanline));
            std::copy(s.begin(), s.end(), row.begin() + static_cast<ptrdiff_t>(x) * shape.components);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The buffer pointer and size are final only after jpeg_finish_compress, because the library
    // may have moved to a larger buffer while writing.
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return bytes;
}

// The closure owns a copy of the samples, so it stays valid after a temporary argument is gone.
SampleFn Flat(std::vector<uint8_t> samples) {
    return [samples](int, int) { return samples; };
}

// Overwrites bytes in place, lowest first, and never grows the vector, so the range must already
// exist. Writing 24 in two bytes gives 0x18, 0x00.
void PutLe(std::vector<uint8_t>& v, size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) v[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A bitmap file with a palette (1, 4 and 8 bits, optionally run-length
// encoded at 8 bits) or direct colour (16 bits as 5-5-5, 24, 32 bits).
// index(x, y) picks a palette entry; direct colours come from the palette too.
std::vector<uint8_t> EncodeBmp(int width, int height, int bits, bool rle, const std::vector<Rgb>& palette,
                               const std::function<int(int x, int y)>& index) {
    const bool paletted = bits <= 8;
    // Room for the full table of the depth, 8 bytes at 1 bit and 1024 at 8 bits. Entries the
    // caller does not supply stay black.
    const size_t paletteBytes = paletted ? 4u << bits : 0;
    std::vector<uint8_t> pixels;
    // A positive height in the header means the bottom row comes first, so the rows are written
    // from the last to the first.
    for (int y = height - 1; y >= 0; --y) {
        std::vector<uint8_t> row;
        if (rle) {
            // Each run is a count byte and an index byte, which caps it at 255 pixels. A half row
            // of 320 equal pixels becomes runs of 255 and 65.
            for (int x = 0; x < width;) {
                int run = 1;
                while (x + run < width && run < 255 && index(x + run, y) == index(x, y)) ++run;
                row.push_back(static_cast<uint8_t>(run));
                row.push_back(static_cast<uint8_t>(index(x, y)));
                x += run;
            }
            // A zero count introduces an escape: 0, 0 ends a row, and 0, 1 ends the bitmap after
            // the last row written, which is y = 0. Run-length rows need no padding to four bytes,
            // hence the early continue.
            row.push_back(0);
            row.push_back(y == 0 ? 1 : 0);
            pixels.insert(pixels.end(), row.begin(), row.end());
            continue;
        }
        uint32_t acc = 0;
        int accBits = 0;
        for (int x = 0; x < width; ++x) {
            const int i = index(x, y);
            const Rgb c = palette[static_cast<size_t>(i)];
            if (paletted) {
                // The leftmost pixel ends up in the highest bits. The depths 1, 4 and 8 all divide
                // 8, so the count reaches exactly 8 and no pixel is split between bytes.
                acc = acc << bits | static_cast<uint32_t>(i);
                accBits += bits;
                if (accBits == 8) {
                    row.push_back(static_cast<uint8_t>(acc));
                    acc = 0;
                    accBits = 0;
                }
            } else if (bits == 16) {
                // Five bits per channel with red on top, stored low byte first. The colour {248,
                // 128, 0} becomes 31, 16, 0 and so 0x7E00.
                const uint32_t v = uint32_t(c.r >> 3) << 10 | uint32_t(c.g >> 3) << 5 | uint32_t(c.b >> 3);
                row.push_back(static_cast<uint8_t>(v));
                row.push_back(static_cast<uint8_t>(v >> 8));
            } else {
                row.push_back(static_cast<uint8_t>(c.b));
                row.push_back(static_cast<uint8_t>(c.g));
                row.push_back(static_cast<uint8_t>(c.r));
                if (bits == 32) row.push_back(0);
            }
        }
        // A part-filled byte is shifted up so that its pixels sit in the high bits: one 4-bit
        // pixel left over moves up by 4. The row is then padded to a multiple of four bytes, as
        // the format demands.
        if (accBits > 0) row.push_back(static_cast<uint8_t>(acc << (8 - accBits)));
        while (row.size() % 4 != 0) row.push_back(0);
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    // File header, info header and palette stand before the pixels, which puts them at byte 54
    // when there is no palette.
    const size_t offset = 14 + 40 + paletteBytes;
    std::vector<uint8_t> file(offset, 0);
    file[0] = 'B';
    file[1] = 'M';
    // Several tests damage a file by patching these same offsets: 10 is the pixel position, 14 the
    // info header size, 18 the width, 22 the height, 28 the depth and 46 the number of palette
    // colours. A change of layout here has to be followed there.
    PutLe(file, 2, static_cast<uint32_t>(offset + pixels.size()), 4);
    PutLe(file, 10, static_cast<uint32_t>(offset), 4);
    PutLe(file, 14, 40, 4);
    PutLe(file, 18, static_cast<uint32_t>(width), 4);
    PutLe(file, 22, static_cast<uint32_t>(height), 4);
    PutLe(file, 26, 1, 2);
    PutLe(file, 28, static_cast<uint32_t>(bits), 2);
    PutLe(file, 30, rle ? 1 : 0, 4);
    PutLe(file, 34, static_cast<uint32_t>(pixels.size()), 4);
    if (paletted) {
        PutLe(file, 46, 1u << bits, 4);
        // Entries are stored blue, green, red and a zero byte. The palette must not hold more than
        // 1 << bits colours, or the writes would run past the space reserved for it.
        for (size_t i = 0; i < palette.size(); ++i) {
            file[54 + 4 * i + 0] = static_cast<uint8_t>(palette[i].b);
            file[54 + 4 * i + 1] = static_cast<uint8_t>(palette[i].g);
            file[54 + 4 * i + 2] = static_cast<uint8_t>(palette[i].r);
        }
    }
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

// Every pixel picks entry 0 of a one-colour palette. At 24 bits that palette is only a source of
// colour and is not written to the file.
std::vector<uint8_t> FlatBmp(int width, int height, Rgb colour) {
    return EncodeBmp(width, height, 24, false, {colour}, [](int, int) { return 0; });
}

// Any format other than 8888 is read as 5-6-5, and its channels are shifted up without filling the
// low bits, so white reads as 248, 252, 248. Tests that need exact 5-6-5 colours therefore compare
// the raw pixel.
Rgb PixelRgb(const gfx::Surface& s, int x, int y) {
    const uint32_t v = s.PixelAt(x, y);
    if (s.Format() == PixelFormat::Xrgb8888)
        return {static_cast<int>(v >> 16 & 0xFF), static_cast<int>(v >> 8 & 0xFF), static_cast<int>(v & 0xFF)};
    return {static_cast<int>((v >> 11 & 0x1F) << 3), static_cast<int>((v >> 5 & 0x3F) << 2),
            static_cast<int>((v & 0x1F) << 3)};
}

// The tolerance is inclusive and applies to each channel by itself; 0 demands an exact match. A
// miss is recorded and the test goes on, so one run can report several bad pixels.
void ExpectNear(Rgb got, Rgb want, int tolerance, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

// Gives each test a directory of its own, a display that has only a device with a pixel format,
// and a silent trace. No front end or window is needed for loading.
class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number and test name keep parallel runs apart. Clearing the directory first
        // removes what a crashed run with the same number may have left.
        dir_ = fs::temp_directory_path() /
               ("pomuru_image_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        UseFormat(PixelFormat::Xrgb8888);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Replaces the device, so it affects the loads that follow. Tests that compare formats call it
    // before each load.
    void UseFormat(PixelFormat format) {
        display_.DisplayDevice = std::make_unique<gfx::Device>();
        display_.DisplayDevice->format = format;
    }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path p = dir_ / name;
        // The stream is a temporary and closes at the end of this statement, so the bytes are in
        // the file before the path is returned. Writing to the same name again replaces the old
        // content.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }

    gfx::SurfacePtr Load(const std::string& path) {
        return gfx::LoadImageToSurface(display_, path, MemoryPlacement::Video, trace_);
    }

    fs::path dir_;
    gfx::Display display_;
    // Lines pile up over all loads of a test. A test that checks them for one file clears them
    // first.
    shared::Trace trace_{.lines = {}, .echo = false};
};

TEST(FitRectangleTest, ScalesUniformlyAndCentres) {
    struct Case {
        int32_t w, h;
        Rect want;
    };
    const Case cases[] = {
        {800, 800, {80, 0, 560, 480}},   // height limits: bars left and right
        {640, 240, {0, 120, 640, 360}},  // width limits: bars above and below
        {800, 600, {0, 0, 640, 480}},    // same aspect, shrunk
        {320, 240, {0, 0, 640, 480}},    // same aspect, enlarged
        {1, 1000, {319, 0, 320, 480}},
        {0, 100, {0, 0, 640, 480}},      // no size: the whole target
        {100, 0, {0, 0, 640, 480}},
    };
    for (const Case& c : cases) {
        // Starts from arbitrary values so that a field left unset would show up.
        Rect r{1, 2, 3, 4};
        gfx::FitRectangle(r, 640, 480, c.w, c.h);
        EXPECT_EQ(r, c.want) << c.w << " x " << c.h;
    }
    // An empty target is returned as it is, without a division by its zero width.
    Rect r;
    gfx::FitRectangle(r, 0, 480, 10, 10);
    EXPECT_EQ(r, (Rect{0, 0, 0, 480}));
}

// The file itself is good, so null in the second case can only come from the missing device.
TEST_F(ImageTest, NoDeviceOrNoPathGivesNone) {
    const std::string path = Write("a.jpg", EncodeJpeg({}, Flat({1, 2, 3})));
    EXPECT_EQ(Load(""), nullptr);
    gfx::Display none;
    EXPECT_EQ(gfx::LoadImageToSurface(none, path, MemoryPlacement::Video, trace_), nullptr);
}

// A 641-wide colour picture: three bytes a pixel, one filler byte a row,
// stored bottom-up in blue, green, red order.
TEST_F(ImageTest, ColourJpegBlocksArePaddedBottomUpBgr) {
    // 641 pixels take 1923 bytes, which is one short of a multiple of four, so each row becomes
    // 1924 bytes. A width divisible by four would not show a padding mistake.
    const int w = 641, h = 32;
    const auto sample = [](int x, int y) -> std::vector<uint8_t> {
        if (y < 16) return {255, 0, 0};          // top half red
        // Left and right differ in the lower half only, so a mirrored or upside-down result fails,
        // as does one with red and blue exchanged.
        return x < 320 ? std::vector<uint8_t>{0, 0, 255} : std::vector<uint8_t>{0, 255, 0};
    };
    gfx::DibBlocks dib;
    ASSERT_TRUE(gfx::DecodeJpegToDib(Write("wide.jpg", EncodeJpeg({.width = w, .height = h}, sample)), dib, trace_));
    const gfx::DibInfo info = gfx::ReadDibInfo(dib);
    ASSERT_EQ(info.stride, 1924u);
    ASSERT_EQ(dib.pixelBytes, 1924u * h);
    ASSERT_EQ(dib.headerBytes, 40u);

    // The expected header is written out by hand: size 40, width, positive height for bottom-up
    // rows, one plane, 24 bits, and at byte 20 the size of the pixel block. All other fields must
    // be zero.
    std::vector<uint8_t> want(40, 0);
    PutLe(want, 0, 40, 4);
    PutLe(want, 4, w, 4);
    PutLe(want, 8, h, 4);
    PutLe(want, 12, 1, 2);
    PutLe(want, 14, 24, 2);
    PutLe(want, 20, 1924 * h, 4);
    EXPECT_EQ(std::vector<uint8_t>(dib.header.get(), dib.header.get() + 40), want);

    // Block row 0 is the picture's bottom row; the last pixel of every row
    // sits at the same offset, so nothing shears.
    for (int row = 0; row < h; ++row) {
        // Block rows 12 to 19 are the four rows on each side of the seam.
        if (row >= 12 && row < 20) continue;  // colour bleeds across the seam
        const uint8_t* p = dib.pixels.get() + static_cast<size_t>(row) * 1924;
        const bool top = row >= 16;
        // The stored order is blue, green, red, so index 2 is red. The last pixel starts at byte
        // 640 * 3 = 1920, which leaves byte 1923 as the filler checked below.
        const Rgb first{p[2], p[1], p[0]};
        const Rgb last{p[640 * 3 + 2], p[640 * 3 + 1], p[640 * 3]};
        const std::string where = "block row " + std::to_string(row);
        ExpectNear(first, top ? Rgb{255, 0, 0} : Rgb{0, 0, 255}, 12, where);
        ExpectNear(last, top ? Rgb{255, 0, 0} : Rgb{0, 255, 0}, 12, where);
        EXPECT_EQ(p[1923], 0) << where;
    }
}

TEST_F(ImageTest, GreyJpegGoesThroughAGreyPalette) {
    const auto sample = [](int x, int) { return std::vector<uint8_t>{static_cast<uint8_t>(x % 640 < 320 ? 40 : 200)}; };
    // Copied as it is, and scaled.
    for (const std::pair<int, int>& size : {std::pair{640, 480}, {1280, 960}}) {
        const int w = size.first, h = size.second;
        const std::string path = Write("grey.jpg", EncodeJpeg({.width = w, .height = h, .components = 1},
                                                              [&](int x, int y) { return sample(x * 640 / w, y); }));
        gfx::DibBlocks dib;
        ASSERT_TRUE(gfx::DecodeJpegToDib(path, dib, trace_));
        const gfx::DibInfo info = gfx::ReadDibInfo(dib);
        EXPECT_EQ(info.bitCount, 8);
        EXPECT_EQ(info.stride, static_cast<uint32_t>(w));
        ASSERT_EQ(dib.headerBytes, 40u + 1024u);
        for (int i : {0, 1, 128, 255}) {
            // Entry i has to be the grey i in all three channels, since the pixels are stored as
            // grey levels that serve as indexes.
            const uint8_t* e = dib.header.get() + 40 + 4 * i;
            EXPECT_EQ((std::vector<int>{e[0], e[1], e[2], e[3]}), (std::vector<int>{i, i, i, 0}));
        }

        const gfx::SurfacePtr s = Load(path);
        ASSERT_NE(s, nullptr);
        const std::string where = std::to_string(w) + " wide";
        ExpectNear(PixelRgb(*s, 100, 240), {40, 40, 40}, 2, where);
        ExpectNear(PixelRgb(*s, 500, 240), {200, 200, 200}, 2, where);
    }
}

// The shown channel is (255 - ink) scaled by (255 - black) / 255. In an Adobe file the stored
// value is already 255 - ink, so 255, 255, 255, 127 gives 255 * 127 / 255 = 127. Without the
// marker the stored values are the inks themselves, so red is written as 0, 255, 255, 0.
TEST_F(ImageTest, FourComponentJpegsShowTheirPrintedColour) {
    struct Case {
        bool adobe;
        std::vector<uint8_t> samples;  // as stored in the file
        Rgb want;
    };
    const Case cases[] = {
        // Adobe files store 255 - ink.
        {true, {255, 0, 0, 255}, {255, 0, 0}},   // magenta + yellow ink: red
        {true, {0, 255, 255, 255}, {0, 255, 255}},
        {true, {255, 255, 255, 127}, {127, 127, 127}},  // half black
        {false, {0, 255, 255, 0}, {255, 0, 0}},
        {false, {0, 0, 255, 0}, {255, 255, 0}},
    };
    for (const Case& c : cases) {
        const std::string path = Write(
            "cmyk.jpg", EncodeJpeg({.width = 640, .height = 480, .components = 4, .adobe = c.adobe}, Flat(c.samples)));
        gfx::DibBlocks dib;
        ASSERT_TRUE(gfx::DecodeJpegToDib(path, dib, trace_));
        EXPECT_EQ(gfx::ReadDibInfo(dib).bitCount, 32);
        const gfx::SurfacePtr s = Load(path);
        ASSERT_NE(s, nullptr);
        // The tolerance of 6 leaves room for the rounding of JPEG coding and of the ink
        // conversion.
        ExpectNear(PixelRgb(*s, 320, 240), c.want, 6, c.adobe ? "adobe" : "plain");
    }
}

// The exact size is copied as it is: edge pixels keep their colour and
// no black fill shows.
TEST_F(ImageTest, ExactSizeIsCopiedWithoutBlackFill) {
    // Neither colour is black, and neighbours always differ, so a shift by one pixel, any blending
    // or an uncovered edge would change a checked value.
    const std::vector<Rgb> palette = {{250, 250, 250}, {10, 200, 30}};
    const auto index = [](int x, int y) { return (x + y) % 2; };
    const gfx::SurfacePtr bmp = Load(Write("exact.bmp", EncodeBmp(640, 480, 24, false, palette, index)));
    ASSERT_NE(bmp, nullptr);
    for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}, {1, 0}, {320, 241}}) {
        const Rgb want = palette[static_cast<size_t>(index(x, y))];
        const Rgb got = PixelRgb(*bmp, x, y);
        EXPECT_EQ((std::vector{got.r, got.g, got.b}), (std::vector{want.r, want.g, want.b})) << x << "," << y;
    }

    const gfx::SurfacePtr jpg = Load(Write("exact.jpg", EncodeJpeg({.width = 640, .height = 480}, Flat({255, 255, 255}))));
    ASSERT_NE(jpg, nullptr);
    for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}})
        ExpectNear(PixelRgb(*jpg, x, y), {255, 255, 255}, 2, std::to_string(x) + "," + std::to_string(y));
}

// The points come in pairs on both sides of an edge. For 800 x 800, columns 79 and 560 must be
// black while 80 and 559 are picture; 640 x 240 does the same with rows 119 and 360 against 120
// and 359.
TEST_F(ImageTest, OtherSizesAreCentredOnBlack) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> black, picture;
    };
    const Case cases[] = {
        {800, 800, {{79, 240}, {560, 240}, {0, 0}}, {{80, 240}, {559, 240}, {320, 0}, {320, 479}}},
        {640, 240, {{320, 119}, {320, 360}}, {{320, 120}, {320, 359}, {0, 240}, {639, 240}}},
        {320, 240, {}, {{0, 0}, {639, 479}}},
    };
    // On 5-6-5 small JPEG errors vanish: red and blue from 248 up and green from 252 up still give
    // 0xFFFF, so both file kinds can be compared exactly.
    UseFormat(PixelFormat::Rgb565);
    for (const char* kind : {"bmp", "jpg"}) {
        for (const Case& c : cases) {
            const std::string name = std::string("fit.") + kind;
            const gfx::SurfacePtr s = Load(Write(name, kind[0] == 'b' ? FlatBmp(c.w, c.h, {255, 255, 255})
                                                                      : EncodeJpeg({.width = c.w, .height = c.h},
                                                                                   Flat({255, 255, 255}))));
            ASSERT_NE(s, nullptr) << name;
            const std::string where = name + " " + std::to_string(c.w) + "x" + std::to_string(c.h) + " at ";
            for (auto [x, y] : c.black)
                EXPECT_EQ(s->PixelAt(x, y), 0u) << where << x << "," << y;
            for (auto [x, y] : c.picture)
                EXPECT_EQ(s->PixelAt(x, y), 0xFFFFu) << where << x << "," << y;
        }
    }
}

// Each screen pixel is the mean of the picture area it covers: a
// one-pixel checkerboard at twice the screen size turns an even grey.
TEST_F(ImageTest, ScalingAveragesTheCoveredArea) {
    const std::vector<Rgb> palette = {{0, 0, 0}, {255, 255, 255}};
    const auto checker = [](int x, int y) { return (x + y) % 2; };
    // Each screen pixel covers two black and two white pixels, with a mean of 127.5. The tolerance
    // of 1 allows either rounding.
    const gfx::SurfacePtr s = Load(Write("checker.bmp", EncodeBmp(1280, 960, 24, false, palette, checker)));
    ASSERT_NE(s, nullptr);
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {321, 200}, {639, 479}})
        ExpectNear(PixelRgb(*s, x, y), {128, 128, 128}, 1, std::to_string(x) + "," + std::to_string(y));

    // Enlarging keeps flat areas flat and blends only across the seam.
    const gfx::SurfacePtr big = Load(Write("halves.bmp", EncodeBmp(4, 3, 24, false, palette, [](int x, int) {
                                               return x < 2 ? 0 : 1;
                                           })));
    ASSERT_NE(big, nullptr);
    ExpectNear(PixelRgb(*big, 0, 0), {0, 0, 0}, 0, "left");
    ExpectNear(PixelRgb(*big, 639, 479), {255, 255, 255}, 0, "right");
}

// A picture too wide for sums of whole rows is averaged across first; the
// two orders give the same picture.
TEST(AreaAveragerTest, BothSummingOrdersAgree) {
    // The target height is 703 * 640 / 1001, cut to 449, which leaves 31 rows of the screen.
    // Drawing therefore starts at row 15.
    const int w = 1001, h = 703, tw = 640, th = 449;
    std::vector<uint8_t> picture(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &picture[(static_cast<size_t>(y) * w + x) * 3];
            // The first and last channels are smooth ramps for checking direction; the middle one
            // changes from pixel to pixel, so weighting errors are not averaged away.
            p[0] = static_cast<uint8_t>(x * 255 / w);
            p[1] = static_cast<uint8_t>((x ^ y) & 0xFF);
            p[2] = static_cast<uint8_t>(y * 255 / h);
        }
    gfx::Surface rowsFirst(640, 480, PixelFormat::Xrgb8888), acrossFirst(640, 480, PixelFormat::Xrgb8888);
    gfx::AreaAverager down(w, h, gfx::PixelOrder::Rgb, nullptr, tw, th);
    // The last argument is the room allowed for sums of whole rows. Zero allows none and forces
    // averaging across each row first, even for this modest width.
    gfx::AreaAverager across(w, h, gfx::PixelOrder::Rgb, nullptr, tw, th, 0);
    // Both averagers need every source row once, from top to bottom, before DrawTo is called.
    for (int y = 0; y < h; ++y) {
        down.AddRow(&picture[static_cast<size_t>(y) * w * 3]);
        across.AddRow(&picture[static_cast<size_t>(y) * w * 3]);
    }
    ASSERT_EQ(down.DrawTo(rowsFirst, 0, 15), platform::Result::Ok);
    ASSERT_EQ(across.DrawTo(acrossFirst, 0, 15), platform::Result::Ok);
    int worst = 0;
    for (int y = 15; y < 15 + th; ++y)
        for (int x = 0; x < tw; ++x) {
            const Rgb a = PixelRgb(rowsFirst, x, y), b = PixelRgb(acrossFirst, x, y);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    // The two orders round at different points, so they may differ by one step but no more.
    EXPECT_LE(worst, 1);
    // Red runs left to right and blue top to bottom.
    const Rgb topLeft = PixelRgb(rowsFirst, 0, 15), bottomRight = PixelRgb(rowsFirst, 639, 15 + th - 1);
    EXPECT_LE(topLeft.r + topLeft.b, 2);
    EXPECT_GE(bottomRight.r, 252);
    EXPECT_GE(bottomRight.b, 252);
}

// The fitting's arithmetic is part of every picture the game shows: each
// order and shape the decoders hand over gives exactly the bytes it gave
// when these checksums were taken, whatever path the processor takes
// through it (vector widths, a row's last few pixels).
TEST(AreaAveragerTest, EveryShapeGivesTheBytesItAlwaysGave) {
    // The sum covers the target pixels in reading order. Any change to the row generator, the
    // palette or the hash below makes all the stored sums meaningless, even if the averager is
    // unchanged.
    struct Case {
        gfx::PixelOrder order;
        int32_t w, h, tw, th;
        uint64_t sum;
    };
    const Case cases[] = {
        {gfx::PixelOrder::Rgb, 4000, 300, 640, 48, 0xab77b354f8cdb377ull},
        {gfx::PixelOrder::Rgb, 1203, 907, 637, 479, 0xfd29abd914a1a533ull},
        {gfx::PixelOrder::Bgr, 805, 603, 640, 479, 0xa2ad4b3790076bacull},
        {gfx::PixelOrder::Rgbx, 1001, 750, 640, 479, 0x254d0ca5be29844cull},
        {gfx::PixelOrder::Indexed, 999, 333, 640, 213, 0xd073829aed44d6a1ull},
        {gfx::PixelOrder::Rgb, 13, 700, 11, 480, 0x52fa8c2aebb0bac4ull},
        {gfx::PixelOrder::Bgrx, 700, 13, 640, 11, 0x6ec8feecb5cd55d7ull},
        {gfx::PixelOrder::Rgb, 30, 20000, 1, 480, 0xcbdfaab6a1ed3765ull},
    };
    uint8_t palette[256 * 4];
    for (int i = 0; i < 256; ++i) {
        // The three channels run differently, up, down and in steps of 7 modulo 256, so exchanging
        // two of them changes the sum of the indexed case.
        palette[4 * i] = static_cast<uint8_t>(i);
        palette[4 * i + 1] = static_cast<uint8_t>(255 - i);
        palette[4 * i + 2] = static_cast<uint8_t>(i * 7);
        palette[4 * i + 3] = 0;
    }
    for (const Case& c : cases) {
        const int bytes = c.order == gfx::PixelOrder::Indexed                                   ? 1
                          : c.order == gfx::PixelOrder::Rgbx || c.order == gfx::PixelOrder::Bgrx ? 4
                                                                                                  : 3;
        std::vector<uint8_t> row(static_cast<size_t>(c.w) * bytes);
        gfx::AreaAverager averager(c.w, c.h, c.order, palette, c.tw, c.th);
        // Restarts for each case, so a case's bytes do not depend on those before it. Within a
        // case the state runs on from row to row, so the rows have to be generated in order.
        uint32_t noise = 7;
        for (int32_t y = 0; y < c.h; ++y) {
            for (size_t i = 0; i < row.size(); ++i) {
                noise = noise * 1664525u + 1013904223u;
                // A slow ramp plus the top three bits of the generator, which add 0 to 7. Unsigned
                // arithmetic wraps by definition, so the bytes are the same on every platform.
                row[i] = static_cast<uint8_t>((i * 3 + static_cast<size_t>(y) * 5) / 7 + (noise >> 29));
            }
            averager.AddRow(row.data());
        }
        gfx::Surface s(640, 480, PixelFormat::Xrgb8888);
        ASSERT_EQ(averager.DrawTo(s, 0, 0), platform::Result::Ok);
        // An FNV-1a hash that takes a whole pixel per step instead of a byte. It depends on order,
        // so pixels that trade places are noticed as well.
        uint64_t h = 14695981039346656037ull;
        for (int32_t y = 0; y < c.th; ++y)
            for (int32_t x = 0; x < c.tw; ++x) {
                h ^= s.PixelAt(x, y);
                h *= 1099511628211ull;
            }
        EXPECT_EQ(h, c.sum) << c.w << "x" << c.h << " to " << c.tw << "x" << c.th;
    }
}

// A flat colour stays exactly that colour at every ratio, in both summing
// orders, however many source pixels fall on one target pixel.
TEST(AreaAveragerTest, FlatColoursStayExactAtEveryRatio) {
    struct Case {
        int32_t w, h, tw, th;
    };
    const Case cases[] = {
        {1, 240000, 1, 480}, {240000, 1, 480, 1}, {10, 200000, 1, 480}, {4000, 3000, 640, 480}, {641, 481, 640, 480},
        {1280, 959, 640, 479}, {3, 2, 640, 427}, {7, 5, 640, 457}, {1, 1, 640, 480}, {100000, 75, 640, 1},
        {640, 100003, 3, 480},
    };
    const Rgb colours[] = {{255, 255, 255}, {0, 0, 0}, {1, 254, 128}, {200, 100, 50}};
    for (const Case& c : cases) {
        for (const Rgb& colour : colours) {
            std::vector<uint8_t> row(static_cast<size_t>(c.w) * 3);
            for (size_t i = 0; i < row.size(); i += 3) {
                row[i] = static_cast<uint8_t>(colour.r);
                row[i + 1] = static_cast<uint8_t>(colour.g);
                row[i + 2] = static_cast<uint8_t>(colour.b);
            }
            // The default allowance lets the averager choose its order; zero forces it to average
            // across first.
            for (size_t maxSum : {gfx::AreaAverager::kMaxSumBytes, size_t{0}}) {
                gfx::AreaAverager averager(c.w, c.h, gfx::PixelOrder::Rgb, nullptr, c.tw, c.th, maxSum);
                // A row step of 0 makes it read the same row again for every y, so even 240000
                // rows need only one row of memory.
                averager.AddRows(row.data(), 0, c.h);
                gfx::Surface s(640, 480, PixelFormat::Xrgb8888);
                ASSERT_EQ(averager.DrawTo(s, 0, 0), platform::Result::Ok);
                const std::string where = std::to_string(c.w) + "x" + std::to_string(c.h) + " to " +
                                          std::to_string(c.tw) + "x" + std::to_string(c.th) +
                                          (maxSum == 0 ? " across first" : "");
                // Checks about seven positions each way. The lower bound of 1 keeps the loop
                // moving when the target is less than seven pixels across, as c.th / 7 would then
                // be 0.
                for (int32_t y = 0; y < c.th; y += std::max(1, c.th / 7))
                    for (int32_t x = 0; x < c.tw; x += std::max(1, c.tw / 7))
                        ExpectNear(PixelRgb(s, x, y), colour, 0, where);
            }
        }
    }
}

// Each target pixel is the mean of the source area it covers, partial
// pixels by the share they cover: held against a plain double-precision
// box average of the same picture, shrunk and enlarged by ratios that are
// not whole numbers.
TEST(AreaAveragerTest, NonIntegerFitsMatchABoxAverage) {
    struct Case {
        int32_t w, h, tw, th;
    };
    const Case cases[] = {{1001, 703, 640, 449}, {37, 23, 640, 398}, {2999, 17, 640, 4}, {333, 2000, 72, 433}};
    for (const Case& c : cases) {
        std::vector<uint8_t> picture(static_cast<size_t>(c.w) * c.h * 3);
        uint32_t noise = 99;
        for (uint8_t& v : picture) {
            noise = noise * 1664525u + 1013904223u;
            // Uses the top byte because the low bits of such a generator repeat after a few steps.
            v = static_cast<uint8_t>(noise >> 24);
        }
        gfx::AreaAverager averager(c.w, c.h, gfx::PixelOrder::Rgb, nullptr, c.tw, c.th);
        for (int32_t y = 0; y < c.h; ++y) averager.AddRow(&picture[static_cast<size_t>(y) * c.w * 3]);
        gfx::Surface s(640, 480, PixelFormat::Xrgb8888);
        ASSERT_EQ(averager.DrawTo(s, 0, 0), platform::Result::Ok);

        // The overlap of [a0, a1) and [b0, b1).
        auto overlap = [](double a0, double a1, double b0, double b1) {
            return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
        };
        int worst = 0;
        // Steps of 3 and 5 take a sample of the target, which keeps this slow calculation short.
        for (int32_t ty = 0; ty < c.th; ty += 3) {
            // The source rows under one target row. With 703 rows on 449, target row 1 covers
            // 1.566 to 3.131: source row 1 counts for 0.434, row 2 in full and row 3 for 0.131.
            const double y0 = static_cast<double>(ty) * c.h / c.th, y1 = static_cast<double>(ty + 1) * c.h / c.th;
            for (int32_t tx = 0; tx < c.tw; tx += 5) {
                const double x0 = static_cast<double>(tx) * c.w / c.tw, x1 = static_cast<double>(tx + 1) * c.w / c.tw;
                double sum[3] = {}, area = 0;
                // Truncation finds the source pixel in which the span begins. The extra bound c.h
                // stops rounding in y1 from reading one row past the picture.
                for (int32_t y = static_cast<int32_t>(y0); y < c.h && y < y1; ++y) {
                    const double fy = overlap(y, y + 1, y0, y1);
                    for (int32_t x = static_cast<int32_t>(x0); x < c.w && x < x1; ++x) {
                        const double f = fy * overlap(x, x + 1, x0, x1);
                        const uint8_t* p = &picture[(static_cast<size_t>(y) * c.w + x) * 3];
                        for (int k = 0; k < 3; ++k) sum[k] += f * p[k];
                        area += f;
                    }
                }
                const Rgb got = PixelRgb(s, tx, ty);
                // Dividing by the area actually gathered, not by the ideal one, keeps the weights
                // summing to one. It works for enlarging too, where the area is less than one
                // pixel.
                const int want[3] = {static_cast<int>(std::lround(sum[0] / area)),
                                     static_cast<int>(std::lround(sum[1] / area)),
                                     static_cast<int>(std::lround(sum[2] / area))};
                worst = std::max({worst, std::abs(got.r - want[0]), std::abs(got.g - want[1]), std::abs(got.b - want[2])});
            }
        }
        EXPECT_LE(worst, 1) << c.w << "x" << c.h << " to " << c.tw << "x" << c.th;
    }
}

// A white picture 10 wide and 200000 high fitted to the screen: one white
// column down the middle, exactly white.
TEST_F(ImageTest, AFlatBitmapStaysFlatWhenFitted) {
    const gfx::SurfacePtr s = Load(Write("tall.bmp", FlatBmp(10, 200000, {255, 255, 255})));
    ASSERT_NE(s, nullptr);
    for (int y : {0, 1, 240, 479}) ExpectNear(PixelRgb(*s, 319, y), {255, 255, 255}, 0, "row " + std::to_string(y));
    EXPECT_EQ(s->PixelAt(318, 240), 0u);
    EXPECT_EQ(s->PixelAt(320, 240), 0u);
}

TEST_F(ImageTest, EveryBitmapDepthLoads) {
    // Every channel is a multiple of 8, so the 16-bit file loses nothing when it drops the low
    // three bits.
    const std::vector<Rgb> two = {{0, 0, 248}, {248, 128, 0}};
    std::vector<Rgb> wide(256, Rgb{0, 0, 0});
    // The two used entries lie far apart and all others are black, so a wrong index shows up as a
    // wrong colour.
    wide[3] = {0, 0, 248};
    wide[200] = {248, 128, 0};
    struct Case {
        int bits;
        bool rle;
        const std::vector<Rgb>& palette;
        int left, right;  // palette entries of the two halves
        // Widening 31 to eight bits gives 255 where the source had 248, a difference of 7.
        int tolerance;    // 5-bit channels are widened by the loader
    };
    const Case cases[] = {
        {1, false, two, 0, 1, 0},  {4, false, two, 0, 1, 0},  {8, false, wide, 3, 200, 0}, {8, true, wide, 3, 200, 0},
        {16, false, two, 0, 1, 7}, {24, false, two, 0, 1, 0}, {32, false, two, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // The file already has the screen's size, so no scaling blurs the colours and a difference
        // comes from reading the depth.
        const std::vector<uint8_t> file =
            EncodeBmp(640, 480, c.bits, c.rle, c.palette, [&](int x, int) { return x < 320 ? c.left : c.right; });
        const gfx::SurfacePtr s = Load(Write("depth.bmp", file));
        const std::string where = std::to_string(c.bits) + (c.rle ? " rle" : "");
        ASSERT_NE(s, nullptr) << where;
        ExpectNear(PixelRgb(*s, 10, 10), c.palette[c.left], c.tolerance, where);
        ExpectNear(PixelRgb(*s, 630, 470), c.palette[c.right], c.tolerance, where);
    }
}

// One after another the cases fail by content, by kind of file, by absence and by permission, and
// each must give null without ending the test. A bitmap cut in half is among them, while a JPEG
// cut in half is shown.
TEST_F(ImageTest, BadFilesGiveNone) {
    const std::vector<uint8_t> jpeg = EncodeJpeg({.width = 64, .height = 64, .quality = 90}, Flat({9, 99, 199}));
    const std::vector<uint8_t> bmp = FlatBmp(64, 64, {9, 99, 199});
    std::vector<uint8_t> corruptJpeg = jpeg;
    // Leaves the first two bytes alone, so the data still starts like a JPEG and the fault is met
    // further in.
    for (size_t i = 2; i < 200 && i < corruptJpeg.size(); ++i) corruptJpeg[i] ^= 0x5A;
    std::vector<uint8_t> corruptBmp = bmp;
    PutLe(corruptBmp, 28, 7, 2);  // no such depth

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty.jpg", {}},
        {"empty.bmp", {}},
        {"text.jpg", {'h', 'e', 'l', 'l', 'o', '\n'}},
        {"text.bmp", {'h', 'e', 'l', 'l', 'o', '\n'}},
        {"header-only.jpg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 2)},
        {"corrupt.jpg", corruptJpeg},
        {"corrupt.bmp", corruptBmp},
        {"truncated.bmp", std::vector<uint8_t>(bmp.begin(), bmp.begin() + static_cast<ptrdiff_t>(bmp.size() / 2))},
    };
    for (const Case& c : cases) EXPECT_EQ(Load(Write(c.name, c.bytes)), nullptr) << c.name;

    // Directories can carry a picture's name, so the name alone must not lead to reading them.
    fs::create_directories(dir_ / "folder.jpg");
    fs::create_directories(dir_ / "folder.bmp");
    EXPECT_EQ(Load((dir_ / "folder.jpg").string()), nullptr);
    EXPECT_EQ(Load((dir_ / "folder.bmp").string()), nullptr);
    EXPECT_EQ(Load((dir_ / "missing.jpg").string()), nullptr);
    // Opening a FIFO for reading normally blocks until something opens it for writing, so a loader
    // that simply opened it would hang this test.
    ASSERT_EQ(::mkfifo((dir_ / "pipe.jpg").c_str(), 0600), 0);
    EXPECT_EQ(Load((dir_ / "pipe.jpg").string()), nullptr);  // and does not wait for a writer

    const std::string locked = Write("locked.jpg", jpeg);
    fs::permissions(locked, fs::perms::none);
    // Permissions do not bind a privileged user. The expectation is checked only if a plain open
    // fails as well.
    if (std::FILE* f = std::fopen(locked.c_str(), "rb")) {
        std::fclose(f);  // running with the right to read anything
    } else {
        EXPECT_EQ(Load(locked), nullptr);
    }
}

// What a damaged JPEG still holds is shown; the rest stays as the library
// fills it.
TEST_F(ImageTest, TruncatedJpegStillGivesASurface) {
    const std::vector<uint8_t> jpeg = EncodeJpeg({.width = 640, .height = 480, .quality = 90}, Flat({250, 10, 10}));
    const gfx::SurfacePtr s =
        Load(Write("cut.jpg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<ptrdiff_t>(jpeg.size() / 2))));
    ASSERT_NE(s, nullptr);
    ExpectNear(PixelRgb(*s, 0, 0), {250, 10, 10}, 8, "decoded part");
}

// Files that declare far more than they hold, and large real ones: what
// the budget and the time bound let through loads, the rest is refused
// from its header (or as soon as the library's work passes the bound), and
// every refusal says why in the trace.
TEST_F(ImageTest, HostileFilesLoadOrAreRefused) {
    using hostile::Scans;
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> write;
        bool loads;
        const char* why;  // a word of the traced refusal
    };
    auto bytes = [](hostile::Bytes b) {
        // Captures the bytes by value because the returned function is kept in the table and runs
        // later, after the argument is gone.
        return [b](const std::string& path) {
            hostile::Write(path, b);
            return true;
        };
    };
    // Produces the file straight from its dimensions, so the table need not hold hundreds of
    // megabytes.
    auto sparse = [](uint32_t w, uint32_t h, uint16_t bits) {
        return [=](const std::string& path) { return hostile::WriteSparseBitmap(path, w, h, bits); };
    };
    const Case cases[] = {
        // Coefficients of four components at 10000 x 10000: 800 MB.
        {"cmyk-progressive-10000.jpg", bytes(hostile::ProgressiveDeclaring(10000, 10000, 4, Scans::Usual)), false,
         "メモリ"},
        // Hundreds of scans, each walking 1.5 million blocks.
        {"scans-10000.jpg", bytes(hostile::ProgressiveDeclaring(10000, 10000, 1, Scans::Hundreds)), false, "スキャン"},
        {"scans-64x48.jpg", bytes(hostile::ProgressiveDeclaring(64, 48, 1, Scans::Hundreds)), true, ""},
        {"grey-progressive-10000.jpg", bytes(hostile::ProgressiveDeclaring(10000, 10000, 1, Scans::Usual)), true, ""},
        {"colour-progressive-6000x4000.jpg", bytes(hostile::ProgressiveDeclaring(6000, 4000, 3, Scans::Usual)), true,
         ""},
        {"phone-12000x9000.jpg", bytes(hostile::FlatJpeg(12000, 9000, 3)), true, ""},
        {"grey-16384.jpg", bytes(hostile::FlatJpeg(16384, 16384, 1)), true, ""},
        {"declares-20000.jpg", bytes(hostile::FlatJpeg(20000, 20000, 1)), false, "画素数"},
        {"declares-65500x6000.jpg", bytes(hostile::FlatJpeg(65500, 6000, 3)), false, "画素数"},
        // Run-length files are held to their declared size: 400 MB fits.
        {"rle-10000.bmp", bytes(hostile::RunLengthDeclaring(10000, 10000)), true, ""},
        {"rle-1x100000000.bmp", bytes(hostile::RunLengthDeclaring(1, 100'000'000)), true, ""},
        {"rle-12000.bmp", bytes(hostile::RunLengthDeclaring(12000, 12000)), false, "メモリ"},
        {"rle-20000.bmp", bytes(hostile::RunLengthDeclaring(20000, 20000)), false, "メモリ"},
        {"rgb24-12000x9000.bmp", sparse(12000, 9000, 24), true, ""},
        {"rgb32-12000x12000.bmp", sparse(12000, 12000, 32), false, "メモリ"},
        {"declares-100000.png", bytes(hostile::ZeroPng(100000, 100000, 8, 2, 1000)), false, "メモリ"},
        // A gigabyte of rows in seven megabytes, and a quarter of that.
        {"bomb-rgba16-11500.png", bytes(hostile::ZeroPng(11500, 11500, 16, 6)), false, "時間"},
        {"bomb-rgba16-4000.png", bytes(hostile::ZeroPng(4000, 4000, 16, 6)), true, ""},
        {"frames-10000.gif", bytes(hostile::ManyFrameGif(400, 300, 10000)), true, ""},
        {"declares-65535.gif", bytes(hostile::ManyFrameGif(65535, 65535, 0)), false, "メモリ"},
    };
    for (const Case& c : cases) {
        const std::string path = (dir_ / c.name).string();
        ASSERT_TRUE(c.write(path)) << c.name;
        // Without this, a word from an earlier refusal could satisfy the search for this file.
        trace_.lines.clear();
        const gfx::SurfacePtr s = Load(path);
        EXPECT_EQ(s != nullptr, c.loads) << c.name;
        if (!c.loads) {
            // The word may stand in any line, as the reason need not be the last thing traced.
            EXPECT_TRUE(std::any_of(trace_.lines.begin(), trace_.lines.end(),
                                    [&](const std::string& l) { return l.find(c.why) != std::string::npos; }))
                << c.name << ": " << (trace_.lines.empty() ? "nothing traced" : trace_.lines.back());
        }
        if (s && std::string(c.name).find("phone") != std::string::npos)
            ExpectNear(PixelRgb(*s, 320, 240), {128, 128, 128}, 4, c.name);
        // Removed at once so that the large files do not pile up in the temporary directory.
        fs::remove(path);
    }
}

// The library's complaint about a file reaches the trace, a warning about
// a damaged but shown picture as well as the reason of a refusal.
TEST_F(ImageTest, JpegLibraryMessagesAreTraced) {
    const std::vector<uint8_t> jpeg = EncodeJpeg({.width = 640, .height = 480, .quality = 90}, Flat({9, 99, 199}));
    // Only the start and end markers of a JPEG, with nothing between them. It is recognised as
    // one, so the refusal comes from the library and carries its wording.
    EXPECT_EQ(Load(Write("no-image.jpg", {0xFF, 0xD8, 0xFF, 0xD9})), nullptr);
    ASSERT_FALSE(trace_.lines.empty());
    EXPECT_NE(trace_.lines.back().find("contains no image"), std::string::npos) << trace_.lines.back();
    trace_.lines.clear();
    EXPECT_NE(Load(Write("cut.jpg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<ptrdiff_t>(jpeg.size() / 2)))), nullptr);
    ASSERT_FALSE(trace_.lines.empty());
    EXPECT_NE(trace_.lines.back().find("Premature end"), std::string::npos) << trace_.lines.back();
    trace_.lines.clear();
    // The control case: a sound file must load without a single line, or the checks above would
    // prove little.
    EXPECT_NE(Load(Write("whole.jpg", jpeg)), nullptr);
    EXPECT_TRUE(trace_.lines.empty());

    // A load given no trace reports to the display's.
    display_.trace = &trace_;
    EXPECT_EQ(gfx::LoadImageToSurface(display_, Write("text.jpg", {'h', 'i'}), MemoryPlacement::Video), nullptr);
    EXPECT_FALSE(trace_.lines.empty());
}

// A stretch that cannot draw says why, for the trace.
TEST(StretchTest, FailuresSayWhy) {
    std::vector<uint8_t> row(30, 200);
    // The row step is 0, so the ten rows of the picture all read the same 30 bytes.
    const gfx::PictureRows picture{row.data(), 0, 10, 10, gfx::PixelOrder::Rgb, nullptr};
    gfx::Surface s(640, 480, PixelFormat::Xrgb8888);
    EXPECT_EQ(gfx::StretchPictureToSurface(s, {0, 0, 640, 480}, picture), platform::Result::Ok);
    // A target reaching past the surface and a target without width are different faults: the
    // first gives InvalidRect, the second InvalidParams.
    EXPECT_EQ(gfx::StretchPictureToSurface(s, {600, 0, 700, 480}, picture), platform::Result::InvalidRect);
    EXPECT_EQ(gfx::StretchPictureToSurface(s, {5, 5, 5, 480}, picture), platform::Result::InvalidParams);
    // The same call succeeded above, so the lost surface is the only reason left for the failure.
    s.MarkLost();
    EXPECT_EQ(gfx::StretchPictureToSurface(s, {0, 0, 640, 480}, picture), platform::Result::SurfaceLost);
}

// Sizes are refused from the headers, before any pixel memory is taken.
TEST_F(ImageTest, LyingBitmapHeadersAreRefused) {
    std::vector<uint8_t> bmp = FlatBmp(8, 8, {1, 2, 3});
    // The pixel data stays that of an 8 x 8 picture; only the declared size changes. A negative
    // height marks a bitmap stored from the top down, and the reported size drops the sign, so
    // -20000 reads as 20000.
    PutLe(bmp, 18, 20000, 4);
    PutLe(bmp, 22, static_cast<uint32_t>(-20000), 4);
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(platform::BitmapDeclaredSize(bmp, w, h));
    EXPECT_EQ(w, 20000u);
    EXPECT_EQ(h, 20000u);
    platform::DecodedBitmap decoded;
    std::string why;
    EXPECT_FALSE(platform::DecodeBitmapBytes(bmp, kLimits, decoded, why));
    EXPECT_EQ(Load(Write("huge.bmp", bmp)), nullptr);

    // Header fields the bitmap loader would reserve memory for unseen.
    std::vector<uint8_t> bigHeader = FlatBmp(8, 8, {1, 2, 3});
    // The low half of this size is still 0x28, the usual 40, so reading only 16 bits would take it
    // for an ordinary header.
    PutLe(bigHeader, 14, 0xFFFF0028u, 4);
    std::vector<uint8_t> farPixels = FlatBmp(8, 8, {1, 2, 3});
    PutLe(farPixels, 10, 0xF0000000u, 4);
    std::vector<uint8_t> hugePalette = EncodeBmp(8, 8, 8, false, {{1, 2, 3}}, [](int, int) { return 0; });
    PutLe(hugePalette, 46, 0xF7182800u, 4);  // colours used, negative as a signed count
    // Each file is tried twice, straight through the decoder and through the loader, so neither
    // way in may skip the check.
    for (const auto& file : {bigHeader, farPixels, hugePalette}) {
        EXPECT_FALSE(platform::DecodeBitmapBytes(file, kLimits, decoded, why));
        EXPECT_EQ(Load(Write("lying.bmp", file)), nullptr);
    }
}

// The atlas's background (0, 1, 0) becomes the colour key exactly as the
// drawing code converts that colour.
TEST_F(ImageTest, AtlasKeyMatchesItsBackgroundColour) {
    // The atlas is loaded anew for each format, because its background is converted to the format
    // of the surface and the key has to match the converted value. On 5-6-5 both are 0.
    for (PixelFormat format : {PixelFormat::Rgb565, PixelFormat::Xrgb8888}) {
        UseFormat(format);
        gfx::SurfacePtr atlas = gfx::LoadResourceToSurface(display_, 112, MemoryPlacement::Video, trace_);
        ASSERT_NE(atlas, nullptr);
        gfx::SetSourceColorKey(*atlas, 0);
        ASSERT_TRUE(atlas->ColorKey().has_value());
        EXPECT_EQ(*atlas->ColorKey(), gfx::ColorToPixel(*atlas, 0x000100));
    }
    // An unknown resource number gives null, the same answer as a bad file.
    EXPECT_EQ(gfx::LoadResourceToSurface(display_, 113, MemoryPlacement::Video, trace_), nullptr);
}

// Every bitmap refused from its header leaves one line naming the file and
// the fault; without it a black picture is a mystery.
TEST_F(ImageTest, RefusedBitmapsSayWhichFileAndWhy) {
    const std::vector<uint8_t> good = FlatBmp(8, 8, {1, 2, 3});
    std::vector<uint8_t> negativeWidth = good;
    PutLe(negativeWidth, 18, static_cast<uint32_t>(-8), 4);
    std::vector<uint8_t> lying = good;
    PutLe(lying, 10, 0x7FFFFFFF, 4);  // pixels far past the end
    std::vector<uint8_t> noPalette = EncodeBmp(8, 8, 8, false, {{1, 2, 3}}, [](int, int) { return 0; });
    // Leaves 6 bytes after the 54 bytes of headers, one and a half of the 256 palette entries.
    noPalette.resize(60);
    // The real pixel position, 1078, now lies outside the file and would be reported first. Moving
    // it to 54 lets the palette be the fault that is found.
    PutLe(noPalette, 10, 54, 4);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* why;
    } const cases[] = {
        {"header.bmp", std::vector<uint8_t>(good.begin(), good.begin() + 20), "見出しの途中でファイルが切れています"},
        {"rows.bmp", std::vector<uint8_t>(good.begin(), good.end() - 40), "画素の途中でファイルが切れています"},
        {"palette.bmp", noPalette, "パレットの途中でファイルが切れています"},
        {"negative.bmp", negativeWidth, "幅か高さが 0 以下です"},
        {"lying.bmp", lying, "見出しの示す位置がファイルの外にあります"},
    };
    for (const Case& c : cases) {
        trace_.lines.clear();
        const std::string path = Write(c.name, c.bytes);
        EXPECT_EQ(Load(path), nullptr) << c.name;
        // Compares the whole list, so a second line or a missing path fails as well as a wrong
        // reason.
        EXPECT_EQ(trace_.lines, std::vector<std::string>{"LoadImageToSurface: ビットマップを読み込めません: " +
                                                         std::string(c.why) + " (" + path + ")"});
    }
    // Without the mark BM the bytes are no bitmap, whatever the name says.
    for (const char* name : {"empty.bmp", "text.bmp"}) {
        trace_.lines.clear();
        // The first letter of the name picks the content: nothing for the empty file, two letters
        // for the text.
        const std::string path = Write(name, name[0] == 'e' ? std::vector<uint8_t>{} : std::vector<uint8_t>{'h', 'i'});
        EXPECT_EQ(Load(path), nullptr) << name;
        EXPECT_EQ(trace_.lines, std::vector<std::string>{"LoadImageToSurface: BMP, JPEG, PNG, GIF のどれでもないため、"
                                                         "読み込みません (" + path + ")"});
    }
}

// A picture file that is no file at all (a FIFO that would wait for a
// writer, a device that never ends, a socket) is refused at once, traced.
TEST_F(ImageTest, SpecialFilesAreRefusedAtOnce) {
    const std::string pipe = (dir_ / "pipe.bmp").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string pipeJpeg = (dir_ / "pipe.jpg").string();
    // The loader must judge what a link leads to, not the link: here a FIFO under a JPEG's name,
    // below a device that supplies zeros without end.
    fs::create_symlink(pipe, pipeJpeg);
    const std::string zero = (dir_ / "zero.jpg").string();
    fs::create_symlink("/dev/zero", zero);
    for (const std::string& path : {pipe, pipeJpeg, zero}) {
        trace_.lines.clear();
        EXPECT_EQ(Load(path), nullptr) << path;
        ASSERT_EQ(trace_.lines.size(), 1u) << path;
        // The line has to name the path that was asked for, which for the links is the link and
        // not its target.
        EXPECT_NE(trace_.lines[0].find(path), std::string::npos) << trace_.lines[0];
        EXPECT_NE(trace_.lines[0].find(path == zero ? "character device" : "FIFO"), std::string::npos) << trace_.lines[0];
    }
}

}  // namespace
