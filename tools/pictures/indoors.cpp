// Sweets on a table, and an aquarium.
#include <cmath>
#include <tuple>

#include "scenes.h"

namespace pictures {

using namespace palette;

namespace {

using atlas::Mix;
using atlas::SetRgb;

// Builds the cake from the plate upwards, so that each later part covers the edge of the one
// before. Sizes are fractions of w and h, measured from left and top: x 700, base 770, w 340 and h
// 210 give left 530 and top 560. The body stops at 0.95 h, here 10.5 units above base, so it
// stands within the plate's ellipse.
void Cake(cairo_t* cr, double x, double base, double w, double h) {
    // A plate, then the layers of sponge and cream.
    atlas::Ellipse(cr, x, base, w * 0.68, h * 0.16);
    FillOutlined(cr, Vertical(base - h * 0.16, base + h * 0.16, {{0, kWhite}, {1, {200, 210, 230}}}));
    const double left = x - w / 2, top = base - h;
    cairo_rectangle(cr, left, top, w, h * 0.95);
    FillOutlined(cr, {255, 248, 236});
    // The bands start at 0.3 h and 0.62 h and are 0.14 h thick, so their middles lie at 0.37 h and
    // 0.69 h, where the berry slices are centred. A slice's radius of 0.045 h fits the
    // half-thickness of 0.07 h; these fractions have to change together.
    for (int i = 0; i < 2; ++i) {
        cairo_rectangle(cr, left + 3, top + h * (0.3 + i * 0.32), w - 6, h * 0.14);
        SetRgb(cr, kSkyPeach);
        cairo_fill(cr);
        for (int k = 0; k < 7; ++k) {
            cairo_arc(cr, left + w * (0.08 + k * 0.14), top + h * (0.37 + i * 0.32), h * 0.045, 0, 2 * M_PI);
            SetRgb(cr, {236, 60, 80});
            cairo_fill(cr);
        }
    }
    // The bands end 3 units from the sides and cover the outline wherever it reaches further in,
    // so it is stroked again on top.
    cairo_rectangle(cr, left, top, w, h * 0.95);
    cairo_set_line_width(cr, kLine);
    SetRgb(cr, kInk);
    cairo_stroke(cr);
    // Cream swirls and strawberries along the top.
    for (int k = 0; k < 6; ++k) {
        const double cx = left + w * (0.09 + k * 0.164);
        // From pi to 2 pi is the upper half of the circle, because y grows downwards and the
        // angles turn clockwise on screen. Closing the path adds the flat bottom. A swirl is 0.14
        // w wide on a step of 0.164 w, which leaves about 8 units between two at w 340.
        cairo_arc(cr, cx, top, w * 0.07, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        FillOutlined(cr, kPomuLight, kInk, 4);
        cairo_move_to(cr, cx - w * 0.04, top - w * 0.06);
        cairo_curve_to(cr, cx - w * 0.05, top - w * 0.13, cx + w * 0.05, top - w * 0.13, cx + w * 0.04, top - w * 0.06);
        cairo_curve_to(cr, cx + w * 0.02, top - w * 0.02, cx - w * 0.02, top - w * 0.02, cx - w * 0.04, top - w * 0.06);
        FillOutlined(cr, {236, 50, 70}, kInk, 3);
        for (int s = 0; s < 3; ++s) {
            cairo_arc(cr, cx - w * 0.015 + s * w * 0.015, top - w * 0.08 + (s % 2) * w * 0.02, 1.8, 0, 2 * M_PI);
            SetRgb(cr, kCream);
            cairo_fill(cr);
        }
    }
    // A candle.
    cairo_rectangle(cr, x - 8, top - w * 0.3, 16, w * 0.2);
    FillOutlined(cr, {140, 200, 255}, kInk, 3);
    // The flame's size is fixed while its distance from the candle grows with w. Its centre is
    // 0.04 w above the candle's top, 13.6 units at w 340, and its half-height is 16, so they
    // touch. Beyond w 400 a gap would open.
    atlas::Ellipse(cr, x, top - w * 0.34, 9, 16);
    FillOutlined(cr, {255, 200, 60}, {200, 80, 20}, 3);
}

// Stacks five from the bottom up. Each is 62 units tall but the step is 46, so a macaron overlaps
// the one below by 16 and, being painted later, lies in front of it. With base 800 the centres run
// from 770 up to 586.
void Macarons(cairo_t* cr, double x, double base) {
    const Rgb colours[] = {{255, 170, 200}, {170, 230, 170}, {255, 220, 120}, {190, 170, 250}, {140, 210, 250}};
    for (int i = 0; i < 5; ++i) {
        const double y = base - 30 - i * 46, cx = x + (i % 2) * 8;
        for (double dy : {-14.0, 14.0}) {
            atlas::Ellipse(cr, cx, y + dy, 56, 17);
            FillOutlined(cr, Vertical(y + dy - 17, y + dy + 17, {{0, Mix(colours[i], kWhite, 0.4)}, {1, colours[i]}}));
        }
        // The filling follows both shells because it hides their seam: each shell reaches 3 units
        // past the centre line, and the filling covers 5 on either side.
        cairo_rectangle(cr, cx - 48, y - 5, 96, 10);
        FillOutlined(cr, {255, 252, 240}, kInk, 3);
    }
}

// Background and sweets are painted inside a clip shaped like the jar; outline, lid and shine
// follow once the clip is gone, so they are not cut. The jitter belongs to the caller, so drawing
// more or fewer values here also changes the cookie chips that DrawSweets places later.
void Jar(cairo_t* cr, double x, double base, Jitter& jitter) {
    atlas::RoundedRect(cr, x - 90, base - 230, 180, 230, 40);
    cairo_save(cr);
    atlas::RoundedRect(cr, x - 90, base - 230, 180, 230, 40);
    cairo_clip(cr);
    PaintVertical(cr, {x - 90, base - 230, 180, 230}, {{0, kWing}, {1, {180, 210, 240}}});
    for (int i = 0; i < 26; ++i) {
        // A sweet of radius 20 whose centre stays within 70 of the middle and at least 20 above
        // the base just touches the walls and the bottom. The clip is still needed for the rounded
        // corners.
        const double cx = x + jitter.Range(-70, 70), cy = base - jitter.Range(20, 170);
        const Rgb c = Mix({240, 80, 120}, {255, 220, 80}, jitter.Next());
        cairo_arc(cr, cx, cy, 20, 0, 2 * M_PI);
        FillOutlined(cr, c, atlas::Scale(c, 0.4), 3);
        cairo_move_to(cr, cx - 14, cy - 6);
        cairo_line_to(cr, cx + 14, cy + 6);
        cairo_set_line_width(cr, 5);
        SetRgb(cr, kWhite, 0.8);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    atlas::RoundedRect(cr, x - 90, base - 230, 180, 230, 40);
    cairo_set_line_width(cr, kLine);
    SetRgb(cr, {60, 80, 120});
    cairo_stroke(cr);
    atlas::RoundedRect(cr, x - 70, base - 262, 140, 36, 10);
    FillOutlined(cr, {240, 90, 110});
    // Glass shine.
    atlas::RoundedRect(cr, x - 70, base - 200, 18, 140, 9);
    SetRgb(cr, kWhite, 0.6);
    cairo_fill(cr);
}

// Paper case, three rings of icing, then a cherry, each overlapping the part beneath. The lowest
// ring spans base - 126 to base - 64 and hides the case's rim at base - 80; the cherry's lower
// edge at base - 178 dips into the top ring, which ends at base - 182.
void Cupcake(cairo_t* cr, double x, double base, Rgb icing) {
    cairo_move_to(cr, x - 60, base - 80);
    cairo_line_to(cr, x + 60, base - 80);
    cairo_line_to(cr, x + 45, base);
    cairo_line_to(cr, x - 45, base);
    cairo_close_path(cr);
    FillOutlined(cr, {120, 190, 240});
    // The case narrows from 120 to 90 units, so six pleats are 20 wide at the top and 15 at the
    // bottom. Only the five inner folds are drawn, as 0 and 6 would fall on the outlined sides.
    for (int i = 1; i < 6; ++i) {
        cairo_move_to(cr, x - 60 + i * 20, base - 80);
        cairo_line_to(cr, x - 45 + i * 15, base);
    }
    cairo_set_line_width(cr, 3);
    SetRgb(cr, {60, 110, 170});
    cairo_stroke(cr);
    for (auto [dy, r] : {std::pair{-95.0, 62.0}, std::pair{-135.0, 46.0}, std::pair{-168.0, 28.0}}) {
        atlas::Ellipse(cr, x, base + dy, r, r * 0.5);
        FillOutlined(cr, Vertical(base + dy - r * 0.5, base + dy + r * 0.5, {{0, Mix(icing, kWhite, 0.5)}, {1, icing}}));
    }
    atlas::Sphere(cr, x, base - 192, 14, {{255, 200, 200}, {230, 30, 50}, {130, 0, 20}, {50, 6, 10}});
}

// The base is the saucer's centre. The cup's curve drops three quarters of the way towards its
// control points, from base - 110 to base - 20, so the cup ends inside the saucer's half-height of
// 22. The handle comes before the cup, which covers any part of it that falls inside.
void Teacup(cairo_t* cr, double x, double base) {
    atlas::Ellipse(cr, x, base, 110, 22);
    FillOutlined(cr, kWhite);
    cairo_arc(cr, x + 80, base - 60, 30, -M_PI / 2, M_PI / 2);
    cairo_set_line_width(cr, 20);
    SetRgb(cr, kInk);
    // The path is kept for a second stroke: 11 units of white over 20 of ink leave a border of 4.5
    // on each side.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 11);
    SetRgb(cr, kWhite);
    cairo_stroke(cr);
    cairo_move_to(cr, x - 80, base - 110);
    cairo_curve_to(cr, x - 80, base + 10, x + 80, base + 10, x + 80, base - 110);
    cairo_close_path(cr);
    FillOutlined(cr, Vertical(base - 110, base, {{0, kWhite}, {1, {214, 226, 246}}}));
    atlas::Ellipse(cr, x, base - 110, 80, 16);
    FillOutlined(cr, {190, 110, 60}, kInk, 4);
    for (double dx : {-40.0, 0.0, 40.0}) Heart(cr, x + dx, base - 60, 13, {240, 90, 130});
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, x - 30 + i * 30, base - 140);
        cairo_curve_to(cr, x - 50 + i * 30, base - 170, x - 10 + i * 30, base - 190, x - 30 + i * 30, base - 220);
        cairo_set_line_width(cr, 6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetRgb(cr, kWhite, 0.7);
        cairo_stroke(cr);
    }
}

}  // namespace

// Depth comes only from the order of calls: wall, window, bunting and table first, then the things
// on the table, with Pomu and the hearts last. One jitter feeds the cloth's dots, the jar and the
// cookie chips in turn, so an extra draw early on shifts everything random after it.
void DrawSweets(cairo_t* cr) {
    Jitter jitter(71);
    // Wallpaper: pink with cream stripes and little hearts, a window of sky.
    PaintVertical(cr, {0, 0, kWidth, 600}, {{0, {255, 190, 210}}, {1, kPomu}});
    for (double x = 0; x < kWidth; x += 74) {
        cairo_rectangle(cr, x, 0, 26, 600);
        SetRgb(cr, {255, 236, 240});
        cairo_fill(cr);
    }
    // The stripes have their centres at 13, 87 and so on. Even rows put hearts at 50, 124 and
    // onwards, midway between stripes, while odd rows start at 87 and land on them.
    for (int row = 0; row < 12; ++row)
        for (double x = 37 + (row % 2) * 37; x < kWidth; x += 74) Heart(cr, x + 13, 26 + row * 50, 9, {250, 130, 170});
    atlas::RoundedRect(cr, 820, 60, 360, 300, 30);
    FillOutlined(cr, Vertical(60, 360, {{0, {120, 190, 255}}, {1, {210, 240, 255}}}), {150, 90, 60}, 14);
    Cloud(cr, 860, 200, 160);
    Cloud(cr, 1010, 300, 130);
    cairo_move_to(cr, 1000, 60);
    cairo_line_to(cr, 1000, 360);
    cairo_move_to(cr, 820, 210);
    cairo_line_to(cr, 1180, 210);
    cairo_set_line_width(cr, 12);
    SetRgb(cr, {150, 90, 60});
    cairo_stroke(cr);
    // Bunting along the top.
    cairo_move_to(cr, -10, 30);
    cairo_curve_to(cr, 300, 110, 500, 110, 780, 40);
    cairo_set_line_width(cr, 3);
    SetRgb(cr, kInk);
    cairo_stroke(cr);
    const Rgb flags[] = {{120, 200, 250}, kYellow, {140, 220, 140}, kCheek};
    for (int i = 0; i < 10; ++i) {
        // The flags sit at the middles of ten equal steps, on a parabola of their own that is not
        // computed from the cord's curve. At t = 0.5 it gives fx 385 and fy 101.25. Moving the
        // cord means adjusting these formulas too.
        const double t = (i + 0.5) / 10;
        const double fx = -10 + 790 * t, fy = 30 + 150 * t * (1 - t) * 1.9;
        cairo_move_to(cr, fx - 30, fy);
        cairo_line_to(cr, fx + 30, fy);
        cairo_line_to(cr, fx, fy + 60);
        cairo_close_path(cr);
        FillOutlined(cr, flags[i % 4], kInk, 3);
    }
    // The table: a mint cloth with white dots and a scalloped edge.
    cairo_rectangle(cr, 0, 580, kWidth, 380);
    FillOutlined(cr, Vertical(580, 960, {{0, {190, 240, 220}}, {1, {120, 210, 190}}}));
    for (int row = 0; row < 9; ++row) {
        // Odd rows shift by 34, half the step, which staggers the dots. Starting left of the
        // picture and running 40 past its width fills both edges. Dots grow row by row, so the
        // cloth seems nearer towards the bottom.
        for (double x = (row % 2) * 34 - 20; x < kWidth + 40; x += 68) {
            atlas::Ellipse(cr, x + jitter.Range(-4, 4), 600 + row * 42, 11 + row * 0.8, 7 + row * 0.5);
            SetRgb(cr, kWhite);
            cairo_fill(cr);
        }
    }
    for (double x = 0; x < kWidth + 40; x += 60) {
        cairo_arc(cr, x, 580, 30, 0, M_PI);
        FillOutlined(cr, kPomuLight, kInk, 4);
    }
    Jar(cr, 160, 760, jitter);
    Macarons(cr, 380, 800);
    Cake(cr, 700, 770, 340, 210);
    Cupcake(cr, 1060, 880, kSkyPink);
    Teacup(cr, 1060, 640);
    // Cookies scattered in front.
    for (auto [cx, cy] : {std::pair{250.0, 880.0}, std::pair{520.0, 900.0}, std::pair{880.0, 910.0}}) {
        cairo_arc(cr, cx, cy, 42, 0, 2 * M_PI);
        FillOutlined(cr, Vertical(cy - 42, cy + 42, {{0, kSkyPeach}, {1, {210, 150, 80}}}));
        for (int k = 0; k < 6; ++k) {
            cairo_arc(cr, cx + jitter.Range(-26, 26), cy + jitter.Range(-26, 26), 5.5, 0, 2 * M_PI);
            SetRgb(cr, {100, 56, 30});
            cairo_fill(cr);
        }
    }
    // Pomu peeking over the cake's plate, delighted.
    BigPomu(cr, {.cx = 560, .cy = 560, .scale = 7, .look = 1.5, .squash = -0.2, .eyes = atlas::Eyes::Happy,
                 .mouthOpen = true, .leafTilt = 0.3});
    Heart(cr, 500, 460, 16, {255, 90, 130});
    Heart(cr, 620, 440, 12, {255, 130, 170});
}

namespace {

// Draws around its own origin, with s as half the body's length. Unmirrored, the eye is at
// negative x and the tail at positive x, so the fish faces left on screen; passing true flips it
// to face right. The tail starts at 0.8 s, inside the body, and is painted first so the body hides
// the join.
void Fish(cairo_t* cr, double x, double y, double s, Rgb body, Rgb stripe, bool left) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    if (left) cairo_scale(cr, -1, 1);
    cairo_move_to(cr, s * 0.8, 0);
    cairo_line_to(cr, s * 1.35, -s * 0.45);
    cairo_line_to(cr, s * 1.25, 0);
    cairo_line_to(cr, s * 1.35, s * 0.45);
    cairo_close_path(cr);
    FillOutlined(cr, stripe, kInk, 3.5);
    atlas::Ellipse(cr, 0, 0, s, s * 0.62);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -s * 0.6, 0, s * 0.6);
    atlas::AddStop(g, 0, Mix(body, kWhite, 0.45));
    atlas::AddStop(g, 1, atlas::Scale(body, 0.8));
    FillOutlined(cr, g, kInk, 3.5);
    // The nested save confines the clip to the stripes, which are taller than the body and are cut
    // to its ellipse. Its restore keeps the outer translation and mirroring, which the eye still
    // needs.
    cairo_save(cr);
    atlas::Ellipse(cr, 0, 0, s, s * 0.62);
    cairo_clip(cr);
    for (double sx : {-0.1, 0.4}) {
        cairo_rectangle(cr, sx * s, -s, s * 0.18, 2 * s);
        SetRgb(cr, stripe);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_arc(cr, -s * 0.55, -s * 0.12, s * 0.14, 0, 2 * M_PI);
    FillOutlined(cr, kWhite, kInk, 2.5);
    cairo_arc(cr, -s * 0.58, -s * 0.12, s * 0.07, 0, 2 * M_PI);
    SetRgb(cr, kInk);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Traces one closed ribbon, up the left side and down the right. Both sides share the same sine,
// so the blade sways by 22 units while its width depends on height alone: 20 (1 - t) + 4, which is
// 14 halfway up and 4 at the tip.
void Seaweed(cairo_t* cr, double x, double base, double h, double phase, Rgb c) {
    cairo_move_to(cr, x - 10, base);
    for (int i = 1; i <= 12; ++i) {
        const double t = i / 12.0;
        cairo_line_to(cr, x - 10 * (1 - t) + 22 * std::sin(t * 6 + phase), base - h * t);
    }
    for (int i = 12; i >= 0; --i) {
        const double t = i / 12.0;
        cairo_line_to(cr, x + 10 * (1 - t) + 22 * std::sin(t * 6 + phase) + 4, base - h * t);
    }
    cairo_close_path(cr);
    FillOutlined(cr, Vertical(base - h, base, {{0, Mix(c, {255, 255, 200}, 0.35)}, {1, c}}), {20, 60, 40}, 4);
}

void Coral(cairo_t* cr, double x, double base, double s, Rgb c) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    struct Branch {
        double x0, y0, x1, y1;
    };
    const Branch branches[] = {{0, 0, 0, -1},     {0, -0.5, -0.5, -0.9}, {0, -0.6, 0.45, -1.05},
                               {-0.5, -0.9, -0.6, -1.25}, {0.45, -1.05, 0.7, -1.3}, {0, -1, 0.15, -1.35}};
    // Each pass strokes the whole coral as one path, first dark and 8 units wider, then in colour.
    // At s 150 that is 41 under 33, a border of 4 on each side. Finishing one branch at a time
    // would leave dark lines across the joints.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Branch& b : branches) {
            cairo_move_to(cr, x + b.x0 * s, base + b.y0 * s);
            cairo_line_to(cr, x + b.x1 * s, base + b.y1 * s);
        }
        cairo_set_line_width(cr, pass == 0 ? s * 0.22 + 8 : s * 0.22);
        SetRgb(cr, pass == 0 ? atlas::Scale(c, 0.4) : c);
        cairo_stroke(cr);
    }
}

