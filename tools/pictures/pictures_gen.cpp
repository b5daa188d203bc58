// Draws the pictures the game ships with and writes each as a JPEG of
// quality 92, plus a contact sheet of them as the game shows them:
//
//   pictures-gen --out DIR [--sheet sheet.png] [--fitted DIR]
//
// --fitted also writes each picture as the game shows it, 640 x 480, as PNG.
//
// Every picture must make a good puzzle (cell_rule.h) once fitted to
// 640 x 480. After painting, the generator encodes, decodes and measures
// the picture as the game would see it (and as other faithful ways of
// halving it would), gives every cell that fails a little more texture in
// its own colours (fine ripples, a slow swell of light and tint), and
// repeats until none fails; it fails when a picture cannot be mended.
// Everything is seeded, so the files come out the same byte for byte.
#include <cairo.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cell_rule.h"
#include "scenes.h"

namespace {

using pictures::kHeight;
using pictures::kWidth;

constexpr int kQuality = 92;
// The mending aims past the rule, so that the game's own fitting (and any
// other faithful one) still passes.
constexpr double kAimDeviation = cell_rule::kMinDeviation + 1.5;
constexpr double kAimDifference = cell_rule::kMinDifference + 1.5;
constexpr int kMaxRounds = 200;

std::vector<uint8_t> EncodeJpeg(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(kWidth * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const auto* px = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(cinfo.next_scanline) * stride);
        for (int x = 0; x < kWidth; ++x) {
            row[3 * x] = static_cast<uint8_t>(px[x] >> 16);
            row[3 * x + 1] = static_cast<uint8_t>(px[x] >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(px[x]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> bytes(out, out + size);
    free(out);
    return bytes;
}

std::vector<uint8_t> DecodeJpeg(const std::vector<uint8_t>& bytes) {
    jpeg_decompress_struct dinfo{};
    jpeg_error_mgr jerr{};
    dinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&dinfo);
    jpeg_mem_src(&dinfo, bytes.data(), bytes.size());
    jpeg_read_header(&dinfo, TRUE);
    dinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&dinfo);
    std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    while (dinfo.output_scanline < dinfo.output_height) {
        JSAMPROW rows[1] = {rgb.data() + static_cast<size_t>(dinfo.output_scanline) * kWidth * 3};
        jpeg_read_scanlines(&dinfo, rows, 1);
    }
    jpeg_finish_decompress(&dinfo);
    jpeg_destroy_decompress(&dinfo);
    return rgb;
}

// The picture at 1 / factor of its size, each pixel the mean of the square
// it covers: what the game's area-average fitting makes of it.
std::vector<uint8_t> Shrink(const std::vector<uint8_t>& rgb, int factor) {
    const int w = kWidth / factor, h = kHeight / factor;
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += rgb[(static_cast<size_t>(y * factor + dy) * kWidth + x * factor + dx) * 3 + c];
                const int n = factor * factor;
                out[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint8_t>((sum + n / 2) / n);
            }
        }
    }
    return out;
}

// Other faithful ways to halve a picture, which the mending answers too:
// a tent filter over four pixels each way (a smoothing resampler's), and
// picking one pixel of each square (a nearest-neighbour one), at either
// corner.
std::vector<uint8_t> HalveByTent(const std::vector<uint8_t>& rgb) {
    const int w = kWidth / 2, h = kHeight / 2;
    auto at = [&](int x, int y, int c) {
        x = std::clamp(x, 0, kWidth - 1);
        y = std::clamp(y, 0, kHeight - 1);
        return rgb[(static_cast<size_t>(y) * kWidth + x) * 3 + c];
    };
    constexpr int kTent[4] = {1, 3, 3, 1};
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 4; ++i) sum += kTent[i] * kTent[j] * at(2 * x - 1 + i, 2 * y - 1 + j, c);
                out[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint8_t>((sum + 32) / 64);
            }
    return out;
}

