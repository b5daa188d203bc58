// The daytime pictures: a picnic on a meadow, the seaside, a flower field.
#include <cmath>
#include <tuple>

#include "scenes.h"

namespace pictures {

using namespace palette;

namespace {

using atlas::Mix;
using atlas::SetRgb;

// Everything is a multiple of the disc's radius r. The rays run from 1.15 r to 1.6 r, 89.7 to
// 124.8 units at r 78, which leaves a ring of sky around the disc. All twelve are gathered in one
// path and filled together; disc, face and cheeks then follow in that order.
void Sun(cairo_t* cr, double x, double y, double r) {
    // Rays: a ring of rounded wedges.
    cairo_new_path(cr);
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, x + std::cos(a - 0.12) * r * 1.15, y + std::sin(a - 0.12) * r * 1.15);
        cairo_line_to(cr, x + std::cos(a) * r * 1.6, y + std::sin(a) * r * 1.6);
        cairo_line_to(cr, x + std::cos(a + 0.12) * r * 1.15, y + std::sin(a + 0.12) * r * 1.15);
        cairo_close_path(cr);
    }
    FillOutlined(cr, {255, 200, 60}, {170, 90, 10}, 4);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    // The small inner circle is shifted up and left, so the lightest colour falls there and the
    // disc looks round.
    cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r);
    atlas::AddStop(g, 0, {255, 252, 210});
    atlas::AddStop(g, 0.6, kStar);
    atlas::AddStop(g, 1, {255, 170, 40});
    FillOutlined(cr, g, {170, 90, 10});
    // A sleepy smile.
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetRgb(cr, {150, 70, 10});
    // Both closed eyes and the mouth are collected in one path and share the stroke after them.
    // Control points above the end points arch the eyelids upwards; those below make the mouth
    // smile.
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, x + side * r * 0.42 - r * 0.14, y - r * 0.1);
        cairo_curve_to(cr, x + side * r * 0.42 - r * 0.05, y - r * 0.22, x + side * r * 0.42 + r * 0.05, y - r * 0.22,
                       x + side * r * 0.42 + r * 0.14, y - r * 0.1);
    }
    cairo_move_to(cr, x - r * 0.22, y + r * 0.22);
    cairo_curve_to(cr, x - r * 0.1, y + r * 0.4, x + r * 0.1, y + r * 0.4, x + r * 0.22, y + r * 0.22);
    cairo_stroke(cr);
    for (double side : {-1.0, 1.0}) {
        atlas::Ellipse(cr, x + side * r * 0.6, y + r * 0.18, r * 0.14, r * 0.09);
        SetRgb(cr, {255, 130, 90}, 0.8);
        cairo_fill(cr);
    }
}

// The base is the foot of the trunk. The trunk is 1.2 r tall and the main circle of the crown
// reaches down to base - 0.55 r, so the crown, painted second, hides the trunk's top.
void RoundTree(cairo_t* cr, double x, double base, double r, Rgb leaf) {
    cairo_rectangle(cr, x - r * 0.15, base - r * 1.2, r * 0.3, r * 1.2);
    FillOutlined(cr, {150, 96, 54});
    cairo_new_path(cr);
    cairo_arc(cr, x, base - r * 1.55, r, 0, 2 * M_PI);
    // cairo_arc joins its start to the current point with a straight line. Starting a new sub-path
    // drops that point, so the three circles share one path, and one gradient, without lines
    // between them.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x - r * 0.6, base - r * 1.2, r * 0.6, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + r * 0.6, base - r * 1.2, r * 0.6, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.4, base - r * 2.1, r * 0.1, x, base - r * 1.4, r * 1.4);
    atlas::AddStop(g, 0, Mix(leaf, {255, 255, 220}, 0.5));
    atlas::AddStop(g, 1, atlas::Scale(leaf, 0.7));
    FillOutlined(cr, g);
    // Apples.
    for (auto [dx, dy] : {std::pair{-0.4, -1.7}, std::pair{0.35, -1.95}, std::pair{0.5, -1.2}, std::pair{-0.55, -1.05}}) {
        cairo_arc(cr, x + dx * r, base + dy * r, r * 0.12, 0, 2 * M_PI);
        FillOutlined(cr, {236, 60, 60}, kInk, 2.5);
    }
}