// The tentacles come first because the bell must cover their upper ends at y. The arc ends on the
// right, and the curve leads back to the left with a sag of 0.1875 r, about 13 units at r 70.
void Jellyfish(cairo_t* cr, double x, double y, double r) {
    for (int i = 0; i < 5; ++i) {
        const double tx = x - r * 0.6 + i * r * 0.3;
        cairo_move_to(cr, tx, y);
        cairo_curve_to(cr, tx - 14, y + r * 0.6, tx + 14, y + r, tx, y + r * 1.5);
    }
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetRgb(cr, {230, 170, 255}, 0.9);
    cairo_stroke(cr);
    cairo_arc(cr, x, y, r, M_PI, 2 * M_PI);
    cairo_curve_to(cr, x + r * 0.6, y + r * 0.25, x - r * 0.6, y + r * 0.25, x - r, y);
    cairo_close_path(cr);
    FillOutlined(cr, Vertical(y - r, y, {{0, {250, 220, 255}}, {1, {200, 140, 240}}}), {90, 50, 130});
    for (double side : {-1.0, 1.0}) {
        cairo_arc(cr, x + side * r * 0.3, y - r * 0.35, r * 0.09, 0, 2 * M_PI);
        SetRgb(cr, {60, 30, 80});
        cairo_fill(cr);
    }
}

