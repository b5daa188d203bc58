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
// halving it would), touches up every cell that fails
// with a dab of its own colour a shade lighter or darker, and repeats until
// none fails; it fails when a picture cannot be mended. Everything is seeded, so the
// files come out the same byte for byte.
#include <cairo.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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
    int dabs = 0;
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
// next before any dab is laid.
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

// A dot of paint in a cell: its mean colour in a warm light, or in a deeper
// shade of its own hue (a cool blue in a white), so that the touch-up reads
// as a snowflake, a bubble, a glint or a grain of the picture itself. Of
// the two, the one that stands out more in a plain cell, else the one that
// leaves the cell furthest from its nearest-looking neighbour.
void Dab(cairo_t* cr, const cell_rule::Measure& m, int cx, int cy, bool plain, atlas::Jitter& jitter) {
    const cell_rule::Cell& cell = m.at(cx, cy);
    const atlas::Rgb mean{cell.mean[0], cell.mean[1], cell.mean[2]};
    const double grey = (mean.r + mean.g + mean.b) / 3;
    const double saturation = std::max({mean.r, mean.g, mean.b}) - std::min({mean.r, mean.g, mean.b});
    const atlas::Rgb deep = saturation < 24 ? atlas::Rgb{120, 150, 226}
                                            : atlas::Scale({grey + (mean.r - grey) * 1.8, grey + (mean.g - grey) * 1.8,
                                                            grey + (mean.b - grey) * 1.8},
                                                           0.72);
    atlas::Rgb options[2] = {atlas::Mix(mean, {255, 252, 236}, jitter.Range(0.35, 0.5)),
                                   atlas::Mix(mean, deep, jitter.Range(0.45, 0.6))};
    double r = jitter.Range(7, 10);
    const double luminance = 0.299 * mean.r + 0.587 * mean.g + 0.114 * mean.b;
    // In the dark a touch of light is a star: small and bright.
    if (luminance < 90) {
        r = jitter.Range(3.5, 5.5);
        options[0] = atlas::Mix(mean, {255, 246, 210}, jitter.Range(0.75, 0.9));
    }
    // The share of the cell (32 by 32 here) that the dot covers.
    const double cover = 0.9 * M_PI * r * r / (4.0 * cell_rule::kCell * cell_rule::kCell);
    double best = -1;
    atlas::Rgb chosen = options[0];
    for (const atlas::Rgb& c : options) {
        cell_rule::Cell after = cell;
        after.mean[0] += (c.r - mean.r) * cover;
        after.mean[1] += (c.g - mean.g) * cover;
        after.mean[2] += (c.b - mean.b) * cover;
        double nearest = 1e9;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = cx + dx, ny = cy + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= m.columns || ny >= m.rows) continue;
                nearest = std::min(nearest, cell_rule::Difference(after, m.at(nx, ny)));
            }
        }
        const double luma = [](const atlas::Rgb& v) { return 0.299 * v.r + 0.587 * v.g + 0.114 * v.b; }(c);
        const double score = plain ? std::abs(luma - luminance) : nearest;
        if (score > best) best = score, chosen = c;
    }
    const double x = (cx + 0.5) * 2 * cell_rule::kCell, y = (cy + 0.5) * 2 * cell_rule::kCell;
    cairo_new_path(cr);
    cairo_arc(cr, x + jitter.Range(-9, 9), y + jitter.Range(-9, 9), r, 0, 2 * M_PI);
    atlas::SetRgb(cr, chosen, 0.9);
    cairo_fill(cr);
}

bool DrawScene(const pictures::Scene& scene, Drawn& drawn) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    scene.draw(cr);
    // The seed is the name's, so each picture's texture and extras fall their own way.
    uint32_t seed = 2166136261u;
    for (const char* c = scene.name; *c; ++c) seed = (seed ^ static_cast<uint8_t>(*c)) * 16777619u;
    Paint(surface, seed);
    atlas::Jitter jitter(seed);
    bool passed = false;
    for (int round = 0; round <= kMaxRounds; ++round) {
        cairo_surface_flush(surface);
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
        std::set<std::pair<int, int>> chosen, plain;
        for (const cell_rule::Failure& f : failures) {
            std::pair<int, int> cell{f.cx, f.cy};
            if (f.nx < 0) plain.insert(cell);
            // Of two look-alikes, mend either, by turns, so that no pair
            // is stuck with one cell that every dab pushes the same way.
            if (f.nx >= 0 && jitter.Next() < 0.5) cell = {f.nx, f.ny};
            chosen.insert(cell);
        }
        for (const auto& [cx, cy] : chosen) {
            Dab(cr, m, cx, cy, plain.count({cx, cy}) > 0, jitter);
            ++drawn.dabs;
        }
    }
    cairo_destroy(cr);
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
        std::printf("%s: %d dabs\n", scene.name, drawn.dabs);
        all.push_back(std::move(drawn));
    }
    if (!sheet.empty() && !WriteSheet(sheet, all)) {
        std::fprintf(stderr, "pictures-gen: cannot write %s\n", sheet.c_str());
        return 1;
    }
    return 0;
}
