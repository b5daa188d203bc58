// The pictures of the cold and the dark: a starry night over a town, a
// snowy village, a festival of lanterns.
#include <cmath>
#include <tuple>

#include "scenes.h"

namespace pictures {

using namespace palette;

namespace {

using atlas::Mix;
using atlas::SetRgb;

// x, y and r describe the full disc from which the crescent is cut, so the visible part lies
// mostly left of and below the centre. The glow goes down first, then the crescent, then its face.
void Moon(cairo_t* cr, double x, double y, double r) {
    cairo_arc(cr, x, y, r * 1.6, 0, 2 * M_PI);
    cairo_pattern_t* halo = cairo_pattern_create_radial(x, y, r, x, y, r * 1.6);
    // Inside radius r the gradient keeps its first colour, so the bitten-out part of the disc
    // glows faintly too; from r to 1.6 r it fades to nothing.
    atlas::AddStop(halo, 0, {255, 250, 200}, 0.35);
    atlas::AddStop(halo, 1, {255, 250, 200}, 0);
    cairo_set_source(cr, halo);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    // A crescent: the disc less a disc beside it, bounded by the two arcs
    // between the points where the circles cross.
    const double bx = x + r * 0.55, by = y - r * 0.3, br = r * 0.85;
    const double d = std::hypot(bx - x, by - y);
    // along is the distance from the moon's centre to the line through both crossing points, and
    // half is how far each point lies from the line of centres. For r = 90, d is about 56, along
    // 48 and half 76. The bite scales with r, so the root stays real for any positive radius.
    const double along = (d * d + r * r - br * br) / (2 * d), half = std::sqrt(r * r - along * along);
    const double ux = (bx - x) / d, uy = (by - y) / d;
    // (-uy, ux) is at right angles to the line of centres: p1 falls at the lower right of the disc
    // and p2 near its top.
    const double p1x = x + ux * along - uy * half, p1y = y + uy * along + ux * half;
    const double p2x = x + ux * along + uy * half, p2y = y + uy * along - ux * half;
    cairo_new_path(cr);
    // Angles grow clockwise on screen, so this goes the long way round, from p1 through the bottom
    // and the left to p2.
    cairo_arc(cr, x, y, r, std::atan2(p1y - y, p1x - x), std::atan2(p2y - y, p2x - x));
    // Back from p2 to p1 along the left side of the biting circle, against the first arc's
    // direction. cairo_arc here would take the right side and give a different shape.
    cairo_arc_negative(cr, bx, by, br, std::atan2(p2y - by, p2x - bx), std::atan2(p1y - by, p1x - bx));
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.4, y, r * 0.1, x, y, r);
    atlas::AddStop(g, 0, {255, 252, 220});
    atlas::AddStop(g, 1, {255, 220, 110});
    FillOutlined(cr, g, {120, 80, 20});
    // A sleeping eye and a blush on the crescent.
    cairo_move_to(cr, x - r * 0.72, y + r * 0.05);
    cairo_curve_to(cr, x - r * 0.62, y + r * 0.2, x - r * 0.46, y + r * 0.22, x - r * 0.38, y + r * 0.12);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetRgb(cr, {120, 70, 20});
    cairo_stroke(cr);
    atlas::Ellipse(cr, x - r * 0.5, y + r * 0.42, r * 0.12, r * 0.07);
    SetRgb(cr, {255, 140, 100}, 0.8);
    cairo_fill(cr);
}

// Paints from the canvas top down to bottom. The jitter is the caller's and thousands of values
// are drawn here, so changing the number of stars also changes whatever the scene draws from it
// later.
void NightSky(cairo_t* cr, Jitter& jitter, double bottom, Rgb top, Rgb low) {
    PaintVertical(cr, {0, 0, kWidth, bottom}, {{0, top}, {1, low}});
    // A milky band across the sky.
    cairo_save(cr);
    cairo_translate(cr, kWidth / 2.0, bottom * 0.45);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, 1, 0.18);
    cairo_arc(cr, 0, 0, 900, 0, 2 * M_PI);
    // cairo keeps path points already transformed, so the flattened, tilted ellipse survives the
    // restore. The gradient below is then laid out in plain canvas coordinates and not squashed
    // with it.
    cairo_restore(cr);
    cairo_pattern_t* band = cairo_pattern_create_linear(0, bottom * 0.2, 0, bottom * 0.7);
    atlas::AddStop(band, 0, {150, 140, 255}, 0);
    // The brightest stop lies at 0.45 of bottom, the height of the ellipse's centre: for bottom =
    // 720 the band fades in from 144, peaks at 324 and is gone at 504.
    atlas::AddStop(band, 0.5, {190, 170, 255}, 0.35);
    atlas::AddStop(band, 1, {150, 140, 255}, 0);
    cairo_set_source(cr, band);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
    for (int i = 0; i < 900; ++i) {
        const double x = jitter.Range(0, kWidth), y = jitter.Range(0, bottom);
        cairo_arc(cr, x, y, jitter.Range(1.2, 3.2), 0, 2 * M_PI);
        SetRgb(cr, Mix({200, 210, 255}, {255, 250, 210}, jitter.Next()), jitter.Range(0.5, 1));
        cairo_fill(cr);
    }
    for (int i = 0; i < 26; ++i) {
        // The larger stars keep clear of the sides and stay 60 above the sky's lower edge; bottom
        // has to exceed 80 for that range to make sense.
        const double x = jitter.Range(20, kWidth - 20), y = jitter.Range(20, bottom - 60);
        if (jitter.Next() < 0.5) Star(cr, x, y, jitter.Range(9, 18), kSun, jitter.Range(-0.4, 0.4));
        else atlas::Sparkle(cr, x, y, jitter.Range(10, 18), {255, 250, 220}, 1.5);
    }
}

