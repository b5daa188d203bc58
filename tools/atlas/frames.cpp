// Frames cut into pieces: the thin border round the board, the three
// decorations laid over the puzzle picture, and the screen frame of the list
// scenes. Each is drawn whole on a virtual picture and cut, so the corners,
// end pieces and the slices the game stretches all join.
#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "pieces.h"

namespace atlas {

namespace {

// Distance from a point to a rectangle (0 inside) and the outward direction.
struct Away {
    double d, nx, ny;
};
Away AwayFrom(double x, double y, double l, double t, double r, double b) {
    const double dx = x < l ? x - l : x > r ? x - r : 0;
    const double dy = y < t ? y - t : y > b ? y - b : 0;
    const double d = std::hypot(dx, dy);
    if (d == 0) return {0, 0, 0};
    return {d, dx / d, dy / d};
}

// Distance outside a rounded rectangle (negative inside).
double OutsideRounded(double x, double y, double l, double t, double r, double b, double radius) {
    const double cx = std::clamp(x, l + radius, r - radius), cy = std::clamp(y, t + radius, b - radius);
    const double qx = std::abs(x - cx), qy = std::abs(y - cy);
    const bool inCore = x >= l + radius && x <= r - radius && y >= t + radius && y <= b - radius;
    if (inCore) return -std::min({x - l, r - x, y - t, b - y});
    const bool inBandX = x >= l + radius && x <= r - radius;
    const bool inBandY = y >= t + radius && y <= b - radius;
    if (inBandX) return std::max(t - y, y - b);
    if (inBandY) return std::max(l - x, x - r);
    return std::hypot(qx, qy) - radius;
}

// ---------------------------------------------------------------------------
// Thin border round the board: a raised pearl bezel, rounded across.

Sample BezelAt(double d, double nx, double ny) {
    constexpr double kWidth = 10.5;
    if (d <= 0 || d > kWidth) return {{0, 0, 0}, 0};
    if (d < 1.2) return {palette::kInk, 1};
    if (d > kWidth - 1.4) return {palette::kInk, 1};
    // Lit from the top left: faces that look up or left are brighter.
    const double lit = std::clamp(0.5 - 0.45 * (nx * 0.55 + ny * 0.85), 0.0, 1.0);
    const double t = (d - 1.2) / (kWidth - 2.6);                 // across the band
    const double roll = std::sin(std::clamp(t, 0.0, 1.0) * M_PI);  // rounded profile
    Rgb c = Mix(palette::kPearlDark, palette::kPearl, roll);
    c = Mix(c, palette::kPearlLight, std::clamp(roll * lit * 1.2 - 0.05, 0.0, 1.0));
    if (t < 0.15) c = Mix(c, palette::kPearlDark, 0.5);  // shadow at the board's edge
    return {c, 1};
}

void DrawBoardBorder(cairo_surface_t* sheet) {
    // The virtual board is the 16 x 16 middle of the 48 x 48 piece block.
    Shade(sheet, {0, 32, 48, 48}, [](double x, double y) {
        const Away a = AwayFrom(x, y - 32, 16, 16, 32, 32);
        return BezelAt(a.d, a.nx, a.ny);
    });
}

// ---------------------------------------------------------------------------
// Decorations over the picture. Virtual frame: (0, 0) is 16 pixels inside the
// board's corner, the band is 16 wide along each side of a W x H rectangle.

constexpr double kW = 160, kH = 160;

struct Piece {
    double ax, ay, w, h;  // atlas place relative to the style's column
    double vx, vy;        // where it is taken from in the virtual frame
};

const Piece kStylePieces[] = {
    {0, 0, 32, 32, 0, 0},                     // top-left corner
    {32, 0, 15, 16, 32, 0},                   // top bar, left end
    {47, 0, 2, 16, kW / 2 - 1, 0},            // top bar, slice
    {49, 0, 15, 16, kW - 47, 0},              // top bar, right end
    {32, 16, 15, 16, 32, kH - 16},            // bottom bar, left end
    {47, 16, 2, 16, kW / 2 - 1, kH - 16},     // bottom bar, slice
    {49, 16, 15, 16, kW - 47, kH - 16},       // bottom bar, right end
    {0, 32, 16, 15, 0, 32},                   // left bar, top end
    {0, 47, 16, 2, 0, kH / 2 - 1},            // left bar, slice
    {0, 49, 16, 15, 0, kH - 47},              // left bar, bottom end
    {16, 32, 16, 15, kW - 16, 32},            // right bar, top end
    {16, 47, 16, 2, kW - 16, kH / 2 - 1},     // right bar, slice
    {16, 49, 16, 15, kW - 16, kH - 47},       // right bar, bottom end
    {32, 32, 32, 32, kW - 32, 0},             // top-right corner
    {0, 64, 32, 32, 0, kH - 32},              // bottom-left corner
    {32, 64, 32, 32, kW - 32, kH - 32},       // bottom-right corner
};

// Distance from the band's centre line (8 pixels in from the virtual edge)
// on the straight parts, with the axis it runs along.
struct Track {
    double d;          // distance from the centre line
    double side;       // signed: negative towards the top or the left
    bool horizontal;
};
Track TrackAt(double x, double y) {
    const double st = y - 8, sb = y - (kH - 8), sl = x - 8, sr = x - (kW - 8);
    const double sh = std::abs(st) < std::abs(sb) ? st : sb;
    const double sv = std::abs(sl) < std::abs(sr) ? sl : sr;
    const bool inH = x >= 8 && x <= kW - 8, inV = y >= 8 && y <= kH - 8;
    if (inH && (!inV || std::abs(sh) <= std::abs(sv))) return {std::abs(sh), sh, true};
    if (inV) return {std::abs(sv), sv, false};
    return {1e9, 0, true};
}

// Style 0: a thin silver line with a twinkle at each corner and a bead at
// each bar end.
void SilverLine(cairo_t* cr) {
    // The line itself.
    cairo_rectangle(cr, 8, 8, kW - 16, kH - 16);
    cairo_set_line_width(cr, 4.8);
    SetRgb(cr, palette::kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 2.2);
    SetRgb(cr, palette::kPearlLight);
    cairo_stroke(cr);
    for (auto [cx, cy] : {std::pair{8.0, 8.0}, std::pair{kW - 8, 8.0}, std::pair{8.0, kH - 8}, std::pair{kW - 8, kH - 8}}) {
        StarPath(cr, cx, cy, 7.8, 0.22);
        cairo_set_line_width(cr, 2.6);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetRgb(cr, palette::kInk);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        StarPath(cr, cx, cy, 6.4, 0.22);
        cairo_pattern_t* g = cairo_pattern_create_linear(cx - 4, cy - 5, cx + 4, cy + 5);
        AddStop(g, 0, palette::kPearlLight);
        AddStop(g, 0.5, palette::kPearl);
        AddStop(g, 1, palette::kPearlDark);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // Beads where the straight bars begin.
    for (auto [cx, cy] : {std::pair{40.0, 8.0}, std::pair{kW - 40, 8.0}, std::pair{40.0, kH - 8}, std::pair{kW - 40, kH - 8},
                          std::pair{8.0, 40.0}, std::pair{8.0, kH - 40}, std::pair{kW - 8, 40.0}, std::pair{kW - 8, kH - 40}}) {
        Sphere(cr, cx, cy, 2.6, {palette::kPearlLight, palette::kPearl, palette::kPearlDark, palette::kInk});
    }
}

// Style 1: gold tubes joined by red jewels at the corners.
void GoldTubes(cairo_surface_t* sheet, double ox, double oy) {
    Shade(sheet, {ox, oy, kW, kH}, [ox, oy](double x, double y) -> Sample {
        const Track t = TrackAt(x - ox, y - oy);
        constexpr double kR = 5.2;
        if (t.d > kR + 1.1) return {{0, 0, 0}, 0};
        if (t.d > kR) return {palette::kInk, 1};
        // Across the tube, lit from above or from the left.
        const double u = std::clamp(t.side / kR, -1.0, 1.0);
        const double shade = 0.5 - 0.5 * u;                  // 1 at the lit edge
        const double rim = std::pow(std::abs(u), 3);
        Rgb c = Mix(palette::kOrange, palette::kYellow, shade);
        c = Mix(c, palette::kCream, std::max(0.0, 1 - std::abs(u + 0.45) * 3.2));
        c = Mix(c, palette::kDeepOrange, rim * 0.7);
        return {c, 1};
    });
}

void GoldTubeJewels(cairo_t* cr) {
    // Collars where the bars meet their end pieces.
    auto collar = [&](double cx, double cy, bool horizontal) {
        const double w = horizontal ? 3.2 : 7.4, h = horizontal ? 7.4 : 3.2;
        RoundedRect(cr, cx - w - 1.1, cy - h - 1.1, 2 * w + 2.2, 2 * h + 2.2, 2.6);
        SetRgb(cr, palette::kInk);
        cairo_fill(cr);
        cairo_pattern_t* g = horizontal ? cairo_pattern_create_linear(0, cy - h, 0, cy + h)
                                        : cairo_pattern_create_linear(cx - w, 0, cx + w, 0);
        AddStop(g, 0, palette::kCream);
        AddStop(g, 0.45, palette::kYellow);
        AddStop(g, 1, palette::kDeepOrange);
        RoundedRect(cr, cx - w, cy - h, 2 * w, 2 * h, 2);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    };
    for (double c : {38.0, kW - 38}) {
        collar(c, 8, true);
        collar(c, kH - 8, true);
    }
    for (double c : {38.0, kH - 38}) {
        collar(8, c, false);
        collar(kW - 8, c, false);
    }
    const SphereColours ruby{{255, 200, 206}, palette::kRed, {140, 16, 40}, palette::kInk};
    for (auto [cx, cy] : {std::pair{9.0, 9.0}, std::pair{kW - 9, 9.0}, std::pair{9.0, kH - 9}, std::pair{kW - 9, kH - 9}}) {
        // A gold setting under the jewel.
        cairo_arc(cr, cx, cy, 9.7, 0, 2 * M_PI);
        SetRgb(cr, palette::kInk);
        cairo_fill(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(cx - 8, cy - 8, cx + 8, cy + 8);
        AddStop(g, 0, palette::kCream);
        AddStop(g, 0.5, palette::kYellow);
        AddStop(g, 1, palette::kOrange);
        cairo_arc(cr, cx, cy, 8.6, 0, 2 * M_PI);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        Sphere(cr, cx, cy, 5.4, ruby);
    }
}

// Style 2: one green jelly capsule along each side, green balls at the corners.
void GreenCapsules(cairo_t* cr) {
    auto capsule = [&](double x, double y, double w, double h) {
        const double r = std::min(w, h) / 2;
        RoundedRect(cr, x - 1.2, y - 1.2, w + 2.4, h + 2.4, r + 1.2);
        SetRgb(cr, palette::kInk);
        cairo_fill(cr);
        const bool horizontal = w > h;
        cairo_pattern_t* g = horizontal ? cairo_pattern_create_linear(0, y, 0, y + h)
                                        : cairo_pattern_create_linear(x, 0, x + w, 0);
        AddStop(g, 0, palette::kLeafLight);
        AddStop(g, 0.35, palette::kGreen);
        AddStop(g, 0.8, palette::kLeaf);
        AddStop(g, 1, Mix(palette::kLeaf, palette::kLeafLight, 0.4));
        RoundedRect(cr, x, y, w, h, r);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // Shine along the lit side.
        if (horizontal) RoundedRect(cr, x + r * 0.8, y + 1.6, w - r * 1.6, h * 0.28, h * 0.14);
        else RoundedRect(cr, x + 1.6, y + r * 0.8, w * 0.28, h - r * 1.6, w * 0.14);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
        cairo_fill(cr);
    };
    const double t = 11;  // capsule thickness
    capsule(24, 8 - t / 2, kW - 48, t);
    capsule(24, kH - 8 - t / 2, kW - 48, t);
    capsule(8 - t / 2, 24, t, kH - 48);
    capsule(kW - 8 - t / 2, 24, t, kH - 48);
    const SphereColours green{{226, 255, 200}, palette::kGreen, {30, 120, 40}, palette::kInk};
    for (auto [cx, cy] : {std::pair{9.0, 9.0}, std::pair{kW - 9, 9.0}, std::pair{9.0, kH - 9}, std::pair{kW - 9, kH - 9}})
        Sphere(cr, cx, cy, 7.6, green);
}

void DrawFrameStyles(cairo_t* cr) {
    // The gold tubes are shaded per pixel, so they are painted once on a
    // scratch sheet and the pieces are cut from it like the other styles.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kW), int(kH));
    cairo_t* sc = cairo_create(scratch);
    GoldTubes(scratch, 0, 0);
    GoldTubeJewels(sc);
    cairo_destroy(sc);

    for (int style = 0; style < 3; ++style) {
        const double x0 = 64.0 * style;
        for (const Piece& p : kStylePieces) {
            CutFrom(cr, {x0 + p.ax, 96 + p.ay, p.w, p.h}, p.vx, p.vy, [&] {
                if (style == 0) SilverLine(cr);
                if (style == 1) {
                    cairo_set_source_surface(cr, scratch, 0, 0);
                    cairo_paint(cr);
                }
                if (style == 2) GreenCapsules(cr);
            });
        }
    }
    cairo_surface_destroy(scratch);
}

// ---------------------------------------------------------------------------
// Screen frame of the list scenes: a 4-pixel candy line round the screen
// with rounded inner corners filled with soft pink, a cream line following
// the curve. In the atlas the four corners meet at the middle of their
// 128 x 128 block, making a star.

Rgb ScreenEdge(double e) {
    // From the picture outwards: orange, cream, orange, the outline.
    if (e < 1.5) return palette::kOrange;
    if (e < 2.5) return palette::kCream;
    if (e < 3.5) return palette::kOrange;
    return palette::kInk;
}

Sample ScreenFrameAt(double x, double y) {
    const double e = OutsideRounded(x, y, 4, 4, 636, 475, 56);
    if (e <= 0) return {{0, 0, 0}, 0};
    if (e < 4.5) return {ScreenEdge(e), 1};
    // Corner fill: Pomu's pink, lighter towards the arc, with a cream line.
    const double k = std::clamp((e - 4.5) / 20, 0.0, 1.0);
    Rgb c = Mix(palette::kPomu, palette::kPomuDeep, k);
    if (e > 8.5 && e < 10.5) c = palette::kCream;
    if ((e >= 10.5 && e < 11.5) || (e > 7.5 && e <= 8.5)) c = palette::kInk;
    return {c, 1};
}

void DrawScreenFrame(cairo_t* cr, cairo_surface_t* sheet) {
    struct Cut {
        double ax, ay, w, h, vx, vy;
    };
    const Cut cuts[] = {
        {64, 416, 64, 64, 0, 0},      // top-left corner
        {0, 416, 64, 64, 576, 0},     // top-right corner
        {64, 352, 64, 64, 0, 416},    // bottom-left corner
        {0, 352, 64, 64, 576, 416},   // bottom-right corner
        {128, 438, 31, 4, 64, 0},     // top edge slice
        {128, 443, 31, 5, 64, 475},   // bottom edge slice
        {128, 448, 4, 32, 0, 64},     // left edge slice
    };
    for (const Cut& c : cuts) {
        Shade(sheet, {c.ax, c.ay, c.w, c.h},
              [&c](double x, double y) { return ScreenFrameAt(x - c.ax + c.vx, y - c.ay + c.vy); });
    }
    // The right edge is squeezed from 7 columns into 4 by a nearest-pixel
    // stretch that keeps columns 0, 1, 3 and 5: those give it inner dark,
    // gold, gold and outer dark. Columns 0 to 3 double as the left edge.
    Shade(sheet, {132, 448, 3, 32}, [](double x, double) -> Sample {
        if (x < 133) return {palette::kOrange, 1};
        return {palette::kInk, 1};
    });

    // A star in each corner.
    const double stars[][2] = {{64 + 15, 416 + 15}, {64 - 15, 416 + 15}, {64 + 15, 416 - 15}, {64 - 15, 416 - 15}};
    for (const auto& g : stars) {
        InPiece(cr, {g[0] < 64 ? 0.0 : 64.0, g[1] < 416 ? 352.0 : 416.0, 64, 64}, [&] {
            StarPath(cr, g[0], g[1], 6.5, 0.2);
            cairo_set_line_width(cr, 2.2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            SetRgb(cr, palette::kInk);
            cairo_stroke_preserve(cr);
            SetRgb(cr, palette::kStar);
            cairo_fill(cr);
        });
    }
}

}  // namespace

void DrawFrames(cairo_t* cr, cairo_surface_t* sheet) {
    DrawBoardBorder(sheet);
    DrawFrameStyles(cr);
    DrawScreenFrame(cr, sheet);
}

}  // namespace atlas