// Draws around its own origin, with tilt in radians and positive values turning clockwise. The
// side factor mirrors the wings. The upper wings meet at the middle and the lower ones end 0.05 s
// from it, so the body, 0.12 s wide on either side, has to come afterwards to cover the joins.
void Butterfly(cairo_t* cr, double x, double y, double s, Rgb wing, double tilt) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, tilt);
    for (double side : {-1.0, 1.0}) {
        atlas::Ellipse(cr, side * s * 0.55, -s * 0.35, s * 0.55, s * 0.45);
        FillOutlined(cr, wing, kInk, 3);
        atlas::Ellipse(cr, side * s * 0.4, s * 0.35, s * 0.35, s * 0.3);
        FillOutlined(cr, Mix(wing, kWhite, 0.4), kInk, 3);
        cairo_arc(cr, side * s * 0.6, -s * 0.4, s * 0.16, 0, 2 * M_PI);
        SetRgb(cr, kWhite);
        cairo_fill(cr);
    }
    atlas::Ellipse(cr, 0, 0, s * 0.12, s * 0.55);
    FillOutlined(cr, {60, 40, 40}, kInk, 2);
    cairo_move_to(cr, -s * 0.05, -s * 0.5);
    cairo_curve_to(cr, -s * 0.1, -s * 0.8, -s * 0.3, -s * 0.9, -s * 0.35, -s * 0.95);
    cairo_move_to(cr, s * 0.05, -s * 0.5);
    cairo_curve_to(cr, s * 0.1, -s * 0.8, s * 0.3, -s * 0.9, s * 0.35, -s * 0.95);
    cairo_set_line_width(cr, 2.5);
    SetRgb(cr, kInk);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Maps the unit square onto a parallelogram from origin along u and v.
void Across(cairo_t* cr, double ox, double oy, double ux, double uy, double vx, double vy) {
    cairo_matrix_t m;
    // The arguments fill the matrix column by column, so (1, 0) lands on origin plus u and (0, 1)
    // on origin plus v. For the blanket, (1, 1) becomes (960, 900). The result is combined with
    // the transformation already in force, so callers wrap this in a save and restore.
    cairo_matrix_init(&m, ux, uy, vx, vy, ox, oy);
    cairo_transform(cr, &m);
}

// Each layer builds its path in the unit square and restores before painting. Cairo fixes path
// points as they are added, so the slanted shape survives the restore, while the pen is shaped by
// the transformation at stroke time. Stroking before the restore would stretch a line hundreds of
// times over.
void Blanket(cairo_t* cr) {
    const double ox = 230, oy = 690, ux = 820, uy = -30, vx = -90, vy = 240;
    cairo_save(cr);
    Across(cr, ox, oy, ux, uy, vx, vy);
    cairo_rectangle(cr, 0, 0, 1, 1);
    cairo_restore(cr);
    FillOutlined(cr, {255, 246, 230});
    cairo_save(cr);
    Across(cr, ox, oy, ux, uy, vx, vy);
    constexpr int kAcross = 11, kDown = 5;
    for (int i = 0; i < kAcross; ++i) {
        for (int j = 0; j < kDown; ++j) {
            // Cells with an even sum are coloured. As both counts are odd, all four corners come
            // out coloured, 28 cells of 55. The casts to double matter: integer division would
            // turn each position into 0.
            if ((i + j) % 2) continue;
            cairo_rectangle(cr, i / double(kAcross), j / double(kDown), 1.0 / kAcross, 1.0 / kDown);
        }
    }
    cairo_restore(cr);
    SetRgb(cr, {232, 70, 84});
    cairo_fill(cr);
    // Stitched stripes over the checks.
    cairo_save(cr);
    Across(cr, ox, oy, ux, uy, vx, vy);
    // There are 23 lines at half-cell spacing: even i run along the edges of the checks, odd i
    // through their middles.
    for (int i = 0; i <= kAcross * 2; ++i) {
        cairo_move_to(cr, i / double(kAcross * 2), 0);
        cairo_line_to(cr, i / double(kAcross * 2), 1);
    }
    cairo_restore(cr);
    cairo_set_line_width(cr, 2);
    SetRgb(cr, {255, 200, 200}, 0.6);
    cairo_stroke(cr);
    // The checks and stripes have covered the inner part of the first outline, so the border is
    // stroked again.
    cairo_save(cr);
    Across(cr, ox, oy, ux, uy, vx, vy);
    cairo_rectangle(cr, 0, 0, 1, 1);
    cairo_restore(cr);
    cairo_set_line_width(cr, kLine);
    SetRgb(cr, kInk);
    cairo_stroke(cr);
}

