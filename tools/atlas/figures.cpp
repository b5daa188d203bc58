// The game's little figure, Pomu: a pink pompom with a leaf on top. It is
// the pointer (fluttering on small wings), the walking figure of the title
// banner and the score ratings, and the pattern of the options background.
#include <cmath>

#include "canvas.h"
#include "pieces.h"

namespace atlas {

namespace {

using namespace palette;

enum class Eyes { Open, Closed, Happy };

struct Pose {
    double cx, cy;      // body centre
    double scale = 1;
    double look = 0;    // eyes shifted sideways
    double squash = 0;  // > 0 flatter, < 0 taller
    Eyes eyes = Eyes::Open;
    bool mouthOpen = false;
    double leafTilt = 0;
};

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

void Leaf(cairo_t* cr, double x, double y, double s, double tilt) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, tilt);
    cairo_scale(cr, s, s);
    // Stem and a leaf leaning right.
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 0, -2, 0.5, -3, 1.5, -4);
    cairo_curve_to(cr, 3, -6.5, 6.5, -6.5, 7.5, -5.5);
    cairo_curve_to(cr, 6.5, -3, 4, -2, 1.2, -2.6);
    cairo_close_path(cr);
    cairo_restore(cr);
    cairo_set_line_width(cr, 2.0 * s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetRgb(cr, kLeafInk);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(x, y - 6 * s, x + 6 * s, y);
    AddStop(g, 0, kLeafLight);
    AddStop(g, 1, kLeaf);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void Wing(cairo_t* cr, double x, double y, double side, double angle, double s) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, side * s, s);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 2, -5, 7, -7.5, 9, -5.5);
    cairo_curve_to(cr, 10.5, -4, 9, -1.5, 7, -1);
    cairo_curve_to(cr, 8.5, 0, 8, 2.5, 5.5, 2.5);
    cairo_curve_to(cr, 3.5, 2.5, 1.5, 1.5, 0, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
    cairo_set_line_width(cr, 1.6 * s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetRgb(cr, kWingInk);
    cairo_stroke_preserve(cr);
    SetRgb(cr, kWing);
    cairo_fill(cr);
}

void Pomu(cairo_t* cr, const Pose& p) {
    const double s = p.scale;
    const double rx = 9.4 * s * (1 + p.squash * 0.08), ry = 8.6 * s * (1 - p.squash * 0.1);
    const double cx = p.cx, cy = p.cy;

    Leaf(cr, cx + 0.5 * s, cy - ry - 0.2 * s, s, p.leafTilt);

    // Body: a fluffy outline, a soft pink ball inside.
    PompomPath(cr, cx, cy, rx, ry, 0.05);
    cairo_set_line_width(cr, 2.4 * s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetRgb(cr, kPlum);
    cairo_stroke_preserve(cr);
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
            Ellipse(cr, x - 0.4 * s, ey - 0.8 * s, 0.6 * s, 0.6 * s);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
        } else {
            // Closed (a gentle curve) or happy (an upturned arc).
            const double dir = p.eyes == Eyes::Happy ? -1 : 1;
            cairo_move_to(cr, x - 1.6 * s, ey);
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
        cairo_curve_to(cr, fx - 0.7 * s, cy + 3.2 * s, fx - 0.1 * s, cy + 3.0 * s, fx, cy + 2.3 * s);
        cairo_curve_to(cr, fx + 0.1 * s, cy + 3.0 * s, fx + 0.7 * s, cy + 3.2 * s, fx + 1.4 * s, cy + 2.1 * s);
        cairo_set_line_width(cr, 0.9 * s);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetRgb(cr, kMouthLine);
        cairo_stroke(cr);
    }
}

void Feet(cairo_t* cr, double cx, double y, double left, double right, double liftL, double liftR, double s = 1) {
    for (auto [dx, lift] : {std::pair{left, liftL}, std::pair{right, liftR}}) {
        Ellipse(cr, cx + dx * s, y - lift * s, 2.9 * s, 1.9 * s);
        SetRgb(cr, kPlum);
        cairo_fill(cr);
        Ellipse(cr, cx + dx * s, y - lift * s - 0.2 * s, 2.0 * s, 1.1 * s);
        SetRgb(cr, kSole);
        cairo_fill(cr);
    }
}

void Sparkle(cairo_t* cr, double x, double y, double r, Rgb fill = kStar) {
    cairo_move_to(cr, x, y - r);
    cairo_curve_to(cr, x + r * 0.15, y - r * 0.15, x + r * 0.15, y - r * 0.15, x + r, y);
    cairo_curve_to(cr, x + r * 0.15, y + r * 0.15, x + r * 0.15, y + r * 0.15, x, y + r);
    cairo_curve_to(cr, x - r * 0.15, y + r * 0.15, x - r * 0.15, y + r * 0.15, x - r, y);
    cairo_curve_to(cr, x - r * 0.15, y - r * 0.15, x - r * 0.15, y - r * 0.15, x, y - r);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 1.4);
    SetRgb(cr, kStarInk);
    cairo_stroke_preserve(cr);
    SetRgb(cr, fill);
    cairo_fill(cr);
}