// Here x is the left edge, not the middle. The lid's curve peaks at base - 135, the height at
// which the metal bands begin, and the lock plate comes after the lid because it lies across the
// seam at base - 90.
void Chest(cairo_t* cr, double x, double base) {
    cairo_rectangle(cr, x, base - 90, 180, 90);
    FillOutlined(cr, Vertical(base - 90, base, {{0, {190, 120, 60}}, {1, {130, 76, 36}}}));
    cairo_move_to(cr, x, base - 90);
    cairo_curve_to(cr, x, base - 150, x + 180, base - 150, x + 180, base - 90);
    cairo_close_path(cr);
    FillOutlined(cr, {200, 130, 70});
    for (double dx : {20.0, 150.0}) {
        cairo_rectangle(cr, x + dx, base - 135, 12, 135);
        FillOutlined(cr, {250, 200, 70}, kInk, 3);
    }
    cairo_rectangle(cr, x + 78, base - 104, 24, 30);
    FillOutlined(cr, {250, 200, 70}, kInk, 3);
    for (int i = 0; i < 5; ++i) {
        atlas::Sphere(cr, x + 30 + i * 30, base - 132 - (i % 2) * 8, 12,
                      {{255, 252, 200}, {255, 206, 40}, {214, 120, 0}, {70, 36, 6}});
    }
}

}  // namespace