// x is the left end of the rim and y its height. The handle is stroked twice, wide in ink and then
// narrower in colour, leaving a 4-unit border. The body, cloth and baguette follow, each in front
// of what came before.
void Basket(cairo_t* cr, double x, double y) {
    // Handle.
    cairo_arc(cr, x + 90, y, 70, M_PI, 2 * M_PI);
    cairo_set_line_width(cr, 18);
    SetRgb(cr, kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 10);
    SetRgb(cr, {214, 150, 80});
    cairo_stroke(cr);
    // The outline is needed once for the fill and once for the clip, and each use clears the path,
    // so the lambda rebuilds it identically.
    auto body = [&] {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 180, y);
        cairo_line_to(cr, x + 160, y + 110);
        cairo_line_to(cr, x + 20, y + 110);
        cairo_close_path(cr);
    };
    body();
    FillOutlined(cr, Vertical(y, y + 110, {{0, {236, 180, 100}}, {1, {180, 110, 50}}}));
    // Weave.
    cairo_save(cr);
    body();
    cairo_clip(cr);
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 9; ++col) {
            // Odd rows shift by half a column, as in a real weave. The columns run on at full
            // width although the basket narrows by 20 units on each side towards the bottom; the
            // clip cuts off what sticks out.
            atlas::Ellipse(cr, x + 12 + col * 20 + (row % 2) * 10, y + 14 + row * 22, 9, 7);
            SetRgb(cr, (row + col) % 2 ? Rgb{250, 206, 130} : Rgb{200, 130, 64});
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 2);
            SetRgb(cr, {110, 60, 24});
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
    // A cloth peeking out, and a baguette.
    cairo_move_to(cr, x + 20, y);
    cairo_curve_to(cr, x + 40, y - 30, x + 80, y - 20, x + 100, y);
    cairo_close_path(cr);
    FillOutlined(cr, {120, 190, 240});
    cairo_save(cr);
    // Only the shape is built in the turned coordinates, leaning left by 0.6 radians. After the
    // restore the gradient runs straight down the picture rather than along the loaf.
    cairo_translate(cr, x + 130, y - 30);
    cairo_rotate(cr, -0.6);
    atlas::RoundedRect(cr, -20, -60, 40, 120, 20);
    cairo_restore(cr);
    FillOutlined(cr, Vertical(y - 90, y + 30, {{0, kSkyPeach}, {1, {200, 130, 50}}}));
}

// The point x, y is the left corner of the bread. The green line runs nearly parallel to the lower
// edge, about 0.07 s beneath it, so it looks like filling showing under the slice.
void Sandwich(cairo_t* cr, double x, double y, double s) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + s, y + s * 0.15);
    cairo_line_to(cr, x + s * 0.35, y - s * 0.6);
    cairo_close_path(cr);
    FillOutlined(cr, {255, 240, 200});
    cairo_move_to(cr, x + s * 0.05, y + s * 0.08);
    cairo_line_to(cr, x + s * 0.95, y + s * 0.22);
    cairo_set_line_width(cr, 8);
    SetRgb(cr, {110, 200, 70});
    cairo_stroke(cr);
}

}  // namespace

