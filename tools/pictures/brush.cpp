/*
 * Builds cairo paths on the caller's context and paints them with flat colours or gradients,
 * several of them finishing in FillOutlined, which fills the path, strokes it and leaves it empty.
 * Shapes paint straight over what is there, so callers work from back to front. Line width, cap
 * and source stay changed after a call, except for what House and BigPomu wrap in a save and
 * restore. Randomness comes from a Jitter: Grass draws on the caller's and so shifts whatever
 * follows, while BigPomu seeds its own.
 */
#include "brush.h"

#include <cmath>

namespace pictures {

using namespace palette;

// The fill keeps the path so that the stroke can follow the same edge, and the stroke then clears
// it. The line is centred on the edge: at the default width of 5, 2.5 pixels lie outside the
// shape.
void FillOutlined(cairo_t* cr, Rgb c, Rgb ink, double line) {
    atlas::SetRgb(cr, c);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    atlas::SetRgb(cr, ink);
    cairo_stroke(cr);
}

// Takes over the caller's reference to the pattern, so a fresh gradient can be passed in directly
// and must not be used or destroyed afterwards.
void FillOutlined(cairo_t* cr, cairo_pattern_t* pattern, Rgb ink, double line) {
    cairo_set_source(cr, pattern);
    cairo_fill_preserve(cr);
    // The context holds its own reference while the pattern is its source, and SetRgb below
    // replaces that source before the stroke.
    cairo_pattern_destroy(pattern);
    cairo_set_line_width(cr, line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    atlas::SetRgb(cr, ink);
    cairo_stroke(cr);
}

// Returns a new reference that the caller must destroy or hand to the pattern form of
// FillOutlined. Above top and below bottom the end colours simply continue, cairo's default for
// gradients.
cairo_pattern_t* Vertical(double top, double bottom, std::initializer_list<std::pair<double, Rgb>> stops) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    for (const auto& [at, c] : stops) atlas::AddStop(g, at, c);
    return g;
}

// The rectangle joins whatever path is pending, so the path should be empty on entry.
void PaintVertical(cairo_t* cr, Box box, std::initializer_list<std::pair<double, Rgb>> stops) {
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_pattern_t* g = Vertical(box.y, box.bottom(), stops);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void Cloud(cairo_t* cr, double x, double y, double w, Rgb light, Rgb shade) {
    // Everything is measured in fifths of the width: at w = 300, r is 60 and the first puff has
    // radius 48, centred 48 right of x and 36 above y.
    const double r = w / 5;
    cairo_new_path(cr);
    struct Puff {
        double dx, dy, r;
    };
    const Puff puffs[] = {{0.8, -0.6, 0.8}, {1.8, -1.3, 1.1}, {3.0, -1.0, 1.0}, {4.1, -0.55, 0.75}};
    for (const Puff& p : puffs) {
        // Starts a separate circle; without it cairo_arc would draw a line from the end of the
        // previous one.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + p.dx * r, y + p.dy * r, p.r * r, 0, 2 * M_PI);
    }
    cairo_new_sub_path(cr);
    atlas::RoundedRect(cr, x, y - 1.0 * r, w - 0.1 * r, 1.0 * r, 0.5 * r);
    cairo_pattern_t* g = Vertical(y - 2.5 * r, y, {{0, light}, {0.6, light}, {1, shade}});
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, kLine * 0.8);
    atlas::SetRgb(cr, {90, 120, 180});
    cairo_stroke(cr);
    // The union of the puffs, outlined once: the inner arcs are painted over.
    for (const Puff& p : puffs) {
        cairo_new_sub_path(cr);
        // The stroke is 4 wide and reaches 2 pixels inward, while this radius shrinks by 2.25. The
        // rim of the whole cloud survives, and strokes running inside another puff disappear.
        cairo_arc(cr, x + p.dx * r, y + p.dy * r, p.r * r - kLine * 0.45, 0, 2 * M_PI);
    }
    cairo_new_sub_path(cr);
    atlas::RoundedRect(cr, x + kLine * 0.45, y - 1.0 * r + kLine * 0.45, w - 0.1 * r - kLine * 0.9,
                       1.0 * r - kLine * 0.9, 0.5 * r);
    // The first gradient is gone, so an equal one over the same span is built; a different span
    // would show as a seam against the first fill.
    g = Vertical(y - 2.5 * r, y, {{0, light}, {0.6, light}, {1, shade}});
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A glint on the top puff.
    atlas::Ellipse(cr, x + 1.5 * r, y - 1.9 * r, 0.35 * r, 0.18 * r);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
}

void Hill(cairo_t* cr, double y, double amplitude, double waves, double phase, Rgb top, Rgb bottom) {
    cairo_new_path(cr);
    cairo_move_to(cr, -20, kHeight + 20);
    // The shape runs 20 pixels past the left, right and bottom edges, so of its outline just the
    // crest shows. waves counts periods across the canvas and phase is in whole turns: 0.25 with x
    // = 0 puts the crest at y - amplitude.
    for (int x = -20; x <= kWidth + 20; x += 8) {
        const double t = x / static_cast<double>(kWidth);
        cairo_line_to(cr, x, y - amplitude * std::sin(2 * M_PI * (waves * t + phase)));
    }
    cairo_line_to(cr, kWidth + 20, kHeight + 20);
    cairo_close_path(cr);
    FillOutlined(cr, Vertical(y - amplitude, kHeight, {{0, top}, {1, bottom}}));
}

void Grass(cairo_t* cr, double top, double bottom, int count, Jitter& jitter, Rgb light, Rgb dark) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        const double x = jitter.Range(-10, kWidth + 10), y = jitter.Range(top, bottom);
        // Zero at the top of the band and one at the bottom, so nearer blades grow taller: 10 to
        // 16 pixels far off, 26 to 32 close by. The maximum avoids dividing by zero when the band
        // has no height.
        const double depth = (y - top) / std::max(1.0, bottom - top);
        const double h = 10 + 16 * depth + jitter.Range(0, 6);
        const double lean = jitter.Range(-6, 6);
        cairo_move_to(cr, x - 3, y);
        cairo_curve_to(cr, x - 2, y - h * 0.5, x + lean, y - h * 0.8, x + lean * 1.4, y - h);
        cairo_curve_to(cr, x + lean * 0.6, y - h * 0.6, x + 3, y - h * 0.3, x + 3, y);
        cairo_close_path(cr);
        // The fifth draw for this blade, after x, y, height and lean. Adding, dropping or
        // reordering draws changes the later blades and anything else fed by the same jitter.
        atlas::SetRgb(cr, atlas::Mix(dark, light, jitter.Next()));
        cairo_fill(cr);
    }
}

