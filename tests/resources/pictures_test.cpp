// The pictures the game ships with: drawn by the generator exactly as
// committed, and each one a good puzzle once the game has fitted it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "../../tools/pictures/cell_rule.h"
#include "gfx/display.h"
#include "gfx/image.h"

namespace {

namespace fs = std::filesystem;

const fs::path kShipped = fs::path(POMURU_SOURCE_DIR) / "assets" / "pictures";
const fs::path kDrawn = fs::path(POMURU_BINARY_DIR) / "pictures";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as empty.
std::vector<char> Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Bare names without their folder, so the sets of two folders can be compared whatever order
// directory_iterator gives. A missing folder throws.
std::set<std::string> Jpegs(const fs::path& dir) {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".jpg") names.insert(e.path().filename().string());
    return names;
}

// Hands the surface to the cell rule pixel by pixel, as red, green, blue. The shifts hold for
// Xrgb8888, which the caller sets up: 0x00FF8040 becomes 255, 128, 64.
cell_rule::Measure MeasureSurface(const gfx::Surface& s) {
    return cell_rule::MeasureCells(s.Width(), s.Height(), [&](int x, int y, uint8_t* p) {
        const uint32_t v = s.PixelAt(x, y);
        p[0] = static_cast<uint8_t>(v >> 16);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v);
    });
}

TEST(ShippedPicturesTest, AreWhatTheGeneratorDraws) {
    const std::set<std::string> shipped = Jpegs(kShipped);
    EXPECT_EQ(shipped, Jpegs(kDrawn)) << "the generator draws other pictures than assets/pictures/ holds";
    for (const std::string& name : shipped) {
        // Compared as a plain bool, so a mismatch prints the advice below and not two whole files
        // of bytes.
        EXPECT_TRUE(Read(kShipped / name) == Read(kDrawn / name))
            << "copy build/pictures/" << name << " to assets/pictures/";
    }
    EXPECT_TRUE(Read(kDrawn / "pictures.png") == Read(fs::path(POMURU_SOURCE_DIR) / "docs" / "pictures.png"))
        << "copy build/pictures/pictures.png to docs/pictures.png";
}

TEST(ShippedPicturesTest, AreEightOrMoreJpegsOf1280By960) {
    const std::set<std::string> shipped = Jpegs(kShipped);
    EXPECT_GE(shipped.size(), 8u);
    for (const std::string& name : shipped) {
        FILE* f = std::fopen((kShipped / name).c_str(), "rb");
        ASSERT_NE(f, nullptr) << name;
        jpeg_decompress_struct info{};
        jpeg_error_mgr err{};
        // libjpeg reports errors through info.err even while the decompressor is being created, so
        // the handler goes in first. The header alone holds both dimensions; no pixels are
        // decoded.
        info.err = jpeg_std_error(&err);
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, f);
        ASSERT_EQ(jpeg_read_header(&info, TRUE), JPEG_HEADER_OK) << name;
        EXPECT_EQ(info.image_width, 1280u) << name;
        EXPECT_EQ(info.image_height, 960u) << name;
        jpeg_destroy_decompress(&info);
        std::fclose(f);
    }
}

// Fitted by the game to its 640 x 480 screen, every 16 x 16 cell holds
// detail and none looks like a neighbour, so every board size has panels
// a player can tell apart.
TEST(ShippedPicturesTest, EveryCellOfEveryPictureCanBeToldApart) {
    gfx::Display display;
    display.DisplayDevice = std::make_unique<gfx::Device>();
    display.DisplayDevice->format = platform::PixelFormat::Xrgb8888;
    shared::Trace trace{.lines = {}, .echo = false};
    for (const std::string& name : Jpegs(kShipped)) {
        const gfx::SurfacePtr fitted =
            gfx::LoadImageToSurface(display, (kShipped / name).string(), platform::MemoryPlacement::System, trace);
        ASSERT_NE(fitted, nullptr) << name;
        ASSERT_EQ(fitted->Width(), 640);
        ASSERT_EQ(fitted->Height(), 480);
        const cell_rule::Measure m = MeasureSurface(*fitted);
        // 640 / 16 = 40 columns and 480 / 16 = 30 rows: 1200 cells, with none left out.
        ASSERT_EQ(m.cells.size(), 40u * 30u);
        // ADD_FAILURE lets the loop go on, so one run lists all the bad cells. A negative nx marks
        // a cell that fails by itself; otherwise (nx, ny) is the neighbour it resembles.
        for (const cell_rule::Failure& f : cell_rule::Failures(m)) {
            ADD_FAILURE() << name << ": cell (" << f.cx << ", " << f.cy << ")"
                          << (f.nx < 0 ? " is plain: deviation " : " looks like its neighbour: difference ")
                          << f.value;
        }
    }
}

// The measure itself, on pictures made to fail it.
TEST(CellRuleTest, FindsPlainCellsAndTwins) {
    struct Case {
        const char* what;
        std::function<void(int, int, uint8_t*)> rgb;
        bool plain, twins;
    };
    // The flat cells alternate 0 and 80 in even rows, 40 and 120 in odd ones. Touching cells,
    // corners included, thus differ by at least 40, while no cell has detail inside.
    const Case cases[] = {
        {"one flat colour", [](int, int, uint8_t* p) { p[0] = 90, p[1] = 140, p[2] = 200; }, true, true},
        // Fine stripes: detail everywhere, yet every cell the same.
        {"stripes", [](int x, int, uint8_t* p) { p[0] = p[1] = p[2] = x % 2 ? 200 : 100; }, false, true},
        // Cells of different flat colours: told apart, but plain.
        {"flat cells", [](int x, int y, uint8_t* p) { p[0] = p[1] = p[2] = static_cast<uint8_t>(((x / 16) % 2 * 2 + (y / 16) % 2) * 40); },
         true, false},
    };
    for (const Case& c : cases) {
        bool plain = false, twins = false;
        // 64 x 48 gives 4 x 3 cells, enough for neighbours in each direction.
        for (const cell_rule::Failure& f : cell_rule::Failures(cell_rule::MeasureCells(64, 48, c.rgb)))
            (f.nx < 0 ? plain : twins) = true;
        EXPECT_EQ(plain, c.plain) << c.what;
        EXPECT_EQ(twins, c.twins) << c.what;
    }
    // Diagonal neighbours count: a chequer of two colours has twins corner to corner.
    bool diagonal = false;
    const auto chequer = [](int x, int y, uint8_t* p) {
        // Cells alternate between 60 and 200, and odd pixels add 30 so that no cell is flat. Side
        // neighbours differ by 140, but cells (0, 0) and (1, 1) both hold the same 60 and 90
        // pattern.
        p[0] = p[1] = p[2] = static_cast<uint8_t>(((x / 16 + y / 16) % 2 ? 200 : 60) + (x + y) % 2 * 30);
    };
    // A corner neighbour differs in both coordinates; the test on nx first keeps out the
    // plain-cell failures.
    for (const cell_rule::Failure& f : cell_rule::Failures(cell_rule::MeasureCells(64, 48, chequer)))
        diagonal = diagonal || (f.nx >= 0 && f.nx != f.cx && f.ny != f.cy);
    EXPECT_TRUE(diagonal);
}

}  // namespace