// Painted from the sky forwards. The grass and then the flowers draw on the same jitter, so
// changing the number of blades also moves every flower. The blanket comes after both and hides
// those that fall under it.
void DrawPicnic(cairo_t* cr) {
    Jitter jitter(11);
    PaintVertical(cr, {0, 0, kWidth, 560}, {{0, {110, 180, 250}}, {0.7, {180, 222, 255}}, {1, kWing}});
    Sun(cr, 1110, 140, 78);
    Cloud(cr, 90, 200, 280);
    Cloud(cr, 520, 120, 220);
    Cloud(cr, 800, 290, 190);
    Hill(cr, 520, 45, 1.3, 0.1, {176, 232, 120}, {110, 190, 80});
    // The trees' feet follow a sine with the same 45, 1.3 and 0.1 that are passed to Hill just
    // before, so they rise and fall with those values; change them in both places. The second hill
    // comes later and can cover the trunks.
    for (auto [x, r] : {std::pair{150.0, 46.0}, std::pair{300.0, 38.0}, std::pair{1010.0, 50.0}, std::pair{1180.0, 40.0}})
        RoundTree(cr, x, 530 - 45 * std::sin(2 * M_PI * (1.3 * x / kWidth + 0.1)) + 10, r, kLeaf);
    Hill(cr, 640, 30, 0.8, 0.6, {140, 220, 96}, {60, 150, 50});
    Grass(cr, 580, 980, 1800, jitter, kLeafLight, {50, 130, 40});
    for (int i = 0; i < 70; ++i) {
        const double x = jitter.Range(0, kWidth), y = jitter.Range(620, 950);
        const Rgb colours[] = {{255, 255, 255}, {255, 220, 80}, kSole, {190, 150, 255}};
        // Size grows with y, from 8.8 at 620 to 22 at 950, so flowers lower in the picture seem
        // nearer.
        Flower(cr, x, y, 8 + (y - 600) * 0.04, colours[i % 4]);
    }
    Blanket(cr);
    Basket(cr, 290, 640);
    Sandwich(cr, 560, 840, 90);
    Sandwich(cr, 640, 870, 80);
    atlas::Sphere(cr, 500, 770, 22, {{255, 190, 180}, kRed, {140, 8, 26}, {52, 8, 12}});
    atlas::Sphere(cr, 540, 790, 20, {{255, 250, 190}, {250, 200, 40}, {180, 110, 0}, {60, 30, 6}});
    // A cup of juice.
    cairo_move_to(cr, 960, 720);
    cairo_line_to(cr, 1010, 720);
    cairo_line_to(cr, 1002, 800);
    cairo_line_to(cr, 968, 800);
    cairo_close_path(cr);
    FillOutlined(cr, Vertical(720, 800, {{0, {255, 200, 90}}, {1, {250, 140, 40}}}));
    cairo_move_to(cr, 995, 725);
    cairo_line_to(cr, 1020, 660);
    cairo_set_line_width(cr, 7);
    SetRgb(cr, {240, 80, 120});
    cairo_stroke(cr);
    // Pomu and a little friend, sitting down to lunch.
    atlas::Feet(cr, 760, 835, -3.6, 3.6, 0, 0, 11);
    // The feet are drawn before the body, which overlaps their tops. Their last argument repeats
    // the scale given here, 11 and then 7 for the friend, and has to be changed with it.
    BigPomu(cr, {.cx = 760, .cy = 740, .scale = 11, .look = 1.0, .eyes = atlas::Eyes::Happy, .mouthOpen = true,
                 .leafTilt = 0.2});
    atlas::Feet(cr, 900, 860, -3.7, 3.7, 0, 0, 7);
    BigPomu(cr, {.cx = 900, .cy = 800, .scale = 7, .look = -1.5, .squash = 0.2, .leafTilt = -0.2});
    Heart(cr, 840, 610, 20, kCheek);
    Butterfly(cr, 450, 420, 34, {255, 170, 60}, 0.3);
    Butterfly(cr, 1120, 520, 28, {150, 160, 255}, -0.2);
    Butterfly(cr, 120, 640, 26, {255, 120, 200}, 0.1);
}

namespace {

// Two curves meet in a dip at x, y, so that point is the bird's middle and s the reach of one
// wing.
void Gull(cairo_t* cr, double x, double y, double s) {
    cairo_move_to(cr, x - s, y);
    cairo_curve_to(cr, x - s * 0.6, y - s * 0.5, x - s * 0.2, y - s * 0.4, x, y);
    cairo_curve_to(cr, x + s * 0.2, y - s * 0.4, x + s * 0.6, y - s * 0.5, x + s, y);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetRgb(cr, {60, 70, 110});
    cairo_stroke(cr);
}

// The tower's outline is built twice, first to fill it and then as a clip. The red bands are 80
// units wide, more than the tower's 68 at the foot, so the clip trims them to the slanting sides.
// They are 25 high on a step of 50, which leaves equal pale bands between them.
void Lighthouse(cairo_t* cr, double x, double base) {
    atlas::Ellipse(cr, x, base + 10, 130, 34);
    FillOutlined(cr, {150, 130, 120});
    cairo_move_to(cr, x - 34, base);
    cairo_line_to(cr, x - 22, base - 200);
    cairo_line_to(cr, x + 22, base - 200);
    cairo_line_to(cr, x + 34, base);
    cairo_close_path(cr);
    FillOutlined(cr, kPomuLight);
    cairo_save(cr);
    cairo_move_to(cr, x - 34, base);
    cairo_line_to(cr, x - 22, base - 200);
    cairo_line_to(cr, x + 22, base - 200);
    cairo_line_to(cr, x + 34, base);
    cairo_close_path(cr);
    cairo_clip(cr);
    for (int i = 0; i < 4; ++i) cairo_rectangle(cr, x - 40, base - 30 - i * 50, 80, 25);
    SetRgb(cr, {232, 60, 70});
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_rectangle(cr, x - 26, base - 240, 52, 40);
    FillOutlined(cr, kSun);
    cairo_move_to(cr, x - 34, base - 240);
    cairo_line_to(cr, x, base - 275);
    cairo_line_to(cr, x + 34, base - 240);
    cairo_close_path(cr);
    FillOutlined(cr, {232, 60, 70});
}

// y is the hull's upper edge. The sails stop 4 and 14 units above it, and 6 units lie between them
// where a mast would stand.
void Sailboat(cairo_t* cr, double x, double y) {
    cairo_move_to(cr, x - 70, y);
    cairo_line_to(cr, x + 70, y);
    cairo_line_to(cr, x + 50, y + 26);
    cairo_line_to(cr, x - 50, y + 26);
    cairo_close_path(cr);
    FillOutlined(cr, {240, 120, 60});
    cairo_move_to(cr, x, y - 4);
    cairo_line_to(cr, x, y - 130);
    cairo_line_to(cr, x + 66, y - 14);
    cairo_close_path(cr);
    FillOutlined(cr, {255, 252, 240});
    cairo_move_to(cr, x - 6, y - 110);
    cairo_line_to(cr, x - 6, y - 14);
    cairo_line_to(cr, x - 56, y - 14);
    cairo_close_path(cr);
    FillOutlined(cr, {120, 200, 250});
}

// The pole comes first so the canopy hides its top. The canopy is six wedges of 30 degrees that
// fill the upper half circle, turned slightly to the left.
void Umbrella(cairo_t* cr, double x, double y, double r) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 30, y + 300);
    cairo_set_line_width(cr, 14);
    SetRgb(cr, kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 7);
    SetRgb(cr, kPomuLight);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.1);
    for (int i = 0; i < 6; ++i) {
        const double a0 = M_PI + i * M_PI / 6, a1 = a0 + M_PI / 6;
        cairo_move_to(cr, 0, 0);
        // With the centre as current point, cairo_arc first adds the line out to the rim, and
        // closing the path adds the line back. Without the move, the piece would be a thin slice
        // between arc and chord.
        cairo_arc(cr, 0, 0, r, a0, a1);
        cairo_close_path(cr);
        FillOutlined(cr, i % 2 ? Rgb{255, 252, 240} : Rgb{240, 70, 90});
    }
    // Scalloped hem.
    for (int i = 0; i < 6; ++i) {
        // Half a step puts each scallop at the middle of its wedge, and the same i % 2 test gives
        // it that wedge's colour.
        const double a = M_PI + (i + 0.5) * M_PI / 6;
        cairo_arc(cr, std::cos(a) * r, std::sin(a) * r + 4, r * 0.09, 0, M_PI);
        FillOutlined(cr, i % 2 ? Rgb{255, 252, 240} : Rgb{240, 70, 90}, kInk, 3);
    }
    cairo_restore(cr);
    cairo_arc(cr, x, y - r - 6, 9, 0, 2 * M_PI);
    FillOutlined(cr, kYellow, kInk, 3);
}