std::vector<uint8_t> HalveByPicking(const std::vector<uint8_t>& rgb, int corner) {
    const int w = kWidth / 2, h = kHeight / 2;
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::memcpy(&out[(static_cast<size_t>(y) * w + x) * 3],
                        &rgb[(static_cast<size_t>(2 * y + corner) * kWidth + 2 * x + corner) * 3], 3);
    return out;
}

cell_rule::Measure MeasureFitted(const std::vector<uint8_t>& fitted) {
    return cell_rule::MeasureCells(kWidth / 2, kHeight / 2, [&](int x, int y, uint8_t* p) {
        std::memcpy(p, &fitted[(static_cast<size_t>(y) * (kWidth / 2) + x) * 3], 3);
    });
}

struct Drawn {
    std::vector<uint8_t> jpeg;
    std::vector<uint8_t> fitted;  // 640 x 480, RGB
    int rounds = 0;   // of texturing
};

// Smooth noise on a lattice of the given spacing, -1 to 1.
class Mottle {
public:
    Mottle(uint32_t seed, double spacing) : spacing_(spacing) {
        atlas::Jitter j(seed);
        for (double& v : lattice_) v = j.Range(-1, 1);
    }
    double At(double x, double y) const {
        const double gx = x / spacing_, gy = y / spacing_;
        const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
        auto ease = [](double t) { return t * t * (3 - 2 * t); };
        const double tx = ease(gx - ix), ty = ease(gy - iy);
        auto v = [&](int a, int b) { return lattice_[static_cast<size_t>((b & 63) * 64 + (a & 63))]; };
        const double top = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * tx;
        const double bottom = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * tx;
        return top + (bottom - top) * ty;
    }

private:
    double spacing_;
    double lattice_[64 * 64];
};

// The painted look: every colour a little uneven from place to place, as
// gouache is. It also keeps a panel of open sky from being the twin of the
// next before any texture is laid.
void Paint(cairo_surface_t* surface, uint32_t seed) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const Mottle mottle[3] = {{seed + 1, 44}, {seed + 2, 44}, {seed + 3, 44}};
    constexpr double kMottle = 12;
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < kWidth; ++x) {
            uint32_t v = 0;
            for (int c = 0; c < 3; ++c) {
                const double old = (row[x] >> (16 - 8 * c)) & 0xFF;
                v = v << 8 | static_cast<uint32_t>(std::clamp(std::lround(old + kMottle * mottle[c].At(x, y)), 0L, 255L));
            }
            row[x] = v;
        }
    }
    cairo_surface_mark_dirty(surface);
}

// How much texture each cell of the fitted picture needs: fine lines for
// a cell too plain, a slow swell of colour for one that looks like its
// neighbour. Both only grow, a little each round, where the measure asks.
struct Texture {
    static constexpr int kColumns = kWidth / (2 * cell_rule::kCell), kRows = kHeight / (2 * cell_rule::kCell);
    double lines[kColumns * kRows] = {};
    double swell[kColumns * kRows] = {};

    // The strength at a canvas pixel, blended between the cells' middles so
    // that no cell's edge shows.
    static double At(const double* field, double x, double y) {
        constexpr double kSide = 2.0 * cell_rule::kCell;
        const double gx = std::clamp(x / kSide - 0.5, 0.0, kColumns - 1.0);
        const double gy = std::clamp(y / kSide - 0.5, 0.0, kRows - 1.0);
        const int ix = std::min(static_cast<int>(gx), kColumns - 2), iy = std::min(static_cast<int>(gy), kRows - 2);
        const double tx = gx - ix, ty = gy - iy;
        auto v = [&](int a, int b) { return field[b * kColumns + a]; };
        const double top = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * tx;
        const double bottom = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * tx;
        return top + (bottom - top) * ty;
    }
};