// h is the height of the walls, and the spire adds 1.3 w: with w = 90 and h = 340 the tip is 457
// above base.
void Tower(cairo_t* cr, double x, double base, double w, double h, Rgb wall, Rgb roof) {
    cairo_rectangle(cr, x, base - h, w, h);
    FillOutlined(cr, Vertical(base - h, base, {{0, Mix(wall, kWhite, 0.2)}, {1, wall}}));
    cairo_move_to(cr, x - 10, base - h);
    cairo_line_to(cr, x + w / 2, base - h - w * 1.3);
    cairo_line_to(cr, x + w + 10, base - h);
    cairo_close_path(cr);
    FillOutlined(cr, roof);
    // A clock face.
    const double cx = x + w / 2, cy = base - h + w * 0.6;
    cairo_arc(cr, cx, cy, w * 0.3, 0, 2 * M_PI);
    FillOutlined(cr, {255, 240, 190});
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - w * 0.2);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + w * 0.14, cy + w * 0.05);
    cairo_set_line_width(cr, 4);
    SetRgb(cr, kInk);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        // Windows start 1.1 w below the top of the wall, under the clock, and the third ends at
        // 3.1 w. h must be larger than that, 279 for a width of 90, or they run off the wall.
        atlas::RoundedRect(cr, x + w * 0.3, base - h + w * 1.1 + i * w * 0.75, w * 0.4, w * 0.5, w * 0.2);
        FillOutlined(cr, {255, 214, 100}, kInk, 4);
    }
}

// The glow comes first so that post and head stay crisp on top of it. base - h is the top of the
// post, and the head, reaching from 30 above it to 6 below, hides the joint.
void Lamp(cairo_t* cr, double x, double base, double h) {
    cairo_arc(cr, x, base - h, 60, 0, 2 * M_PI);
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, base - h, 5, x, base - h, 60);
    atlas::AddStop(glow, 0, {255, 230, 140}, 0.7);
    atlas::AddStop(glow, 1, {255, 230, 140}, 0);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_rectangle(cr, x - 5, base - h, 10, h);
    FillOutlined(cr, {60, 60, 90}, kInk, 3);
    atlas::RoundedRect(cr, x - 16, base - h - 30, 32, 36, 8);
    FillOutlined(cr, kCream, kInk, 4);
}

}  // namespace