void SwimRing(cairo_t* cr, double x, double y) {
    atlas::Ellipse(cr, x, y, 150, 50);
    cairo_new_sub_path(cr);
    atlas::Ellipse(cr, x, y - 6, 90, 24);
    // Under the even-odd rule the area inside both ellipses counts as outside, which makes the
    // hole. The rule stays set on the context, so it is put back to winding for later shapes. The
    // hole sits 6 units higher than the ring, so the near side is 32 units thick and the far side
    // 20.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillOutlined(cr, kSole);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (double a : {0.3, 1.3, 2.3, 3.3, 4.3, 5.3}) {
        atlas::Ellipse(cr, x + std::cos(a) * 120, y + std::sin(a) * 36, 18, 14);
        FillOutlined(cr, kWhite, kInk, 3);
    }
}

// The tall middle tower is listed last because it overlaps both side towers. With the bucket, the
// group reaches from x - 90 to x + 210, so x is not its centre.
void Sandcastle(cairo_t* cr, double x, double base) {
    const Rgb sand{236, 196, 120};
    for (auto [dx, w, h] : {std::tuple{-90.0, 70.0, 110.0}, std::tuple{20.0, 70.0, 110.0}, std::tuple{-45.0, 80.0, 160.0}}) {
        cairo_rectangle(cr, x + dx, base - h, w, h);
        FillOutlined(cr, Vertical(base - h, base, {{0, {250, 222, 160}}, {1, sand}}));
        for (int i = 0; i < 3; ++i) {
            // Three battlements of w / 5 on a step of w / 2.5 end exactly at the tower's right
            // edge: for w 70 they start at 0, 28 and 56 and are 14 wide.
            cairo_rectangle(cr, x + dx + i * w / 2.5, base - h - 18, w / 5, 18);
            FillOutlined(cr, {250, 222, 160}, kInk, 4);
        }
    }
    cairo_rectangle(cr, x - 20, base - 60, 30, 60);
    FillOutlined(cr, {170, 120, 60});
    // The pole starts at base - 178, the top of the middle battlement. Pole and pennant form one
    // open path; filling closes it along the pole, so only the triangle gets colour.
    cairo_move_to(cr, x - 5, base - 178);
    cairo_line_to(cr, x - 5, base - 230);
    cairo_line_to(cr, x + 40, base - 218);
    cairo_line_to(cr, x - 5, base - 206);
    cairo_set_line_width(cr, 4);
    SetRgb(cr, kInk);
    cairo_stroke_preserve(cr);
    SetRgb(cr, {240, 70, 90});
    cairo_fill(cr);
    // A bucket and spade.
    cairo_move_to(cr, x + 130, base - 70);
    cairo_line_to(cr, x + 210, base - 70);
    cairo_line_to(cr, x + 198, base);
    cairo_line_to(cr, x + 142, base);
    cairo_close_path(cr);
    FillOutlined(cr, Vertical(base - 70, base, {{0, {120, 210, 255}}, {1, {40, 130, 220}}}));
}

}  // namespace