// The pointer: Pomu hovering on its wings, centred on the cell (the pointer
// is the middle of the cell). Frames: wings down, level, up, then a blink and
// a cheer.
void PointerFrames(cairo_t* cr) {
    struct Frame {
        double wing, bob;
        Eyes eyes;
        bool mouth;
    };
    const Frame frames[5] = {
        {0.55, 0.8, Eyes::Open, false},
        {0.05, 0.0, Eyes::Open, false},
        {-0.5, -0.8, Eyes::Open, false},
        {0.05, 0.0, Eyes::Closed, false},
        {-0.5, -0.8, Eyes::Happy, true},
    };
    for (int i = 0; i < 5; ++i) {
        const double x = 224 + 32 * i, y = 32;
        const Frame& f = frames[i];
        InPiece(cr, {x, y, 32, 32}, [&] {
            const double cx = x + 16, cy = y + 16.5 + f.bob;
            Wing(cr, cx - 6.5, cy - 1.5, -1, f.wing, 0.72);
            Wing(cr, cx + 6.5, cy - 1.5, 1, f.wing, 0.72);
            Pomu(cr, {.cx = cx, .cy = cy, .scale = 0.92, .eyes = f.eyes, .mouthOpen = f.mouth,
                      .leafTilt = f.wing * 0.25});
            Feet(cr, cx, cy + 8.2, -3.8, 3.8, 0, 0, 0.85);
            if (i == 4) Sparkle(cr, x + 26, y + 8, 3.2);
        });
    }
}

// Walking, seen a little from the side: one step, standing, the other step.
void WalkingPoses(cairo_t* cr) {
    struct Step {
        double backFoot, frontFoot, liftBack, liftFront, bob;
    };
    const Step steps[3] = {
        {-5.0, 6.0, 0, 2.2, -1.0},  // front foot forward and up
        {-3.5, 3.5, 0, 0, 0.6},     // both feet down
        {-6.5, 4.0, 2.2, 0, -1.0},  // back foot up
    };
    for (int i = 0; i < 3; ++i) {
        const double x = 608, y = 160 + 32 * i;
        const Step& st = steps[i];
        InPiece(cr, {x, y, 32, 32}, [&] {
            const double cx = x + 15.5, cy = y + 15.5 + st.bob;
            Feet(cr, cx, y + 26.8, st.backFoot, st.frontFoot, st.liftBack, st.liftFront);
            cairo_save(cr);
            // Lean into the step.
            cairo_translate(cr, cx, cy + 8);
            cairo_rotate(cr, st.bob < 0 ? 0.09 * (i == 0 ? 1 : -1) : 0);
            cairo_translate(cr, -cx, -(cy + 8));
            Pomu(cr, {.cx = cx, .cy = cy, .look = 1.6, .squash = st.bob > 0 ? 0.5 : -0.2,
                      .leafTilt = st.bob > 0 ? 0.1 : -0.15});
            cairo_restore(cr);
        });
    }
}

// Options background tile, laid 20 by 15 over the whole options screen
// without the colour key, so it is the whole look of that screen: on a black
// night, Pomu asleep in the middle of each tile, and the four corners and
// edge middles of the tile each holding a part of a star or a dot, which
// meet across the tiles into whole stars on a diagonal lattice. Everything
// is kept dim, Pomu only lit by the night and the stars small, so that the
// option words, their marks, a balloon and the white frame-rate text read
// over any part of it.
void OptionTile(cairo_t* cr) {
    const double x = 608, y = 448;
    InPiece(cr, {x, y, 32, 32}, [&] {
        cairo_rectangle(cr, x, y, 32, 32);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_fill(cr);
        // Pomu at a fifth of its daylight colours: the same figure, in the dark.
        cairo_push_group(cr);
        Pomu(cr, {.cx = x + 16, .cy = y + 17.0, .scale = 0.84, .squash = 0.35, .eyes = Eyes::Closed,
                  .leafTilt = -0.2});
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.18);
        auto star = [&](double sx, double sy, double r, Rgb c) {
            cairo_move_to(cr, sx, sy - r);
            cairo_curve_to(cr, sx + r * 0.12, sy - r * 0.12, sx + r * 0.12, sy - r * 0.12, sx + r, sy);
            cairo_curve_to(cr, sx + r * 0.12, sy + r * 0.12, sx + r * 0.12, sy + r * 0.12, sx, sy + r);
            cairo_curve_to(cr, sx - r * 0.12, sy + r * 0.12, sx - r * 0.12, sy + r * 0.12, sx - r, sy);
            cairo_curve_to(cr, sx - r * 0.12, sy - r * 0.12, sx - r * 0.12, sy - r * 0.12, sx, sy - r);
            cairo_close_path(cr);
            SetRgb(cr, c);
            cairo_fill(cr);
        };
        for (auto [dx, dy] : {std::pair{0.0, 0.0}, std::pair{32.0, 0.0}, std::pair{0.0, 32.0}, std::pair{32.0, 32.0}}) {
            star(x + dx, y + dy, 5.4, Scale(kStar, 0.42));
            star(x + dx, y + dy, 3.4, Mix(kStar, kWhite, 0.3));
        }
        for (auto [dx, dy] : {std::pair{16.0, 0.0}, std::pair{16.0, 32.0}, std::pair{0.0, 16.0}, std::pair{32.0, 16.0}}) {
            cairo_arc(cr, x + dx, y + dy, 1.2, 0, 2 * M_PI);
            SetRgb(cr, Scale(kSkyBlue, 0.45));
            cairo_fill(cr);
        }
        for (auto [dx, dy] : {std::pair{6.0, 25.0}, std::pair{26.0, 7.0}}) {
            cairo_arc(cr, x + dx, y + dy, 0.7, 0, 2 * M_PI);
            SetRgb(cr, Scale(kWing, 0.4));
            cairo_fill(cr);
        }
    });
}

}  // namespace

void DrawFigures(cairo_t* cr) {
    PointerFrames(cr);
    WalkingPoses(cr);
    OptionTile(cr);
}

}  // namespace atlas