// Painted from back to front: sky, far hill, houses, street, then the figures. The fixed seed
// repeats the same town on each run, and the order of the draws decides which sizes the houses
// get.
void DrawStarryTown(cairo_t* cr) {
    Jitter jitter(41);
    NightSky(cr, jitter, 720, {10, 14, 56}, {80, 60, 150});
    Moon(cr, 1070, 170, 90);
    // A shooting star.
    cairo_move_to(cr, 180, 90);
    cairo_line_to(cr, 420, 200);
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The gradient runs between the same two points as the line, from clear at the tail to opaque
    // at the head. Moving one means moving the other, and the star at the head.
    cairo_pattern_t* trail = cairo_pattern_create_linear(180, 90, 420, 200);
    atlas::AddStop(trail, 0, {255, 250, 210}, 0);
    atlas::AddStop(trail, 1, {255, 250, 210}, 1);
    cairo_set_source(cr, trail);
    cairo_stroke(cr);
    cairo_pattern_destroy(trail);
    Star(cr, 425, 202, 20, kSun, 0.3);
    // Far roofs, then the town.
    Hill(cr, 640, 40, 1.5, 0.2, {60, 50, 120}, {40, 34, 90});
    const Rgb walls[] = {{150, 120, 200}, {120, 140, 210}, {200, 140, 180}, {140, 110, 170}, {110, 150, 190}};
    const Rgb roofs[] = {{220, 90, 110}, {90, 110, 200}, {240, 150, 80}, {120, 80, 170}, {200, 80, 90}};
    double x = -30;
    // Starts off the left edge and goes on until the right edge is passed, so the number of houses
    // depends on the widths drawn. Four houses advance x by at most 800, to 770, so the tower at i
    // = 4 is reached.
    for (int i = 0; x < kWidth; ++i) {
        // Drawn before the tower is checked for, so the tower's turn uses up two values as well;
        // moving this below the check would change the houses after it.
        const double w = jitter.Range(110, 160), h = jitter.Range(120, 210);
        if (i == 4) {
            Tower(cr, x, 820, 90, 340, {170, 150, 210}, {90, 80, 170});
            x += 110;
            continue;
        }
        House(cr, x, 820 + jitter.Range(-10, 10), w, h, walls[i % 5], roofs[i % 5], true);
        x += w + jitter.Range(20, 40);
    }
    // The street, cobbled, with lamps.
    cairo_rectangle(cr, 0, 810, kWidth, 150);
    FillOutlined(cr, Vertical(810, 960, {{0, {90, 80, 130}}, {1, {50, 44, 80}}}));
    for (int row = 0; row < 6; ++row) {
        const double y = 826 + row * 24;
        // Stones are 40 wide on a step of 44, and odd rows shift by half a step so the joints
        // alternate like brickwork.
        for (double cx = (row % 2) * 22 - 20; cx < kWidth + 40; cx += 44) {
            atlas::RoundedRect(cr, cx, y, 40, 20, 8);
            SetRgb(cr, Mix({120, 110, 170}, {70, 60, 110}, jitter.Next()));
            cairo_fill(cr);
        }
    }
    Lamp(cr, 240, 890, 170);
    Lamp(cr, 1000, 890, 170);
    // Pomu flying over the roofs on its little wings.
    atlas::Wing(cr, 560, 360, -1, -0.3, 9, 0.35);
    atlas::Wing(cr, 680, 360, 1, -0.3, 9, 0.35);
    BigPomu(cr, {.cx = 620, .cy = 380, .scale = 8, .look = 1.2, .eyes = atlas::Eyes::Open, .leafTilt = 0.4});
    // A cat on the street, watching.
    atlas::Ellipse(cr, 840, 880, 40, 30);
    FillOutlined(cr, {40, 36, 60});
    cairo_arc(cr, 870, 846, 24, 0, 2 * M_PI);
    FillOutlined(cr, {40, 36, 60});
    // One pass for each side of the head: an ear whose foot lies inside the head's circle, then
    // the eye.
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, 870 + side * 8, 828);
        cairo_line_to(cr, 870 + side * 20, 812);
        cairo_line_to(cr, 870 + side * 23, 834);
        cairo_close_path(cr);
        FillOutlined(cr, {40, 36, 60}, kInk, 3);
        atlas::Ellipse(cr, 870 + side * 9, 846, 4, 6);
        SetRgb(cr, kStar);
        cairo_fill(cr);
    }
}

