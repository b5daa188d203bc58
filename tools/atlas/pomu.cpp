// The game's little figure, Pomu: a pink pompom with a leaf on top, drawn
// at any scale. The atlas draws it a few pixels high; the shipped pictures
// draw it large.
#include "pomu.h"

#include <cmath>
#include <utility>

namespace atlas {

using namespace palette;

namespace {

// Leaves a closed outline on the context and paints nothing, so the caller can stroke and then
// fill the same path. The cosine swells the radius outward in nine soft lobes, from exactly rx and
// ry up to 1 + fluff times them; with fluff 0.05 and rx 9.4 the edge runs between 9.4 and 9.87.
void PompomPath(cairo_t* cr, double cx, double cy, double rx, double ry, double fluff) {
    cairo_new_sub_path(cr);
    constexpr int kSteps = 96;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = 2 * M_PI * i / kSteps;
        const double bump = 1 + fluff * (0.5 + 0.5 * std::cos(9 * t));
        const double x = cx + std::cos(t) * rx * bump, y = cy + std::sin(t) * ry * bump;
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

}  // namespace

void Leaf(cairo_t* cr, double x, double y, double s, double tilt, double line) {
    LeafPath(cr, x, y, s, tilt);
    cairo_set_line_width(cr, 2.0 * s * line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetRgb(cr, kLeafInk);
    // The fill that follows covers the inner half of this stroke, so a width of 2.0 shows as a rim
    // about 1.0 wide. Filling first would let the ink eat into the leaf.
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(x, y - 6 * s, x + 6 * s, y);
    AddStop(g, 0, kLeafLight);
    AddStop(g, 1, kLeaf);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the source, so this gives up only ours.
    cairo_pattern_destroy(g);
}

void Wing(cairo_t* cr, double x, double y, double side, double angle, double s, double line) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // A negative side mirrors the wing. The rotation comes after the scale and is mirrored with
    // it, so one angle moves both wings alike.
    cairo_scale(cr, side * s, s);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 2, -5, 7, -7.5, 9, -5.5);
    cairo_curve_to(cr, 10.5, -4, 9, -1.5, 7, -1);
    cairo_curve_to(cr, 8.5, 0, 8, 2.5, 5.5, 2.5);
    cairo_curve_to(cr, 3.5, 2.5, 1.5, 1.5, 0, 0);
    cairo_close_path(cr);
    // The path keeps its place when the transform is restored. Stroking outside the scaled space
    // is why the line width below carries s itself.
    cairo_restore(cr);
    cairo_set_line_width(cr, 1.6 * s * line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetRgb(cr, kWingInk);
    cairo_stroke_preserve(cr);
    SetRgb(cr, kWing);
    cairo_fill(cr);
}

void Pomu(cairo_t* cr, const Pose& p) {
    const double s = p.scale;
    // Squash widens the body as it flattens it: at scale 1, squash 1 gives 10.15 by 7.74, and -1
    // gives 8.65 by 9.46.
    const double rx = 9.4 * s * (1 + p.squash * 0.08), ry = 8.6 * s * (1 - p.squash * 0.1);
    const double cx = p.cx, cy = p.cy;

    // Painted before the body, which covers whatever overlaps; hanging it from ry keeps it on top
    // of the head when squashed.
    Leaf(cr, cx + 0.5 * s, cy - ry - 0.2 * s, s, p.leafTilt, p.line);

    // Body: a fluffy outline, a soft pink ball inside.
    PompomPath(cr, cx, cy, rx, ry, 0.05);
    cairo_set_line_width(cr, 2.4 * s * p.line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetRgb(cr, kPlum);
    cairo_stroke_preserve(cr);
    // The outer radius of 1.15 rx reaches past the 1.05 rx of the fluffiest lobe, and the offset
    // inner circle puts the light at the upper left.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - rx * 0.35, cy - ry * 0.45, rx * 0.1, cx, cy, rx * 1.15);
    AddStop(g, 0, kPomuLight);
    AddStop(g, 0.5, kPomu);
    AddStop(g, 1, kPomuDeep);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);

    // Face.
    const double ex = 3.3 * s, ey = cy - 0.6 * s, fx = cx + p.look * s;
    for (double side : {-1.0, 1.0}) {
        const double x = fx + side * ex;
        if (p.eyes == Eyes::Open) {
            Ellipse(cr, x, ey, 1.35 * s, 2.0 * s);
            SetRgb(cr, kPomuEye);
            cairo_fill(cr);
            // The glint sits to the upper left in both eyes, not mirrored by side, so it agrees
            // with the body's light.
            Ellipse(cr, x - 0.4 * s, ey - 0.8 * s, 0.6 * s, 0.6 * s);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
        } else {
            // Closed (a gentle curve) or happy (an upturned arc).
            const double dir = p.eyes == Eyes::Happy ? -1 : 1;
            cairo_move_to(cr, x - 1.6 * s, ey);
            // Since y grows downward, dir 1 sags the lid and -1 arches it, by about 1.05 s at the
            // middle.
            cairo_curve_to(cr, x - 0.8 * s, ey + dir * 1.4 * s, x + 0.8 * s, ey + dir * 1.4 * s, x + 1.6 * s, ey);
            cairo_set_line_width(cr, 1.1 * s);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            SetRgb(cr, kPomuEye);
            cairo_stroke(cr);
        }
        Ellipse(cr, x + side * 1.4 * s, ey + 2.9 * s, 1.7 * s, 1.0 * s);
        SetRgb(cr, kCheek, 0.9);
        cairo_fill(cr);
    }
    if (p.mouthOpen) {
        Ellipse(cr, fx, cy + 2.6 * s, 1.5 * s, 1.3 * s);
        SetRgb(cr, kMouth);
        cairo_fill(cr);
    } else {
        cairo_move_to(cr, fx - 1.4 * s, cy + 2.1 * s);
        // Two dips, each about 2.9 s below the centre, meet at a raised middle of 2.3 s.
        cairo_curve_to(cr, fx - 0.7 * s, cy + 3.2 * s, fx - 0.1 * s, cy + 3.0 * s, fx, cy + 2.3 * s);
        cairo_curve_to(cr, fx + 0.1 * s, cy + 3.0 * s, fx + 0.7 * s, cy + 3.2 * s, fx + 1.4 * s, cy + 2.1 * s);
        cairo_set_line_width(cr, 0.9 * s);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetRgb(cr, kMouthLine);
        cairo_stroke(cr);
    }
}

void Feet(cairo_t* cr, double cx, double y, double left, double right, double liftL, double liftR, double s) {
    for (auto [dx, lift] : {std::pair{left, liftL}, std::pair{right, liftR}}) {
        Ellipse(cr, cx + dx * s, y - lift * s, 2.9 * s, 1.9 * s);
        SetRgb(cr, kPlum);
        cairo_fill(cr);
        // Smaller and set 0.2 s higher than the plum ellipse, leaving a rim of 0.6 s above and 1.0
        // s below.
        Ellipse(cr, cx + dx * s, y - lift * s - 0.2 * s, 2.0 * s, 1.1 * s);
        SetRgb(cr, kSole);
        cairo_fill(cr);
    }
}

void Sparkle(cairo_t* cr, double x, double y, double r, Rgb fill, double line) {
    StarPath(cr, x, y, r, 0.15);
    // The rim does not grow with r; a larger star needs a larger line to keep its proportions.
    cairo_set_line_width(cr, 1.4 * line);
    SetRgb(cr, kStarInk);
    cairo_stroke_preserve(cr);
    SetRgb(cr, fill);
    cairo_fill(cr);
}

}  // namespace atlas