// Lays the texture over the painted picture, in the area's own colours:
// the lines are soft ripples a shade lighter and darker than the paint
// under them (so sky gets streaks, water waves, snow drifts), and the swell
// shifts the tint by turns from cell to cell, a touch of red across and of
// blue down, which barely moves the lightness yet makes every neighbour
// differ in red or in blue.
void Lay(cairo_surface_t* surface, const std::vector<uint32_t>& base, const Texture& t) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    constexpr double kSide = 2.0 * cell_rule::kCell;
    std::vector<double> across(kWidth), ripple(kWidth);
    for (int x = 0; x < kWidth; ++x) {
        across[x] = std::sin(M_PI * (x + 0.5) / kSide);
        ripple[x] = 2.2 * std::sin(2 * M_PI * x / 61.0) + 1.3 * std::sin(2 * M_PI * x / 23.0);
    }
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        const double down = std::sin(M_PI * (y + 0.5) / kSide);
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t old = base[static_cast<size_t>(y) * kWidth + x];
            double c[3] = {static_cast<double>(old >> 16 & 0xFF), static_cast<double>(old >> 8 & 0xFF),
                           static_cast<double>(old & 0xFF)};
            const double lines = Texture::At(t.lines, x, y), swell = Texture::At(t.swell, x, y);
            if (lines > 0) {
                // Ripples eight pixels apart, the light one narrower than the dark.
                const double phase = std::sin(2 * M_PI * (y + ripple[x]) / 8.0);
                double shade = lines * (phase > 0 ? phase * phase : -std::abs(phase));
                const double luma = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
                // Near white or black the lines lean away from the end that would clip them.
                if (luma + lines > 250) shade -= std::min(lines, luma + lines - 250) * 0.6;
                if (luma - lines < 8) shade += std::min(lines, 8 - (luma - lines)) * 0.6;
                for (double& v : c) v += shade;
            }
            if (swell > 0) {
                // Room first, so that a full channel (the blue of the sky,
                // the white of snow) swells both ways instead of clipping.
                for (int ch = 0; ch < 3; ++ch) {
                    const double reach = ch == 1 ? 0 : std::min(127.0, swell);
                    c[ch] = std::clamp(c[ch], reach, 255 - reach);
                }
                c[0] += swell * across[x];
                c[2] += swell * down;
            }
            uint32_t v = 0;
            for (double ch : c) v = v << 8 | static_cast<uint32_t>(std::clamp(std::lround(ch), 0L, 255L));
            row[x] = v;
        }
    }
    cairo_surface_mark_dirty(surface);
}

bool DrawScene(const pictures::Scene& scene, Drawn& drawn) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    scene.draw(cr);
    cairo_destroy(cr);
    // The seed is the name's, so each picture's texture falls its own way.
    uint32_t seed = 2166136261u;
    for (const char* c = scene.name; *c; ++c) seed = (seed ^ static_cast<uint8_t>(*c)) * 16777619u;
    Paint(surface, seed);
    cairo_surface_flush(surface);
    std::vector<uint32_t> base(static_cast<size_t>(kWidth) * kHeight);
    {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(&base[static_cast<size_t>(y) * kWidth], data + static_cast<size_t>(y) * stride, kWidth * 4);
    }
    auto texture = std::make_unique<Texture>();
    bool passed = false;
    for (int round = 0; round <= kMaxRounds; ++round) {
        Lay(surface, base, *texture);
        drawn.jpeg = EncodeJpeg(surface);
        const std::vector<uint8_t> decoded = DecodeJpeg(drawn.jpeg);
        drawn.fitted = Shrink(decoded, 2);
        const cell_rule::Measure m = MeasureFitted(drawn.fitted);
        // The game's own fitting with some to spare, the others as the rule stands.
        std::vector<cell_rule::Failure> failures = cell_rule::Failures(m, kAimDeviation, kAimDifference);
        for (const std::vector<uint8_t>& other : {HalveByTent(decoded), HalveByPicking(decoded, 0), HalveByPicking(decoded, 1)}) {
            const std::vector<cell_rule::Failure> more = cell_rule::Failures(MeasureFitted(other));
            failures.insert(failures.end(), more.begin(), more.end());
        }
        if (failures.empty()) {
            passed = true;
            break;
        }
        if (round == kMaxRounds) {
            passed = cell_rule::Failures(m).empty();
            break;
        }
        std::set<int> plain, alike;
        for (const cell_rule::Failure& f : failures) {
            if (f.nx < 0) {
                plain.insert(f.cy * Texture::kColumns + f.cx);
            } else {
                alike.insert(f.cy * Texture::kColumns + f.cx);
                alike.insert(f.ny * Texture::kColumns + f.nx);
            }
        }
        for (int i : plain) texture->lines[i] += 2;
        for (int i : alike) texture->swell[i] += 0.75;
        ++drawn.rounds;
    }
    cairo_surface_destroy(surface);
    return passed;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool WriteFitted(const std::string& path, const std::vector<uint8_t>& fitted) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth / 2, kHeight / 2);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < kHeight / 2; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < kWidth / 2; ++x) {
            const uint8_t* p = &fitted[(static_cast<size_t>(y) * (kWidth / 2) + x) * 3];
            row[x] = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
        }
    }
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