namespace {

// base is the ground and h roughly the height: the top tier's tip ends at 1.04 h. The trunk
// reaches 0.15 h and the lowest tier starts at 0.12 h, hiding its upper end.
void Pine(cairo_t* cr, double x, double base, double h) {
    cairo_rectangle(cr, x - h * 0.05, base - h * 0.15, h * 0.1, h * 0.15);
    FillOutlined(cr, {120, 80, 50});
    for (int tier = 0; tier < 3; ++tier) {
        // From the bottom up, tiers span 0.12 to 0.6 h, 0.34 to 0.82 h and 0.56 to 1.04 h. They
        // overlap, and since higher ones are painted later, each covers the tip of the tier
        // beneath.
        const double top = base - h * (0.45 + tier * 0.22) - h * 0.15;
        const double w = h * (0.42 - tier * 0.1);
        const double foot = base - h * 0.12 - tier * h * 0.22;
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + w, foot);
        cairo_line_to(cr, x - w, foot);
        cairo_close_path(cr);
        FillOutlined(cr, Vertical(top, foot, {{0, {60, 150, 90}}, {1, {30, 100, 70}}}));
        // Snow along the tier's foot.
        cairo_move_to(cr, x - w, foot);
        // Seven points across the tier alternate between 0.02 h and 0.05 h above its foot, giving
        // a ragged upper edge: 5.6 and 14 pixels on a tree of 280.
        for (int k = 0; k <= 6; ++k) {
            const double sx = x - w + 2 * w * k / 6.0;
            cairo_line_to(cr, sx, foot - (k % 2 ? h * 0.05 : h * 0.02));
        }
        cairo_line_to(cr, x + w, foot);
        cairo_close_path(cr);
        FillOutlined(cr, kPomuLight, {90, 110, 160}, 3);
    }
}

void SnowyHouse(cairo_t* cr, double x, double base, double w, double h, Rgb wall, Rgb roof) {
    House(cr, x, base, w, h, wall, roof, true);
    // A soft cap of snow on the roof and smoke from the chimney.
    const double top = base - h;
    // The cap repeats House's roof proportions slightly enlarged, 0.14 w against 0.12 w at the
    // eaves and 0.66 h against 0.62 h at the ridge, so it covers the roof's outline. Change the
    // two together.
    cairo_move_to(cr, x - w * 0.14, top + 4);
    cairo_line_to(cr, x + w / 2, top - h * 0.66);
    cairo_line_to(cr, x + w * 1.14, top + 4);
    cairo_curve_to(cr, x + w * 1.0, top + 16, x + w * 0.9, top - 4, x + w * 0.8, top - h * 0.12);
    // The underside climbs back to a lower ridge at 0.46 h, which leaves a triangle of shingles
    // showing beneath the snow.
    cairo_line_to(cr, x + w / 2, top - h * 0.46);
    cairo_line_to(cr, x + w * 0.2, top - h * 0.12);
    cairo_curve_to(cr, x + w * 0.1, top - 4, x, top + 16, x - w * 0.14, top + 4);
    cairo_close_path(cr);
    FillOutlined(cr, Vertical(top - h * 0.66, top, {{0, kWhite}, {1, {214, 230, 250}}}), {90, 110, 160});
    cairo_rectangle(cr, x + w * 0.7, top - h * 0.5, w * 0.14, h * 0.3);
    FillOutlined(cr, {170, 90, 70});
    for (int i = 0; i < 3; ++i) {
        // Each puff is 26 higher, 10 further right, 4 larger and fainter than the last, with alpha
        // going from 0.85 to 0.65 to 0.45.
        cairo_arc(cr, x + w * 0.77 + i * 10, top - h * 0.6 - i * 26, 12 + i * 4, 0, 2 * M_PI);
        SetRgb(cr, {240, 244, 255}, 0.85 - i * 0.2);
        cairo_fill(cr);
    }
}