// The sea starts at 440, before the sky ends at 460, so no gap can show at the horizon. The
// lighthouse comes before the wavelets, which therefore wash over its rock, and the beach comes
// after them and covers those that reach too low.
void DrawSeaside(cairo_t* cr) {
    Jitter jitter(23);
    PaintVertical(cr, {0, 0, kWidth, 460}, {{0, kSkyBlue}, {1, {214, 240, 255}}});
    Sun(cr, 170, 140, 70);
    Cloud(cr, 420, 160, 240);
    Cloud(cr, 880, 110, 200);
    Cloud(cr, 1040, 300, 160, kPomuLight, {240, 210, 230});
    for (auto [x, y, s] : {std::tuple{620.0, 250.0, 26.0}, std::tuple{690.0, 290.0, 20.0}, std::tuple{760.0, 230.0, 16.0}})
        Gull(cr, x, y, s);
    // The sea, brighter towards the shore, with rows of wavelets.
    PaintVertical(cr, {0, 440, kWidth, 360}, {{0, {30, 110, 200}}, {0.6, {50, 170, 220}}, {1, {120, 220, 230}}});
    Lighthouse(cr, 1110, 470);
    for (int row = 0; row < 12; ++row) {
        // The squared term spreads the rows apart towards the viewer: row 0 lies at 460, row 1 at
        // 472.2 and row 11 at 836.2. Width and line thickness grow along with it.
        const double y = 460 + row * row * 2.2 + row * 10;
        const double w = 16 + row * 5;
        // Each row begins at a random point up to one wavelet left of the picture. Steps of 2.2 to
        // 3.4 widths leave gaps of 1.2 to 2.4 between wavelets, so the rows don't line up.
        for (double x = jitter.Range(-w, 0); x < kWidth + w; x += w * jitter.Range(2.2, 3.4)) {
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + w * 0.3, y - w * 0.3, x + w * 0.7, y - w * 0.3, x + w, y);
            cairo_set_line_width(cr, 2 + row * 0.4);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            SetRgb(cr, kWing, 0.85);
            cairo_stroke(cr);
        }
    }
    Sailboat(cr, 430, 520);
    // The beach and its foam line.
    cairo_new_path(cr);
    cairo_move_to(cr, -20, 980);
    for (int x = -20; x <= kWidth + 20; x += 8) cairo_line_to(cr, x, 720 + 40 * std::sin(x / 210.0) + x * 0.05);
    cairo_line_to(cr, kWidth + 20, 980);
    cairo_close_path(cr);
    FillOutlined(cr, Vertical(680, 960, {{0, {255, 236, 180}}, {1, {236, 190, 120}}}));
    for (int x = -20; x <= kWidth + 20; x += 36) {
        // The foam repeats the beach's edge formula, 4 units higher, so the two must change
        // together. Upper half circles of radius 20 on a step of 36 overlap by 4 and hide the
        // outline of the sand.
        cairo_arc(cr, x, 716 + 40 * std::sin(x / 210.0) + x * 0.05, 20, M_PI, 2 * M_PI);
        SetRgb(cr, kWhite, 0.95);
        cairo_fill(cr);
    }
    for (int i = 0; i < 900; ++i) {
        const double x = jitter.Range(0, kWidth), y = jitter.Range(760, 960);
        cairo_arc(cr, x, y, jitter.Range(1.5, 3.5), 0, 2 * M_PI);
        SetRgb(cr, jitter.Next() < 0.5 ? Rgb{200, 150, 90} : Rgb{255, 248, 220});
        cairo_fill(cr);
    }
    Umbrella(cr, 250, 600, 190);
    // A striped towel under the umbrella.
    cairo_save(cr);
    cairo_translate(cr, 330, 860);
    cairo_rotate(cr, -0.08);
    // Six stripes of 56 make 336 units, the width of the border stroked after them; a different
    // count or width needs a new border.
    for (int i = 0; i < 6; ++i) {
        cairo_rectangle(cr, -170 + i * 56, -50, 56, 100);
        SetRgb(cr, i % 2 ? Rgb{255, 255, 255} : Rgb{80, 170, 250});
        cairo_fill(cr);
    }
    cairo_rectangle(cr, -170, -50, 336, 100);
    cairo_set_line_width(cr, kLine);
    SetRgb(cr, kInk);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Pomu afloat on a ring, waving a wing.
    SwimRing(cr, 820, 640);
    BigPomu(cr, {.cx = 820, .cy = 580, .scale = 8.5, .eyes = atlas::Eyes::Happy, .mouthOpen = true, .leafTilt = -0.3});
    atlas::Wing(cr, 900, 560, 1, -0.6, 5, 0.4);
    Sandcastle(cr, 1010, 900);
    for (auto [x, y, c] : {std::tuple{620.0, 900.0, Rgb{255, 130, 100}}, std::tuple{720.0, 820.0, Rgb{255, 200, 80}}})
        Star(cr, x, y, 30, c, 0.2);
}