void Flower(cairo_t* cr, double x, double y, double r, Rgb petal, Rgb middle) {
    cairo_new_path(cr);
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 2 * M_PI / 5;
        cairo_new_sub_path(cr);
        // The first petal points straight up and the rest follow 72 degrees apart. They reach 0.62
        // + 0.48 = 1.1 r from the centre, which is where the gradient below ends.
        cairo_arc(cr, x + std::cos(a) * r * 0.62, y + std::sin(a) * r * 0.62, r * 0.48, 0, 2 * M_PI);
    }
    const double line = std::max(1.5, r * 0.16);
    // Stroked before the fill and twice as wide, because the fill then covers the inner half and
    // the lines where petals overlap. At r = 20 the stroke is 6.4 and 3.2 of it stays visible.
    cairo_set_line_width(cr, line * 2);
    atlas::SetRgb(cr, atlas::Scale(petal, 0.42));
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, r * 0.2, x, y, r * 1.1);
    atlas::AddStop(g, 0, atlas::Mix(petal, kWhite, 0.55));
    atlas::AddStop(g, 1, petal);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // This disc also hides the gap in the middle, as the petals begin 0.14 r from the centre.
    cairo_arc(cr, x, y, r * 0.3, 0, 2 * M_PI);
    FillOutlined(cr, middle, atlas::Scale(middle, 0.45), line);
}

void Star(cairo_t* cr, double x, double y, double r, Rgb fill, double turn) {
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + turn + i * M_PI / 5;
        // Ten corners 36 degrees apart alternate between tip and notch; at r = 20 the notches lie
        // 9.6 from the centre. turn is in radians, and zero leaves a tip pointing up.
        const double d = i % 2 == 0 ? r : r * 0.48;
        if (i == 0) cairo_move_to(cr, x + std::cos(a) * d, y + std::sin(a) * d);
        else cairo_line_to(cr, x + std::cos(a) * d, y + std::sin(a) * d);
    }
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.2, y - r * 0.3, 0, x, y, r);
    atlas::AddStop(g, 0, atlas::Mix(fill, kWhite, 0.7));
    atlas::AddStop(g, 1, fill);
    FillOutlined(cr, g, atlas::Scale(fill, 0.35), std::max(1.5, r * 0.14));
}