// Sizes are fixed in pixels, with x the middle and base the ground; the hat's top is at base -
// 280.
void Snowman(cairo_t* cr, double x, double base) {
    // The body comes first so that the head overlaps it: the body tops out at base - 140 and the
    // head reaches down to base - 130.
    for (auto [dy, r] : {std::pair{-70.0, 70.0}, std::pair{-180.0, 50.0}}) {
        cairo_arc(cr, x, base + dy, r, 0, 2 * M_PI);
        cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.3, base + dy - r * 0.3, r * 0.1, x, base + dy, r);
        atlas::AddStop(g, 0, kWhite);
        atlas::AddStop(g, 1, {200, 216, 244});
        FillOutlined(cr, g, {80, 100, 150});
    }
    for (double side : {-1.0, 1.0}) {
        cairo_arc(cr, x + side * 17, base - 192, 6, 0, 2 * M_PI);
        SetRgb(cr, kInk);
        cairo_fill(cr);
    }
    cairo_move_to(cr, x - 4, base - 178);
    cairo_line_to(cr, x + 40, base - 170);
    cairo_line_to(cr, x - 4, base - 166);
    cairo_close_path(cr);
    FillOutlined(cr, {250, 140, 40}, kInk, 3);
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, x, base - 110 + i * 26, 6, 0, 2 * M_PI);
        SetRgb(cr, kInk);
        cairo_fill(cr);
    }
    // A bucket hat and twig arms.
    cairo_move_to(cr, x - 36, base - 222);
    cairo_line_to(cr, x + 36, base - 222);
    cairo_line_to(cr, x + 26, base - 280);
    cairo_line_to(cr, x - 26, base - 280);
    cairo_close_path(cr);
    FillOutlined(cr, {90, 160, 240});
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, x + side * 45, base - 150);
        cairo_line_to(cr, x + side * 120, base - 200);
        // The side twig starts on the arm itself: 55 of the 75 pixels along, the arm has risen
        // about 37 from base - 150.
        cairo_move_to(cr, x + side * 100, base - 187);
        cairo_line_to(cr, x + side * 112, base - 220);
        cairo_set_line_width(cr, 7);
        SetRgb(cr, {110, 70, 40});
        cairo_stroke(cr);
    }
}

}  // namespace

void DrawSnowyVillage(cairo_t* cr) {
    Jitter jitter(53);
    PaintVertical(cr, {0, 0, kWidth, 560}, {{0, {120, 150, 230}}, {0.8, {200, 210, 246}}, {1, {236, 230, 250}}});
    Cloud(cr, 60, 140, 300, kPomuLight, {190, 200, 236});
    Cloud(cr, 760, 100, 260, kPomuLight, {190, 200, 236});
    // Snowy hills, each with its own blue shadow.
    Hill(cr, 470, 50, 1.1, 0.15, kPomuLight, {200, 214, 244});
    // The sine repeats the hill above with its 50, 1.1 and 0.15, so the trees follow the slope 30
    // pixels below the crest. At px = 80 the crest is near 421 and the foot near 451. Changing the
    // hill's numbers means changing them here.
    for (double px : {80.0, 190.0, 1100.0, 1210.0}) Pine(cr, px, 500 - 50 * std::sin(2 * M_PI * (1.1 * px / kWidth + 0.15)), 150);
    SnowyHouse(cr, 270, 610, 170, 130, {240, 200, 150}, {200, 70, 80});
    SnowyHouse(cr, 520, 590, 150, 120, {170, 200, 240}, {90, 100, 190});
    SnowyHouse(cr, 760, 620, 180, 140, {250, 220, 200}, {90, 160, 120});
    // The near hill goes over the far one but its crest stays below 654, clear of the houses,
    // whose feet are at 590 to 620.
    Hill(cr, 690, 36, 0.7, 0.55, kWhite, {196, 210, 244});
    for (int i = 0; i < 14; ++i) {
        // With height 6 and amplitude 10 the thickness swings between about -8 and 20, so the
        // edges cross and the band breaks into separate slivers. Waves and phase change from one
        // line to the next to keep them from lining up.
        Band(cr, 700 + i * 19, 6, 10, 1.3 + i * 0.1, i * 0.17, {170, 190, 240}, 0.5);
    }
    Pine(cr, 1040, 850, 280);
    Pine(cr, 120, 900, 240);
    Snowman(cr, 830, 890);
    // Footprints up to Pomu, who wears a scarf.
    for (int i = 0; i < 8; ++i) {
        // Odd prints are set 14 lower, which makes two staggered rows climbing to the right. They
        // precede Pomu so that the body hides the ones ending beneath it.
        atlas::Ellipse(cr, 300 + i * 40, 930 - i * 12 + (i % 2) * 14, 10, 6);
        SetRgb(cr, {150, 170, 226});
        cairo_fill(cr);
    }
    // Feet go down before the body, which overlaps their tops; the last argument matches the
    // body's scale.
    atlas::Feet(cr, 560, 900, -3.4, 3.4, 0, 0, 10);
    BigPomu(cr, {.cx = 560, .cy = 800, .scale = 10, .look = 1.6, .eyes = atlas::Eyes::Happy, .mouthOpen = true,
                 .leafTilt = -0.25});
    // The scarf is centred on the body's x of 560 and placed for its size at scale 10. Being
    // painted after it, the scarf lies over the fur and must be moved along with the pose.
    cairo_move_to(cr, 480, 838);
    cairo_curve_to(cr, 520, 868, 600, 868, 640, 838);
    cairo_line_to(cr, 642, 860);
    cairo_curve_to(cr, 600, 890, 520, 890, 478, 860);
    cairo_close_path(cr);
    FillOutlined(cr, {230, 60, 70});
    cairo_rectangle(cr, 600, 860, 28, 70);
    FillOutlined(cr, {230, 60, 70});
    for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, 602, 872 + i * 20, 24, 7);
        SetRgb(cr, {255, 240, 240});
        cairo_fill(cr);
    }
    // A snowball in the making.
    cairo_arc(cr, 420, 900, 34, 0, 2 * M_PI);
    FillOutlined(cr, kPomuLight, {80, 100, 150});
}