namespace {

// Tower, roof and door come first, then the sails around a hub at base - 200, and last a disc of
// radius 12 that covers their inner ends, which start 8 units out.
void Windmill(cairo_t* cr, double x, double base) {
    cairo_move_to(cr, x - 50, base);
    cairo_line_to(cr, x - 30, base - 190);
    cairo_line_to(cr, x + 30, base - 190);
    cairo_line_to(cr, x + 50, base);
    cairo_close_path(cr);
    FillOutlined(cr, Vertical(base - 190, base, {{0, {255, 250, 240}}, {1, {220, 210, 200}}}));
    cairo_move_to(cr, x - 42, base - 190);
    cairo_line_to(cr, x, base - 250);
    cairo_line_to(cr, x + 42, base - 190);
    cairo_close_path(cr);
    FillOutlined(cr, {200, 90, 70});
    atlas::RoundedRect(cr, x - 14, base - 60, 28, 60, 14);
    FillOutlined(cr, {150, 90, 60});
    cairo_save(cr);
    cairo_translate(cr, x, base - 200);
    for (int i = 0; i < 4; ++i) {
        // This turn is not undone inside the loop, so it adds up to four sails a quarter turn
        // apart. The extra 0.3 radians lie in the inner save and would otherwise build up as well.
        cairo_rotate(cr, M_PI / 2);
        cairo_save(cr);
        cairo_rotate(cr, 0.3);
        cairo_rectangle(cr, 8, -16, 140, 32);
        FillOutlined(cr, {255, 246, 220});
        // The sail is 140 long, so slats every 28 units split it into five equal parts; the two
        // ends are already outlined.
        for (int k = 1; k < 5; ++k) {
            cairo_move_to(cr, 8 + k * 28, -16);
            cairo_line_to(cr, 8 + k * 28, 16);
        }
        cairo_set_line_width(cr, 3);
        SetRgb(cr, {170, 120, 90});
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    cairo_arc(cr, x, base - 200, 12, 0, 2 * M_PI);
    FillOutlined(cr, kYellow);
}

// x, y lies inside the bloom, and the stem hangs 2.2 s below it. Stem and leaf come first, so the
// bloom covers the stem's top. Minimum line widths keep distant tulips visible: at s 4 the stem
// would be 0.88 wide but is drawn at 2.
void Tulip(cairo_t* cr, double x, double y, double s, Rgb c) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y + s * 2.2);
    cairo_set_line_width(cr, std::max(2.0, s * 0.22));
    SetRgb(cr, {50, 130, 50});
    cairo_stroke(cr);
    cairo_move_to(cr, x, y + s * 1.9);
    cairo_curve_to(cr, x - s * 0.8, y + s * 1.4, x - s * 0.8, y + s * 0.8, x - s * 0.6, y + s * 0.7);
    cairo_curve_to(cr, x - s * 0.4, y + s * 1.2, x - s * 0.2, y + s * 1.5, x, y + s * 1.9);
    SetRgb(cr, kLeaf);
    cairo_fill(cr);
    cairo_move_to(cr, x - s * 0.55, y - s * 0.7);
    cairo_line_to(cr, x - s * 0.25, y - s * 0.35);
    cairo_line_to(cr, x, y - s * 0.8);
    cairo_line_to(cr, x + s * 0.25, y - s * 0.35);
    cairo_line_to(cr, x + s * 0.55, y - s * 0.7);
    cairo_curve_to(cr, x + s * 0.6, y - s * 0.1, x + s * 0.4, y + s * 0.3, x, y + s * 0.3);
    cairo_curve_to(cr, x - s * 0.4, y + s * 0.3, x - s * 0.6, y - s * 0.1, x - s * 0.55, y - s * 0.7);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(x - s * 0.5, 0, x + s * 0.5, 0);
    atlas::AddStop(g, 0, Mix(c, kWhite, 0.45));
    atlas::AddStop(g, 1, atlas::Scale(c, 0.8));
    FillOutlined(cr, g, atlas::Scale(c, 0.35), std::max(1.5, s * 0.14));
}

}  // namespace