// x is the left wall and base the foot of the walls, while h measures the walls alone. The roof
// rises another 0.62 h and juts out 0.12 w on both sides, so neighbours need room for it.
void House(cairo_t* cr, double x, double base, double w, double h, Rgb wall, Rgb roof, bool lit) {
    const double top = base - h;
    cairo_rectangle(cr, x, top, w, h);
    FillOutlined(cr, Vertical(top, base, {{0, atlas::Mix(wall, kWhite, 0.25)}, {1, wall}}));
    // Roof overhanging the walls.
    cairo_move_to(cr, x - w * 0.12, top + 4);
    cairo_line_to(cr, x + w / 2, top - h * 0.62);
    cairo_line_to(cr, x + w * 1.12, top + 4);
    cairo_close_path(cr);
    FillOutlined(cr, Vertical(top - h * 0.62, top, {{0, atlas::Mix(roof, kWhite, 0.3)}, {1, roof}}));
    // Shingles: rows of arcs across the roof.
    cairo_save(cr);
    // FillOutlined used up the roof's path, so it is traced again as a clip for the shingles. The
    // restore below lifts that clip; otherwise the door and window would be cut to the roof's
    // triangle.
    cairo_move_to(cr, x - w * 0.12, top + 4);
    cairo_line_to(cr, x + w / 2, top - h * 0.62);
    cairo_line_to(cr, x + w * 1.12, top + 4);
    cairo_close_path(cr);
    cairo_clip(cr);
    cairo_set_line_width(cr, 2.5);
    atlas::SetRgb(cr, atlas::Scale(roof, 0.6));
    for (double ry = top - h * 0.5; ry < top + 4; ry += 16) {
        for (double rx = x - w * 0.2 + (static_cast<int>(ry) % 2) * 8; rx < x + w * 1.2; rx += 16) {
            cairo_new_sub_path(cr);
            // With y pointing down, 0 to pi is the lower half of the circle. Each arc is 16 wide,
            // equal to the step, so neighbours meet in a scalloped row.
            cairo_arc(cr, rx, ry, 8, 0, M_PI);
        }
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // Door and windows.
    const Rgb glass = lit ? Rgb{255, 222, 110} : Rgb{150, 196, 240};
    const double dw = w * 0.24, dh = h * 0.42;
    atlas::RoundedRect(cr, x + w * 0.14, base - dh, dw, dh, dw * 0.45);
    FillOutlined(cr, atlas::Scale(roof, 0.75));
    cairo_arc(cr, x + w * 0.14 + dw * 0.8, base - dh * 0.45, 2.5, 0, 2 * M_PI);
    atlas::SetRgb(cr, {255, 220, 120});
    cairo_fill(cr);
    const double ww = w * 0.3, wh = h * 0.3;
    const double wx = x + w * 0.56, wy = top + h * 0.22;
    cairo_rectangle(cr, wx, wy, ww, wh);
    FillOutlined(cr, glass);
    cairo_move_to(cr, wx + ww / 2, wy);
    cairo_line_to(cr, wx + ww / 2, wy + wh);
    cairo_move_to(cr, wx, wy + wh / 2);
    cairo_line_to(cr, wx + ww, wy + wh / 2);
    cairo_set_line_width(cr, 3);
    atlas::SetRgb(cr, kInk);
    cairo_stroke(cr);
    // Window box with flowers below it.
    cairo_rectangle(cr, wx - 4, wy + wh + 2, ww + 8, 9);
    FillOutlined(cr, {200, 110, 60}, kInk, 3);
}

void Heart(cairo_t* cr, double x, double y, double r, Rgb fill) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + r);
    // Left half from the lower tip up to the notch at y - 0.45 r; the next curve mirrors it back
    // down.
    cairo_curve_to(cr, x - r * 1.6, y - r * 0.1, x - r * 0.9, y - r * 1.3, x, y - r * 0.45);
    cairo_curve_to(cr, x + r * 0.9, y - r * 1.3, x + r * 1.6, y - r * 0.1, x, y + r);
    cairo_close_path(cr);
    FillOutlined(cr, fill, atlas::Scale(fill, 0.4), std::max(1.5, r * 0.16));
}