// Painted from the water forwards. The bubble comes after the plants and fish, so they show
// through its partly transparent fill, while Pomu and the shine follow it and are not tinted.
void DrawAquarium(cairo_t* cr) {
    Jitter jitter(83);
    PaintVertical(cr, {0, 0, kWidth, kHeight}, {{0, {90, 200, 240}}, {0.55, {40, 130, 210}}, {1, {20, 70, 150}}});
    // Light falling in from the surface.
    for (int i = 0; i < 7; ++i) {
        const double x = 80 + i * 190 + jitter.Range(-30, 30);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 70, 0);
        cairo_line_to(cr, x + 230, 800);
        cairo_line_to(cr, x + 90, 800);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 800);
        atlas::AddStop(g, 0, kWhite, 0.3);
        atlas::AddStop(g, 1, kWhite, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        // cairo_set_source holds its own reference, so the one from creation is released here;
        // otherwise each shaft would leak a gradient.
        cairo_pattern_destroy(g);
    }
    // Ripples at the surface.
    for (int i = 0; i < 5; ++i) Band(cr, 12 + i * 22, 5, 6, 3 + i, i * 0.3, kWing, 0.6);
    // The sandy floor with pebbles.
    cairo_new_path(cr);
    cairo_move_to(cr, -20, 980);
    for (int x = -20; x <= kWidth + 20; x += 8) cairo_line_to(cr, x, 800 + 30 * std::sin(x / 170.0));
    cairo_line_to(cr, kWidth + 20, 980);
    cairo_close_path(cr);
    FillOutlined(cr, Vertical(770, 960, {{0, {250, 226, 170}}, {1, {210, 170, 110}}}));
    for (int i = 0; i < 60; ++i) {
        const double x = jitter.Range(0, kWidth), y = jitter.Range(840, 950);
        atlas::Ellipse(cr, x, y, jitter.Range(8, 18), jitter.Range(5, 10));
        FillOutlined(cr, Mix({180, 150, 200}, {250, 190, 160}, jitter.Next()), {90, 70, 60}, 2.5);
    }
    Seaweed(cr, 70, 880, 420, 0.0, {60, 170, 90});
    Seaweed(cr, 130, 900, 300, 1.5, {90, 190, 80});
    Seaweed(cr, 1180, 880, 460, 0.8, {60, 170, 90});
    Seaweed(cr, 1240, 900, 320, 2.2, {110, 200, 90});
    Coral(cr, 330, 880, 150, kCheek);
    Coral(cr, 980, 890, 130, {255, 170, 90});
    Chest(cr, 560, 900);
    Jellyfish(cr, 1030, 200, 70);
    Fish(cr, 260, 260, 60, {255, 150, 40}, kWhite, false);
    Fish(cr, 880, 420, 50, kYellow, {60, 120, 220}, true);
    Fish(cr, 400, 560, 44, {120, 220, 255}, kCheek, true);
    Fish(cr, 1050, 640, 40, {250, 120, 180}, kSun, false);
    Fish(cr, 180, 700, 36, {160, 240, 140}, {60, 130, 90}, false);
    // Pomu in a big bubble, drifting up.
    cairo_arc(cr, 640, 420, 170, 0, 2 * M_PI);
    // The inner circle lies up and left of the bubble's centre, which moves the highlight there.
    // Opacity drops from 0.35 to 0.2 and then climbs to 0.75 at the edge for a bright rim.
    cairo_pattern_t* b = cairo_pattern_create_radial(590, 360, 20, 640, 420, 170);
    atlas::AddStop(b, 0, kWhite, 0.35);
    atlas::AddStop(b, 0.8, {200, 240, 255}, 0.2);
    atlas::AddStop(b, 1, {240, 252, 255}, 0.75);
    FillOutlined(cr, b, kWing, 6);
    atlas::Feet(cr, 640, 510, -3.4, 3.4, 0.4, 0, 10);
    BigPomu(cr, {.cx = 640, .cy = 420, .scale = 10, .look = -1.2, .eyes = atlas::Eyes::Open, .mouthOpen = true,
                 .leafTilt = 0.35});
    atlas::Ellipse(cr, 560, 320, 40, 22);
    SetRgb(cr, kWhite, 0.8);
    cairo_fill(cr);
}

}  // namespace pictures