void DrawFlowerField(cairo_t* cr) {
    Jitter jitter(37);
    PaintVertical(cr, {0, 0, kWidth, 420}, {{0, {130, 200, 255}}, {0.75, {255, 226, 236}}, {1, {255, 244, 214}}});
    Cloud(cr, 140, 150, 220, kWhite, kPomu);
    Cloud(cr, 900, 110, 260, kWhite, kPomu);
    Hill(cr, 400, 30, 0.9, 0.3, {150, 220, 110}, {110, 190, 80});
    Windmill(cr, 1020, 400);
    // Rows of tulips running to the horizon, each row its own colour.
    const Rgb rows[] = {{240, 60, 80}, kYellow, kSole, {160, 100, 230},
                        {255, 150, 50}, kPomuLight, {240, 60, 80},  {255, 210, 50},
                        {255, 140, 190}, {160, 100, 230}, {255, 150, 50}};
    constexpr int kRows = 11;
    const double horizonY = 400, vanishX = 700;
    for (int i = 0; i < kRows; ++i) {
        // Maps the strips to -1 to 1 across the field. The a1 of one strip equals the a0 of the
        // next, so they share edges and leave no gaps. Each fans out from within 60 units of
        // vanishX at the horizon to 1700 below the picture.
        const double a0 = (i - kRows / 2.0) / (kRows / 2.0), a1 = (i + 1 - kRows / 2.0) / (kRows / 2.0);
        cairo_move_to(cr, vanishX + a0 * 60, horizonY);
        cairo_line_to(cr, vanishX + a0 * 1700, kHeight + 40);
        cairo_line_to(cr, vanishX + a1 * 1700, kHeight + 40);
        cairo_line_to(cr, vanishX + a1 * 60, horizonY);
        cairo_close_path(cr);
        const Rgb c = i % 2 ? Rgb{90, 170, 60} : Rgb{120, 196, 80};
        SetRgb(cr, c);
        cairo_fill(cr);
    }
    // Tulips from the horizon forwards, so the near ones overlap the far.
    for (int step = 0; step < 60; ++step) {
        // The power packs the steps closely near the horizon and spreads them in front: halfway
        // through, at step 30, t is only about 0.33.
        const double t = std::pow(step / 60.0, 1.6);
        const double y = horizonY + 6 + t * (kHeight - horizonY + 30);
        const double depth = (y - horizonY) / (kHeight - horizonY);
        const double s = 4 + depth * 30;
        for (int i = 0; i < kRows; ++i) {
            const double a = (i + 0.5 - kRows / 2.0) / (kRows / 2.0);
            // Uses the same 60 and 1700 as the ground strips, so a change there belongs here too.
            // Row 5 has a = 0 and runs straight down from vanishX.
            const double spread = 60 + (1700 - 60) * depth;
            const double half = spread / kRows * 0.7;
            for (int k = -1; k <= 1; ++k) {
                const double x = vanishX + a * spread + k * half * 0.6 + jitter.Range(-s * 0.3, s * 0.3);
                // Near rows fan out far beyond the picture, so those tulips are skipped, with 40
                // units to spare for ones partly in view. A skipped tulip has used one jitter
                // value instead of two, so moving these limits changes the scatter of all later
                // ones.
                if (x < -40 || x > kWidth + 40) continue;
                Tulip(cr, x, y + jitter.Range(-s * 0.2, s * 0.2), s, rows[i]);
            }
        }
    }
    // Pomu in the middle of it all, with a bee for company.
    atlas::Feet(cr, 640, 930, -3.4, 3.4, 0, 0.6, 10);
    BigPomu(cr, {.cx = 640, .cy = 830, .scale = 10, .look = -0.8, .eyes = atlas::Eyes::Open, .leafTilt = 0.3});
    // Painted after Pomu and the whole field, so this larger tulip stands in front of both.
    Tulip(cr, 760, 750, 34, {255, 120, 170});
    Butterfly(cr, 480, 600, 36, kYellow, -0.3);
    Butterfly(cr, 1100, 620, 30, {120, 200, 255}, 0.25);
    Butterfly(cr, 250, 480, 24, {255, 140, 200}, 0.1);
    Heart(cr, 760, 680, 18, {255, 90, 130});
}

}  // namespace pictures