namespace {

// x and y are the middle of the paper body, which is r wide and 1.2 r tall to either side. The
// tassel hangs to 1.8 r below, and the glow spreads to 2.2 r.
void Lantern(cairo_t* cr, double x, double y, double r, Rgb c) {
    cairo_arc(cr, x, y, r * 2.2, 0, 2 * M_PI);
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, r * 0.5, x, y, r * 2.2);
    atlas::AddStop(glow, 0, Mix(c, {255, 240, 180}, 0.5), 0.55);
    atlas::AddStop(glow, 1, c, 0);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    atlas::Ellipse(cr, x, y, r, r * 1.2);
    cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.2, y - r * 0.2, r * 0.1, x, y, r * 1.2);
    atlas::AddStop(g, 0, {255, 250, 210});
    atlas::AddStop(g, 0.5, Mix(c, {255, 240, 180}, 0.35));
    atlas::AddStop(g, 1, atlas::Scale(c, 0.75));
    FillOutlined(cr, g, {70, 20, 20}, 3.5);
    // Ribs.
    for (double k : {-0.55, 0.0, 0.55}) {
        atlas::Ellipse(cr, x, y, r * std::abs(k) + 0.01, r * 1.2);
        // At zero the ellipse would be a sliver 0.01 wide, so its path is dropped and a straight
        // line takes its place as the middle rib.
        if (k == 0.0) {
            cairo_new_path(cr);
            cairo_move_to(cr, x, y - r * 1.2);
            cairo_line_to(cr, x, y + r * 1.2);
        }
        cairo_set_line_width(cr, 2);
        SetRgb(cr, atlas::Scale(c, 0.5), 0.7);
        cairo_stroke(cr);
    }
    for (double dy : {-1.2, 1.2}) {
        cairo_rectangle(cr, x - r * 0.5, y + dy * r - r * 0.12, r, r * 0.24);
        FillOutlined(cr, {60, 40, 40}, kInk, 2.5);
    }
    cairo_move_to(cr, x, y + r * 1.3);
    cairo_line_to(cr, x, y + r * 1.8);
    cairo_set_line_width(cr, 3);
    SetRgb(cr, {250, 200, 80});
    cairo_stroke(cr);
}

// A string of lanterns hanging from (x0, y0) to (x1, y1), sagging by sag.
void LanternString(cairo_t* cr, double x0, double y0, double x1, double y1, double sag, int count, double r,
                   Jitter& jitter) {
    auto at = [&](double t) {
        // The sag term is a parabola, zero at both ends and equal to sag at t = 0.5. The
        // festival's first string, from 260 to 300 with a sag of 150, hangs at 280 + 150 = 430 in
        // the middle.
        return std::pair{x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + sag * 4 * t * (1 - t)};
    };
    cairo_move_to(cr, x0, y0);
    for (int i = 1; i <= 40; ++i) {
        const auto [x, y] = at(i / 40.0);
        cairo_line_to(cr, x, y);
    }
    cairo_set_line_width(cr, 3);
    SetRgb(cr, {30, 20, 30});
    cairo_stroke(cr);
    const Rgb colours[] = {{240, 60, 60}, {255, 160, 40}, kCheek, kYellow};
    for (int i = 0; i < count; ++i) {
        // Half a step in from either end, so the lanterns are centred in equal shares of the
        // string: with 11 of them, the sixth is at exactly 0.5. The points lie on the cord because
        // both use the same curve.
        const auto [x, y] = at((i + 0.5) / count);
        // Lowering the centre by 1.3 r brings the top cap up to the cord. The remainder keeps the
        // index within the four colours even for a draw of exactly 1.
        Lantern(cr, x, y + r * 1.3, r, colours[static_cast<int>(jitter.Next() * 4) % 4]);
    }
}

