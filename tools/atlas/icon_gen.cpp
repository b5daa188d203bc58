// Draws the game's icon: a little board of picture panels, the bottom-right
// one missing and its neighbour half slid in, on a warm rounded tile; at the
// small sizes of menus and panels, where that board turns to mud, Pomu's
// face alone, drawn for each size with a strong outline.
//
//   icon-gen --png-dir DIR --svg FILE --cpp FILE
//
// writes DIR/SIZE.png for the desktop's sizes, the scalable icon, and a C++
// source that embeds the 256-pixel PNG as the window's icon.
#include <cairo-svg.h>
#include <cairo.h>

#include <cstdio>
#include <string>
#include <vector>

#include "canvas.h"

namespace {

using atlas::Rgb;

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The picture on the panels, in the icon's 256-unit space: an evening sky,
// a sun and a green hill, so that panels out of place show at a glance.
void DrawPicture(cairo_t* cr) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 40, 0, 216);
    atlas::AddStop(sky, 0.0, palette::kSkyBlue);
    atlas::AddStop(sky, 0.6, palette::kSkyPink);
    atlas::AddStop(sky, 1.0, palette::kSkyPeach);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    atlas::SetRgb(cr, palette::kSun);
    cairo_arc(cr, 160, 110, 34, 0, 2 * M_PI);
    cairo_fill(cr);
    atlas::SetRgb(cr, palette::kGrass);
    cairo_move_to(cr, 30, 226);
    cairo_curve_to(cr, 80, 140, 150, 150, 226, 200);
    cairo_line_to(cr, 226, 226);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void DrawIcon(cairo_t* cr, double size) {
    cairo_save(cr);
    cairo_scale(cr, size / 256.0, size / 256.0);
    // The tile.
    atlas::RoundedRect(cr, 8, 8, 240, 240, 44);
    cairo_pattern_t* warm = cairo_pattern_create_linear(0, 8, 0, 248);
    atlas::AddStop(warm, 0.0, Rgb{255, 214, 96});
    atlas::AddStop(warm, 1.0, Rgb{255, 140, 52});
    cairo_set_source(cr, warm);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(warm);
    cairo_set_line_width(cr, 10);
    atlas::SetRgb(cr, palette::kRimWarm);
    cairo_stroke(cr);

    // Nine cells of 60 with gaps of 6 from (32, 32); the last is the empty
    // cell, and the panel left of it is half way into it.
    constexpr double kCell = 60, kStep = 66, kOrigin = 32;
    atlas::SetRgb(cr, palette::kSoil);
    atlas::RoundedRect(cr, kOrigin + 2 * kStep, kOrigin + 2 * kStep, kCell, kCell, 8);
    cairo_fill(cr);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 2 && column == 2) continue;
            const double slide = row == 2 && column == 1 ? kStep / 2 : 0;
            const double x = kOrigin + column * kStep + slide, y = kOrigin + row * kStep;
            cairo_save(cr);
            atlas::RoundedRect(cr, x, y, kCell, kCell, 8);
            cairo_clip(cr);
            cairo_save(cr);
            // Each panel shows its own part of the one picture.
            cairo_translate(cr, x - (kOrigin + column * kStep), y - (kOrigin + row * kStep));
            DrawPicture(cr);
            cairo_restore(cr);
            atlas::RoundedRect(cr, x, y, kCell, kCell, 8);
            cairo_set_line_width(cr, 6);
            atlas::SetRgb(cr, palette::kRimWarm);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
    // A sparkle on the sliding panel.
    atlas::SetRgb(cr, palette::kWhite, 0.9);
    const double sx = kOrigin + 1.5 * kStep + 44, sy = kOrigin + 2 * kStep + 14;
    cairo_move_to(cr, sx, sy - 12);
    cairo_line_to(cr, sx + 3, sy - 3);
    cairo_line_to(cr, sx + 12, sy);
    cairo_line_to(cr, sx + 3, sy + 3);
    cairo_line_to(cr, sx, sy + 12);
    cairo_line_to(cr, sx - 3, sy + 3);
    cairo_line_to(cr, sx - 12, sy);
    cairo_line_to(cr, sx - 3, sy - 3);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Pomu's face for one small size, in pixels of that size: the figures are
// set by hand for each, so the outline stays a whole pixel or more and the
// eyes stay two clear dark marks.
struct FaceSize {
    int size;
    double cx, cy, rx, ry;  // the round body
    double outline;
    double eyeDx, eyeY, eyeRx, eyeRy;
    double cheekRx, cheekRy;
    double leaf;            // scale of the leaf on top
    bool mouth;
};

constexpr FaceSize kFaces[] = {
    {16, 8.0, 9.0, 6.9, 6.1, 1.5, 2.5, 8.6, 0.9, 1.35, 1.3, 0.8, 0.62, false},
    {24, 12.0, 13.4, 10.4, 9.3, 1.9, 3.8, 12.8, 1.3, 1.95, 1.9, 1.1, 0.95, true},
    {32, 16.0, 17.8, 13.9, 12.5, 2.3, 5.0, 17.0, 1.65, 2.5, 2.5, 1.45, 1.25, true},
};

