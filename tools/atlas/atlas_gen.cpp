// Draws the game's 640 x 480 sprite atlas and writes it as a 24-bit bitmap,
// as a PNG for people to look at, and as a C++ source that embeds the bitmap.
//
//   atlas-gen --bmp atlas.bmp --png atlas.png --cpp atlas_data.cpp
//
// Pieces are painted with anti-aliasing onto a transparent sheet and then
// cut out: a pixel covered by more than a third becomes opaque, its missing
// coverage filled with the outline colour; everything else becomes the key
// colour (0, 1, 0). Keyed copies therefore show soft edges with no greenish
// fringe.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "canvas.h"
#include "pieces.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr uint8_t kKeyR = 0, kKeyG = 1, kKeyB = 0;

struct Pixel {
    uint8_t r, g, b, a;  // a is 0 (key) or 255
};

// The one piece the game copies without the colour key: the options tile.
constexpr struct {
    int x, y;
} kUnkeyedTile{608, 448};

// A pixel the pieces cover by less than this (of 255) is left to the key.
constexpr uint32_t kCoverage = 96;

std::vector<Pixel> CutOut(cairo_surface_t* sheet) {
    cairo_surface_flush(sheet);
    const unsigned char* data = cairo_image_surface_get_data(sheet);
    const int stride = cairo_image_surface_get_stride(sheet);
    std::vector<Pixel> out(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t v = row[x];
            const uint32_t a = v >> 24;
            Pixel& p = out[static_cast<size_t>(y) * kWidth + x];
            if (a < kCoverage) {
                p = {kKeyR, kKeyG, kKeyB, 0};
                continue;
            }
            // A partly covered pixel takes the rest of its colour from the
            // outline, as if the piece were drawn over its own rim: curves
            // then shade off smoothly into the dark edge that every piece
            // has, instead of stepping from colour straight to the key. The
            // bluish pieces (metal, frames) have a blue-black rim, the warm
            // ones a brown-black one.
            const uint32_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
            const atlas::Rgb& rim = b > r ? palette::kRimCool : palette::kRimWarm;
            auto over = [a](uint32_t premultiplied, double ink) {
                return static_cast<uint8_t>(std::min(255.0, premultiplied + ink * (255 - a) / 255.0 + 0.5));
            };
            p = {over(r, rim.r), over(g, rim.g), over(b, rim.b), 255};
            // In 16 bits a colour this dark reads as 0, the key: lift it to
            // the outline colour so the piece stays whole. The options tile
            // is copied without the key, and its black is meant.
            const bool unkeyed = x >= kUnkeyedTile.x && y >= kUnkeyedTile.y;
            if (!unkeyed && p.r < 8 && p.g < 8 && p.b < 8) p = {28, 16, 12, 255};
            // A dim pixel of the tile that lands on the key is meant as black.
            if (unkeyed && p.r == kKeyR && p.g == kKeyG && p.b == kKeyB) p = {0, 0, 0, 255};
        }
    }
    return out;
}

std::vector<uint8_t> BitmapFile(const std::vector<Pixel>& pixels) {
    const uint32_t rowBytes = kWidth * 3;  // already a multiple of 4
    const uint32_t imageBytes = rowBytes * kHeight;
    const uint32_t fileBytes = 14 + 40 + imageBytes;
    std::vector<uint8_t> f;
    f.reserve(fileBytes);
    auto u16 = [&f](uint32_t v) { f.push_back(v & 0xFF), f.push_back((v >> 8) & 0xFF); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    f.push_back('B'), f.push_back('M');
    u32(fileBytes);
    u32(0);
    u32(14 + 40);
    u32(40);       // BITMAPINFOHEADER
    u32(kWidth);
    u32(kHeight);  // positive: rows bottom-up
    u16(1);
    u16(24);
    u32(0);        // BI_RGB
    u32(imageBytes);
    u32(2835), u32(2835);  // 72 dpi
    u32(0), u32(0);
    for (int y = kHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kWidth; ++x) {
            const Pixel& p = pixels[static_cast<size_t>(y) * kWidth + x];
            f.push_back(p.b), f.push_back(p.g), f.push_back(p.r);
        }
    }
    return f;
}

bool WriteFile(const std::string& path, const void* bytes, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// The picture people look at: the key colour shown as transparency.
bool WritePng(const std::string& path, const std::vector<Pixel>& pixels) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < kWidth; ++x) {
            const Pixel& p = pixels[static_cast<size_t>(y) * kWidth + x];
            row[x] = p.a ? (0xFFu << 24 | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b) : 0;
        }
    }
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

// Octal escapes of three digits never run into the next character, so the
// bitmap goes into one string literal, which compilers take far faster than
// a list of a million numbers.
bool WriteSource(const std::string& path, const std::vector<uint8_t>& bmp) {
    std::string out;
    out.reserve(bmp.size() * 4 + 4096);
    out += "// Generated by atlas-gen: the sprite atlas as a 24-bit bitmap file.\n";
    out += "#include \"resources/atlas.h\"\n\n";
    out += "namespace resources {\n\nnamespace {\n\n";
    out += "alignas(4) const unsigned char kAtlasBmp[" + std::to_string(bmp.size() + 1) + "] =\n";
    char esc[5];
    for (size_t i = 0; i < bmp.size(); ++i) {
        if (i % 48 == 0) out += i ? "\"\n    \"" : "    \"";
        std::snprintf(esc, sizeof esc, "\\%03o", bmp[i]);
        out += esc;
    }
    out += "\";\n\n}  // namespace\n\n";
    out += "std::span<const uint8_t> AtlasBitmap() {\n";
    out += "    return {kAtlasBmp, " + std::to_string(bmp.size()) + "};\n}\n\n";
    out += "}  // namespace resources\n";
    return WriteFile(path, out.data(), out.size());
}

}  // namespace

int main(int argc, char** argv) {
    std::string bmpPath, pngPath, cppPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--bmp") bmpPath = argv[i + 1];
        else if (flag == "--png") pngPath = argv[i + 1];
        else if (flag == "--cpp") cppPath = argv[i + 1];
    }
    if (bmpPath.empty() && pngPath.empty() && cppPath.empty()) {
        std::fprintf(stderr, "usage: atlas-gen [--bmp FILE] [--png FILE] [--cpp FILE]\n");
        return 2;
    }

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(sheet);
    atlas::DrawWords(cr);
    atlas::DrawDigits(cr);
    atlas::DrawWidgets(cr, sheet);
    atlas::DrawFrames(cr, sheet);
    atlas::DrawListPanel(cr, sheet);
    atlas::DrawFigures(cr);
    cairo_destroy(cr);

    const std::vector<Pixel> pixels = CutOut(sheet);
    cairo_surface_destroy(sheet);
    const std::vector<uint8_t> bmp = BitmapFile(pixels);

    if (!bmpPath.empty() && !WriteFile(bmpPath, bmp.data(), bmp.size())) {
        std::fprintf(stderr, "atlas-gen: cannot write %s\n", bmpPath.c_str());
        return 1;
    }
    if (!pngPath.empty() && !WritePng(pngPath, pixels)) {
        std::fprintf(stderr, "atlas-gen: cannot write %s\n", pngPath.c_str());
        return 1;
    }
    if (!cppPath.empty() && !WriteSource(cppPath, bmp)) {
        std::fprintf(stderr, "atlas-gen: cannot write %s\n", cppPath.c_str());
        return 1;
    }
    return 0;
}