void Firework(cairo_t* cr, double x, double y, double r, Rgb c) {
    for (int ring = 0; ring < 3; ++ring) {
        // Rings lie at 0.45, 0.73 and 1.01 r with 14, 20 and 26 dots that grow outward; the added
        // 0.2 radians per ring keeps the dots from forming spokes.
        const double rr = r * (0.45 + ring * 0.28);
        const int n = 14 + ring * 6;
        for (int i = 0; i < n; ++i) {
            const double a = i * 2 * M_PI / n + ring * 0.2;
            cairo_arc(cr, x + std::cos(a) * rr, y + std::sin(a) * rr, 3.5 + ring, 0, 2 * M_PI);
            SetRgb(cr, ring == 1 ? Mix(c, kWhite, 0.5) : c);
            cairo_fill(cr);
        }
    }
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, x + std::cos(a) * r * 0.12, y + std::sin(a) * r * 0.12);
        // The twelve rays end at 0.35 r, short of the innermost ring.
        cairo_line_to(cr, x + std::cos(a) * r * 0.35, y + std::sin(a) * r * 0.35);
    }
    cairo_set_line_width(cr, 3);
    SetRgb(cr, {255, 250, 220});
    cairo_stroke(cr);
}

// x and w give the counter, and the awning overhangs it by 14 on both sides. It is painted after
// the posts and its lower edge, at base - 230, meets their tops.
void Stall(cairo_t* cr, double x, double base, double w, Rgb stripe, Rgb counter) {
    cairo_rectangle(cr, x + 6, base - 230, 12, 230);
    cairo_rectangle(cr, x + w - 18, base - 230, 12, 230);
    FillOutlined(cr, {120, 70, 40}, kInk, 3);
    cairo_rectangle(cr, x, base - 100, w, 100);
    FillOutlined(cr, Vertical(base - 100, base, {{0, Mix(counter, kWhite, 0.25)}, {1, counter}}));
    // The awning: stripes with a scalloped hem.
    const int n = 7;
    for (int i = 0; i < n; ++i) {
        const double sx = x - 14 + i * (w + 28) / n;
        cairo_rectangle(cr, sx, base - 290, (w + 28) / n, 60);
        SetRgb(cr, i % 2 ? Rgb{255, 250, 240} : stripe);
        cairo_fill(cr);
        cairo_arc(cr, sx + (w + 28) / n / 2, base - 230, (w + 28) / n / 2, 0, M_PI);
        FillOutlined(cr, i % 2 ? Rgb{255, 250, 240} : stripe, kInk, 3);
    }
    // The stripes were filled without lines, so the awning gets one frame around them at the end.
    cairo_rectangle(cr, x - 14, base - 290, w + 28, 60);
    cairo_set_line_width(cr, kLine);
    SetRgb(cr, kInk);
    cairo_stroke(cr);
}

}  // namespace