void DrawFace(cairo_t* cr, const FaceSize& f) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The leaf, leaning right from the top of the head.
    atlas::LeafPath(cr, f.cx + 0.3 * f.leaf, f.cy - f.ry + 0.6 * f.leaf, f.leaf, 0);
    cairo_set_line_width(cr, f.outline * 0.9);
    atlas::SetRgb(cr, palette::kLeafInk);
    cairo_stroke_preserve(cr);
    atlas::SetRgb(cr, palette::kLeaf);
    cairo_fill(cr);

    // The body, outlined.
    atlas::Ellipse(cr, f.cx, f.cy, f.rx, f.ry);
    cairo_set_line_width(cr, 2 * f.outline);
    atlas::SetRgb(cr, palette::kPomuEye);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(f.cx - f.rx * 0.35, f.cy - f.ry * 0.45, f.rx * 0.1, f.cx, f.cy,
                                                     f.rx * 1.1);
    atlas::AddStop(g, 0, palette::kPomuLight);
    atlas::AddStop(g, 0.55, palette::kPomu);
    atlas::AddStop(g, 1, palette::kPomuDeep);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);

    for (double side : {-1.0, 1.0}) {
        const double x = f.cx + side * f.eyeDx;
        atlas::Ellipse(cr, x + side * f.eyeRx * 0.9, f.eyeY + f.eyeRy * 1.35, f.cheekRx, f.cheekRy);
        atlas::SetRgb(cr, palette::kCheek, 0.85);
        cairo_fill(cr);
        atlas::Ellipse(cr, x, f.eyeY, f.eyeRx, f.eyeRy);
        atlas::SetRgb(cr, palette::kPomuEye);
        cairo_fill(cr);
    }
    if (f.mouth) {
        const double w = f.eyeDx * 0.42, y = f.eyeY + f.eyeRy * 1.3;
        cairo_move_to(cr, f.cx - w, y);
        cairo_curve_to(cr, f.cx - w * 0.5, y + w * 0.8, f.cx + w * 0.5, y + w * 0.8, f.cx + w, y);
        cairo_set_line_width(cr, f.outline * 0.55);
        atlas::SetRgb(cr, palette::kMouthLine);
        cairo_stroke(cr);
    }
}

cairo_surface_t* IconSurface(int size) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    bool face = false;
    for (const FaceSize& f : kFaces) {
        if (f.size != size) continue;
        DrawFace(cr, f);
        face = true;
    }
    if (!face) DrawIcon(cr, size);
    cairo_destroy(cr);
    return s;
}

cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// The sizes the window gets its own copy of.
constexpr int kWindowSizes[] = {16, 24, 32, 48, 256};

bool WriteSource(const std::string& path, const std::vector<std::vector<unsigned char>>& pngs) {
    std::string out = "// Generated by icon-gen: the window's icon as PNG files, one a size.\n";
    out += "#include \"resources/icon.h\"\n\nnamespace resources {\n\nnamespace {\n\n";
    char esc[5];
    for (size_t n = 0; n < pngs.size(); ++n) {
        const std::vector<unsigned char>& png = pngs[n];
        out += "const unsigned char kIconPng" + std::to_string(kWindowSizes[n]) + "[" + std::to_string(png.size() + 1) +
               "] =\n";
        for (size_t i = 0; i < png.size(); ++i) {
            if (i % 48 == 0) out += i ? "\"\n    \"" : "    \"";
            std::snprintf(esc, sizeof esc, "\\%03o", png[i]);
            out += esc;
        }
        out += "\";\n\n";
    }
    out += "const std::span<const uint8_t> kIconPngs[] = {\n";
    for (size_t n = 0; n < pngs.size(); ++n) {
        out += "    {kIconPng" + std::to_string(kWindowSizes[n]) + ", " + std::to_string(pngs[n].size()) + "},\n";
    }
    out += "};\n\n}  // namespace\n\nstd::span<const std::span<const uint8_t>> IconPngs() { return kIconPngs; }\n\n";
    out += "}  // namespace resources\n";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string pngDir, svgPath, cppPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--png-dir") pngDir = argv[i + 1];
        else if (flag == "--svg") svgPath = argv[i + 1];
        else if (flag == "--cpp") cppPath = argv[i + 1];
    }
    if (pngDir.empty() && svgPath.empty() && cppPath.empty()) {
        std::fprintf(stderr, "usage: icon-gen [--png-dir DIR] [--svg FILE] [--cpp FILE]\n");
        return 2;
    }
    for (int size : kSizes) {
        if (pngDir.empty()) break;
        cairo_surface_t* s = IconSurface(size);
        const std::string path = pngDir + "/" + std::to_string(size) + ".png";
        const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(s);
        if (!ok) {
            std::fprintf(stderr, "icon-gen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    if (!svgPath.empty()) {
        cairo_surface_t* svg = cairo_svg_surface_create(svgPath.c_str(), 256, 256);
        cairo_t* cr = cairo_create(svg);
        DrawIcon(cr, 256);
        cairo_destroy(cr);
        cairo_surface_finish(svg);
        const bool ok = cairo_surface_status(svg) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(svg);
        if (!ok) {
            std::fprintf(stderr, "icon-gen: cannot write %s\n", svgPath.c_str());
            return 1;
        }
    }
    if (!cppPath.empty()) {
        std::vector<std::vector<unsigned char>> pngs;
        bool ok = true;
        for (int size : kWindowSizes) {
            cairo_surface_t* s = IconSurface(size);
            pngs.emplace_back();
            ok = cairo_surface_write_to_png_stream(s, Collect, &pngs.back()) == CAIRO_STATUS_SUCCESS && ok;
            cairo_surface_destroy(s);
        }
        if (!ok || !WriteSource(cppPath, pngs)) {
            std::fprintf(stderr, "icon-gen: cannot write %s\n", cppPath.c_str());
            return 1;
        }
    }
    return 0;
}