void Dots(cairo_t* cr, Box box, double spacing, double r, Rgb colour, double alpha) {
    cairo_new_path(cr);
    int row = 0;
    // Rows are half a spacing apart and odd ones start half a spacing in: at 40, row 1 lies 20
    // lower and 20 to the right. The loops run past the right and bottom edges, so a caller
    // wanting a sharp border must clip. spacing must be above zero for them to end.
    for (double y = box.y; y < box.bottom() + spacing; y += spacing * 0.5, ++row) {
        for (double x = box.x + (row % 2) * spacing * 0.5; x < box.right() + spacing; x += spacing) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        }
    }
    atlas::SetRgb(cr, colour, alpha);
    // One fill for the whole lattice, so overlapping dots do not build up a denser alpha.
    cairo_fill(cr);
}

void Band(cairo_t* cr, double y, double height, double amplitude, double waves, double phase, Rgb c, double alpha) {
    cairo_new_path(cr);
    for (int x = -20; x <= kWidth + 20; x += 8) {
        const double t = x / static_cast<double>(kWidth);
        const double v = y + amplitude * std::sin(2 * M_PI * (waves * t + phase));
        if (x == -20) cairo_move_to(cr, x, v);
        else cairo_line_to(cr, x, v);
    }
    for (int x = kWidth + 20; x >= -20; x -= 8) {
        const double t = x / static_cast<double>(kWidth);
        // The lower edge runs back from right to left to close the shape, a quarter turn ahead of
        // the upper one. The thickness therefore swells and shrinks by up to 1.41 times the
        // amplitude around height.
        cairo_line_to(cr, x, y + height + amplitude * std::sin(2 * M_PI * (waves * t + phase + 0.25)));
    }
    cairo_close_path(cr);
    atlas::SetRgb(cr, c, alpha);
    cairo_fill(cr);
}

void BigPomu(cairo_t* cr, atlas::Pose pose) {
    // The atlas's outline, 2.4 pixels on a body of 19, would be a band at
    // this size: keep it near the other shapes' outline.
    pose.line = std::min(1.0, 1.6 * kLine / (2.4 * pose.scale));
    atlas::Pomu(cr, pose);
    // Large, it shows what it is: a pompom. Curls of fur all over the body,
    // lighter and deeper pinks, leaving the face clear.
    const double s = pose.scale;
    const double rx = 9.4 * s * (1 + pose.squash * 0.08), ry = 8.6 * s * (1 - pose.squash * 0.1);
    cairo_save(cr);
    atlas::Ellipse(cr, pose.cx, pose.cy, rx * 0.93, ry * 0.93);
    cairo_new_sub_path(cr);
    atlas::Ellipse(cr, pose.cx + pose.look * s, pose.cy + 0.9 * s, 6.4 * s, 4.6 * s);
    // Even-odd turns the two ellipses into a ring: inside the body, outside the face. The face
    // follows look, and must stay within the body for the hole to work.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Seeding from the position gives the same fur on each run, while moving the body rearranges
    // it. The sum must not be negative, since it is converted to an unsigned integer.
    Jitter jitter(static_cast<uint32_t>(pose.cx * 7 + pose.cy * 13));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, std::max(2.5, s * 0.38));
    for (int i = 0; i < 30 * s; ++i) {
        // The square root spreads curls evenly over the body's area; a plain random distance would
        // crowd them at the centre.
        const double a = jitter.Range(0, 2 * M_PI), d = std::sqrt(jitter.Next());
        const double x = pose.cx + std::cos(a) * rx * d, y = pose.cy + std::sin(a) * ry * d;
        const double len = s * jitter.Range(1.2, 2.0);
        // Each curl turns around the body, as fur lies.
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x - std::sin(a) * len * 0.5, y + std::cos(a) * len * 0.5,
                       x - std::sin(a) * len + std::cos(a) * len * 0.4, y + std::cos(a) * len + std::sin(a) * len * 0.4,
                       x - std::sin(a) * len * 0.6 + std::cos(a) * len * 0.9,
                       y + std::cos(a) * len * 0.6 + std::sin(a) * len * 0.9);
        // sin(a) * d runs from -1 at the top to 1 at the bottom, so the chance of a light curl
        // falls from 0.8 to 0.2 and the body looks lit from above.
        const bool light = jitter.Next() < 0.5 - 0.3 * (std::sin(a) * d);
        atlas::SetRgb(cr, light ? Rgb{255, 240, 246} : Rgb{236, 140, 172}, 0.55);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace pictures