// Back to front once more, with the lantern strings over the stalls and the figures last. One
// seeded jitter serves sky, paving and strings in that order, so changing the number of stones
// also changes the colours of the lanterns.
void DrawLanternFestival(cairo_t* cr) {
    Jitter jitter(67);
    NightSky(cr, jitter, 700, {30, 16, 70}, {150, 60, 110});
    Firework(cr, 230, 170, 130, kCheek);
    Firework(cr, 1020, 130, 110, {120, 220, 255});
    Firework(cr, 640, 90, 80, {255, 220, 90});
    // Far hills behind the stalls.
    Hill(cr, 560, 30, 1.2, 0.4, {70, 40, 100}, {50, 30, 80});
    // The ground: warm stones in the lantern light.
    cairo_rectangle(cr, 0, 700, kWidth, 260);
    FillOutlined(cr, Vertical(700, 960, {{0, {150, 90, 90}}, {1, {90, 50, 70}}}));
    for (int row = 0; row < 9; ++row) {
        const double y = 708 + row * 28;
        for (double cx = (row % 2) * 30 - 30; cx < kWidth + 60; cx += 60) {
            atlas::RoundedRect(cr, cx, y, 54, 22, 9);
            SetRgb(cr, Mix({200, 130, 110}, {120, 70, 80}, jitter.Next()));
            cairo_fill(cr);
        }
    }
    Stall(cr, 60, 760, 300, {230, 60, 70}, {200, 120, 70});
    Stall(cr, 900, 760, 320, {60, 120, 220}, {190, 110, 80});
    // Goods on the counters: candy apples and goldfish bags.
    for (int i = 0; i < 5; ++i) {
        // The stall's base of 760 puts the counter's top at 660, and these heights are set to
        // suit. The stick is painted first so that the apple covers its upper end.
        cairo_move_to(cr, 100 + i * 56, 650);
        cairo_line_to(cr, 100 + i * 56, 690);
        cairo_set_line_width(cr, 4);
        SetRgb(cr, {240, 220, 180});
        cairo_stroke(cr);
        atlas::Sphere(cr, 100 + i * 56, 636, 20, {{255, 200, 200}, {230, 30, 50}, {130, 0, 20}, {50, 6, 10}});
    }
    for (int i = 0; i < 4; ++i) {
        const double bx = 950 + i * 72, by = 640;
        cairo_move_to(cr, bx - 24, by - 20);
        // The curve sags to by + 17.5, leaving room for the fish, which ends at by + 12. Closing
        // the path draws the straight top of the bag.
        cairo_curve_to(cr, bx - 34, by + 30, bx + 34, by + 30, bx + 24, by - 20);
        cairo_close_path(cr);
        FillOutlined(cr, {190, 230, 255}, {60, 90, 140}, 3);
        atlas::Ellipse(cr, bx, by + 6, 10, 6);
        SetRgb(cr, {255, 110, 40});
        cairo_fill(cr);
    }
    // The cords begin and end 20 pixels outside the canvas, so their ends are out of sight. The
    // second string has smaller lanterns and is painted over the first.
    LanternString(cr, -20, 260, 1300, 300, 150, 11, 30, jitter);
    LanternString(cr, -20, 420, 1300, 380, 90, 9, 24, jitter);
    // Pomu with a paper fan, and a friend with a candy apple.
    atlas::Feet(cr, 600, 900, -3.4, 3.4, 0, 0, 10);
    BigPomu(cr, {.cx = 600, .cy = 800, .scale = 10, .look = 1.0, .eyes = atlas::Eyes::Happy, .mouthOpen = true,
                 .leafTilt = 0.2});
    cairo_move_to(cr, 700, 820);
    // Starting from the centre makes cairo_arc draw the wedge's first side, and closing the path
    // adds the other. Negative angles lie above the centre, so the fan opens upward and to the
    // right over 1.4 radians, about 80 degrees.
    cairo_arc(cr, 700, 820, 70, -1.9, -0.5);
    cairo_close_path(cr);
    FillOutlined(cr, {255, 240, 200});
    cairo_move_to(cr, 700, 820);
    cairo_arc(cr, 700, 820, 70, -1.5, -1.0);
    cairo_close_path(cr);
    FillOutlined(cr, {240, 80, 100}, kInk, 3);
    atlas::Feet(cr, 770, 920, -3.4, 3.4, 0, 0, 7);
    // look is negative here, which turns the friend's face left towards the larger Pomu.
    BigPomu(cr, {.cx = 770, .cy = 850, .scale = 7, .look = -1.4, .eyes = atlas::Eyes::Open, .leafTilt = -0.3});
    cairo_move_to(cr, 820, 870);
    cairo_line_to(cr, 840, 800);
    cairo_set_line_width(cr, 5);
    SetRgb(cr, {240, 220, 180});
    cairo_stroke(cr);
    // Painted after the stick, whose top at 800 falls inside the apple.
    atlas::Sphere(cr, 842, 790, 20, {{255, 200, 200}, {230, 30, 50}, {130, 0, 20}, {50, 6, 10}});
}

}  // namespace pictures