// Four by two, each picture at half the game's screen.
bool WriteSheet(const std::string& path, const std::vector<Drawn>& all) {
    constexpr int kThumbW = 320, kThumbH = 240, kGap = 8, kColumns = 4;
    const int rows = (static_cast<int>(all.size()) + kColumns - 1) / kColumns;
    const int w = kColumns * kThumbW + (kColumns + 1) * kGap, h = rows * kThumbH + (rows + 1) * kGap;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo_image_surface_get_data(sheet);
    const int stride = cairo_image_surface_get_stride(sheet);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) row[x] = 0x1e1a30;
    }
    for (size_t i = 0; i < all.size(); ++i) {
        const int ox = kGap + static_cast<int>(i % kColumns) * (kThumbW + kGap);
        const int oy = kGap + static_cast<int>(i / kColumns) * (kThumbH + kGap);
        const std::vector<uint8_t>& f = all[i].fitted;
        for (int y = 0; y < kThumbH; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(oy + y) * stride);
            for (int x = 0; x < kThumbW; ++x) {
                uint32_t v = 0;
                for (int c = 0; c < 3; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx) sum += f[(static_cast<size_t>(2 * y + dy) * 640 + 2 * x + dx) * 3 + c];
                    v = v << 8 | static_cast<uint32_t>((sum + 2) / 4);
                }
                row[ox + x] = v;
            }
        }
    }
    cairo_surface_mark_dirty(sheet);
    const bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, sheet, fitted;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--out") out = argv[i + 1];
        else if (flag == "--sheet") sheet = argv[i + 1];
        else if (flag == "--fitted") fitted = argv[i + 1];
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: pictures-gen --out DIR [--sheet sheet.png] [--fitted DIR]\n");
        return 2;
    }
    std::vector<Drawn> all;
    for (const pictures::Scene& scene : pictures::kScenes) {
        Drawn drawn;
        const bool passed = DrawScene(scene, drawn);
        if (!fitted.empty() && !WriteFitted(fitted + "/" + scene.name + ".png", drawn.fitted)) {
            std::fprintf(stderr, "pictures-gen: cannot write into %s\n", fitted.c_str());
            return 1;
        }
        if (!passed) {
            std::fprintf(stderr, "pictures-gen: %s still has plain or look-alike cells\n", scene.name);
            return 1;
        }
        const std::string path = out + "/" + scene.name + ".jpg";
        if (!WriteFile(path, drawn.jpeg)) {
            std::fprintf(stderr, "pictures-gen: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %d rounds\n", scene.name, drawn.rounds);
        all.push_back(std::move(drawn));
    }
    if (!sheet.empty() && !WriteSheet(sheet, all)) {
        std::fprintf(stderr, "pictures-gen: cannot write %s\n", sheet.c_str());
        return 1;
    }
    return 0;
}
