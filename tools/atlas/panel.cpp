// The picture list panel: the name box, the preview frame with the knob's
// track, the list bar and its thumb, the number boxes, the level meters and
// the connector between the name box and the preview.
#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "pieces.h"

namespace atlas {

namespace {

// Signed distance to a rounded rectangle: negative inside.
double RoundedDistance(double x, double y, double l, double t, double r, double b, double radius) {
    const double cx = (l + r) / 2, cy = (t + b) / 2;
    const double hx = (r - l) / 2 - radius, hy = (b - t) / 2 - radius;
    const double qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

struct Shape {
    double l, t, r, b, radius;
    double at(double x, double y) const { return RoundedDistance(x, y, l, t, r, b, radius); }
};

const Rgb kField = palette::kNight;

// Lit from the top left, a little from the front.
constexpr double kLightX = -0.45, kLightY = -0.7, kLightZ = 0.55;

// A pearl band between an outer and an inner rounded rectangle, rounded
// across like a soft tube, with the words' dark outline on both edges.
// `top` and `bottom` let the band darken a little towards its foot.
Sample Ring(double x, double y, const Shape& outer, const Shape& inner, double top, double bottom) {
    const double dOut = -outer.at(x, y);  // depth inside the outer edge
    const double dIn = inner.at(x, y);    // distance outside the hole
    if (dOut <= 0 || dIn <= 0) return {{0, 0, 0}, 0};
    if (dOut < 1.3 || dIn < 1.2) return {palette::kInk, 1};
    // Height of the rounded profile at a point: 0 at both edges, 1 midway.
    auto height = [&](double px, double py) {
        const double o = std::max(0.0, -outer.at(px, py) - 1.3), i = std::max(0.0, inner.at(px, py) - 1.2);
        const double t = o / std::max(o + i, 1e-6);
        return std::sin(std::clamp(t, 0.0, 1.0) * M_PI) * std::min(1.0, (o + i) / 8.0);
    };
    const double k = 0.6;
    const double hx = (height(x + k, y) - height(x - k, y)) / (2 * k);
    const double hy = (height(x, y + k) - height(x, y - k)) / (2 * k);
    const double n = std::sqrt(hx * hx * 16 + hy * hy * 16 + 1);
    const double lit = (-hx * 4 * kLightX - hy * 4 * kLightY + kLightZ) / n;
    const double v = std::clamp((y - top) / std::max(1.0, bottom - top), 0.0, 1.0);
    Rgb c = Mix(palette::kPearlDark, palette::kPearl, std::clamp(0.35 + lit * 0.9, 0.0, 1.0));
    c = Mix(c, palette::kPearlLight, std::clamp((lit - 0.55) * 2.2, 0.0, 1.0));
    c = Mix(c, palette::kPearlDark, v * 0.18);
    return {c, 1};
}

// A dark slot with a rim, cut into a band where the connector shows through.
Sample WithSlot(Sample base, double x, double y, const Shape& slot) {
    const double d = slot.at(x, y);
    if (d < 0) return {{0, 0, 0}, 0};
    if (d < 1.3 && base.a > 0) return {palette::kInk, 1};
    if (d < 2.4 && base.a > 0) return {Mix(base.c, palette::kPearlDark, 0.6), 1};
    return base;
}

// The connector passes at screen y 170 to 185.
constexpr double kConnectorTop = 170, kConnectorBottom = 185;

// Name box: 224 x 64 at (0, 288), drawn at (32, 144). Its top and bottom
// 16 rows also make the 32-pixel zoom slider, so the corners stay within 16.
void NameBox(cairo_surface_t* sheet) {
    const Shape outer{0.5, 288.5, 223.5, 351.5, 13};
    const Shape hole{7.5, 295.5, 216.5, 344.5, 7};
    const double sy = 288 + (kConnectorTop - 144);
    const Shape slot{212, sy + 1, 230, sy + (kConnectorBottom - kConnectorTop) - 1, 4};
    Shade(sheet, {0, 288, 224, 64}, [&](double x, double y) {
        return WithSlot(Ring(x, y, outer, hole, 288, 352), x, y, slot);
    });
}

// Preview frame: 384 x 256 at (224, 160), drawn at (256, 27) so that its
// window is the preview area (277, 38)-(602, 267). The list knob rides a
// groove centred on the rectangle (240, 165)-(576, 405).
void PreviewFrame(cairo_t* cr, cairo_surface_t* sheet) {
    const Shape outer{225.5, 160.5, 607.5, 415.5, 18};
    const Shape hole{245, 171, 570, 400, 6};
    const Shape track{240, 165, 576, 405, 5};
    const double sy = 160 + (kConnectorTop - 27);
    const Shape slot{218, sy + 1, 250, sy + (kConnectorBottom - kConnectorTop) - 1, 4};
    Shade(sheet, {224, 160, 384, 256}, [&](double x, double y) {
        Sample s = Ring(x, y, outer, hole, 160, 416);
        if (s.a > 0 && s.c.r != palette::kInk.r) {
            // The groove: a soft dark line, a light lip on its lower side.
            const double g = track.at(x, y);
            const double dx = track.at(x + 0.5, y) - track.at(x - 0.5, y);
            const double dy = track.at(x, y + 0.5) - track.at(x, y - 0.5);
            if (std::abs(g) < 1.4) s.c = Mix(palette::kPearlDark, palette::kInk, 0.55);
            else if (std::abs(g) < 2.6) s.c = (g * (dy + dx * 0.4) > 0) ? palette::kPearlLight : palette::kPearlDark;
        }
        return WithSlot(s, x, y, slot);
    });
    // Screws on the wide right side, above and below where the level meter sits.
    for (double y : {182.0, 392.0}) {
        InPiece(cr, {224, 160, 384, 256}, [&] {
            // A pink bead rather than a screw: nothing on the panel is hard.
            Sphere(cr, 590, y, 4.0, {palette::kPomuLight, palette::kPomu, palette::kPomuDeep, palette::kInk});
        });
    }
}

// List bar at (0, 224): a 16-pixel rail in the top half; the rest is clear
// so the names under it still show.
void ListBar(cairo_surface_t* sheet) {
    const Shape outer{0.5, 224.5, 191.5, 239.5, 7};
    const Shape groove{5, 229.5, 187, 234.5, 2.5};
    Shade(sheet, {0, 224, 192, 16}, [&](double x, double y) {
        Sample s = Ring(x, y, outer, groove, 224, 240);
        if (s.a == 0 && groove.at(x, y) < 0) s = {Mix(palette::kPearlDark, palette::kInk, 0.5), 1};
        return s;
    });
}

void Thumb(cairo_t* cr) {
    InPiece(cr, {0, 208, 16, 16}, [&] {
        Sphere(cr, 8, 216, 6.0, {palette::kCream, palette::kYellow, palette::kDeepOrange, palette::kInk});
    });
}

// A metal box with a dark field for white numbers.
void NumberField(cairo_surface_t* sheet, Box box, Box field) {
    const Shape outer{box.x + 0.5, box.y + 0.5, box.right() - 0.5, box.bottom() - 0.5, 8};
    const Shape hole{field.x, field.y, field.right(), field.bottom(), 4};
    Shade(sheet, box, [&](double x, double y) {
        Sample s = Ring(x, y, outer, hole, box.y, box.bottom());
        if (s.a == 0 && hole.at(x, y) < 0) s = {kField, 1};
        return s;
    });
}

// The little arrows under a count: sideways for the columns, up and down for
// the rows.
void CountArrows(cairo_t* cr, double x, double y, bool sideways) {
    InPiece(cr, {x, y, 32, 32}, [&] {
        auto tri = [&](double cx, double cy, double dx, double dy) {
            const double s = 2.6;
            cairo_move_to(cr, cx + dx * s, cy + dy * s);
            cairo_line_to(cr, cx - dx * s - dy * s, cy - dy * s - dx * s);
            cairo_line_to(cr, cx - dx * s + dy * s, cy - dy * s + dx * s);
            cairo_close_path(cr);
            SetRgb(cr, palette::kYellow);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.8);
            SetRgb(cr, palette::kInk);
            cairo_stroke(cr);
        };
        if (sideways) {
            tri(x + 10, y + 26.5, -1, 0);
            tri(x + 22, y + 26.5, 1, 0);
        } else {
            tri(x + 10, y + 26.5, 0, -1);
            tri(x + 22, y + 26.5, 0, 1);
        }
    });
}

// One lamp of a level meter in its socket.
void Lamp(cairo_t* cr, double x, double y, bool upright, bool lit) {
    const double w = upright ? 10 : 32, h = upright ? 32 : 10;
    InPiece(cr, {x, y, w, h}, [&] {
        const double sx = upright ? x + 0.5 : x + 3, sy = upright ? y + 3 : y + 0.5;
        const double sw = upright ? 9 : 26, sh = upright ? 26 : 9;
        RoundedRect(cr, sx, sy, sw, sh, 4.5);
        SetRgb(cr, palette::kInk);
        cairo_fill(cr);
        const double lx = sx + 1.5, ly = sy + 1.5, lw = sw - 3, lh = sh - 3;
        cairo_pattern_t* g = upright ? cairo_pattern_create_linear(lx, 0, lx + lw, 0)
                                     : cairo_pattern_create_linear(0, ly, 0, ly + lh);
        if (lit) {
            AddStop(g, 0, palette::kCream);
            AddStop(g, 0.4, palette::kYellow);
            AddStop(g, 1, palette::kOrange);
        } else {
            AddStop(g, 0, palette::kPearl);
            AddStop(g, 0.5, Mix(palette::kPearl, palette::kPearlDark, 0.6));
            AddStop(g, 1, palette::kPearlDark);
        }
        RoundedRect(cr, lx, ly, lw, lh, 3);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        if (upright) RoundedRect(cr, lx + 1, ly + 2, 2.2, lh - 4, 1.1);
        else RoundedRect(cr, lx + 2, ly + 1, lw - 4, 2.2, 1.1);
        cairo_set_source_rgba(cr, 1, 1, 1, lit ? 0.8 : 0.35);
        cairo_fill(cr);
    });
}

// Level meters: 8 lamps across at (128, 352) and 8 down at (160, 384), one
// every 12 pixels; the first of each is lit and doubles as the lamp the game
// copies for every step.
void LevelMeters(cairo_t* cr) {
    for (int i = 0; i < 8; ++i) Lamp(cr, 128 + 12 * i, 352, true, i == 0);
    for (int i = 0; i < 8; ++i) Lamp(cr, 160, 384 + 12 * i, false, i == 0);
}

// A short tube, gold or striped, as thick as the connector.
void Tube(cairo_t* cr, Box b, bool striped, uint32_t hue) {
    InPiece(cr, b, [&] {
        const double top = b.y + 2, h = 11;
        cairo_rectangle(cr, b.x - 2, top - 1, b.w + 4, h + 2);
        SetRgb(cr, palette::kInk);
        cairo_fill(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, top + h);
        AddStop(g, 0, palette::kPearlLight);
        AddStop(g, 0.35, palette::kPearl);
        AddStop(g, 1, palette::kPearlDark);
        cairo_rectangle(cr, b.x - 2, top, b.w + 4, h);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        if (!striped) return;
        // Candy stripes inside the tube.
        cairo_save(cr);
        cairo_rectangle(cr, b.x - 2, top + 2, b.w + 4, h - 4);
        cairo_clip(cr);
        const Rgb a = hue ? palette::kSkyBlue : palette::kCheek;
        const Rgb w = palette::kWhite;
        for (double sx = b.x - 12; sx < b.right() + 12; sx += 8) {
            cairo_move_to(cr, sx, top + h);
            cairo_line_to(cr, sx + 4, top + h);
            cairo_line_to(cr, sx + 4 + h, top);
            cairo_line_to(cr, sx + h, top);
            cairo_close_path(cr);
            SetRgb(cr, a);
            cairo_fill(cr);
            cairo_move_to(cr, sx + 4, top + h);
            cairo_line_to(cr, sx + 8, top + h);
            cairo_line_to(cr, sx + 8 + h, top);
            cairo_line_to(cr, sx + 4 + h, top);
            cairo_close_path(cr);
            SetRgb(cr, w);
            cairo_fill(cr);
        }
        cairo_pattern_t* shade = cairo_pattern_create_linear(0, top + 2, 0, top + h - 2);
        cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.35);
        cairo_pattern_add_color_stop_rgba(shade, 0.5, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0.2, 0.3);
        cairo_rectangle(cr, b.x - 2, top + 2, b.w + 4, h - 4);
        cairo_set_source(cr, shade);
        cairo_fill(cr);
        cairo_pattern_destroy(shade);
        cairo_restore(cr);
    });
}

}  // namespace

void DrawListPanel(cairo_t* cr, cairo_surface_t* sheet) {
    NameBox(sheet);
    PreviewFrame(cr, sheet);
    ListBar(sheet);
    Thumb(cr);
    NumberField(sheet, {0, 256, 96, 32}, {5.5, 258.5, 81, 23});
    NumberField(sheet, {192, 224, 32, 32}, {195.5, 226, 25, 19});
    NumberField(sheet, {192, 192, 32, 32}, {195.5, 194, 25, 19});
    CountArrows(cr, 192, 224, true);
    CountArrows(cr, 192, 192, false);
    LevelMeters(cr);
    Tube(cr, {192, 448, 31, 15}, false, 0);
    Tube(cr, {192, 384, 32, 15}, true, 0);
    Tube(cr, {192, 416, 32, 14}, true, 1);
}

}  // namespace atlas
