// Balls, push buttons and the red highlight scribbles.
#include <algorithm>
#include <cmath>
#include <vector>

#include "canvas.h"
#include "pieces.h"

namespace atlas {

namespace {

// The balls share the words' outline; the dark ball is the lit one with its
// light out, a soft plum rather than a hole.
const SphereColours kYellow{palette::kCream, palette::kYellow, palette::kDeepOrange, palette::kInk};
const SphereColours kBlack{{120, 104, 128}, {64, 50, 72}, {34, 24, 40}, palette::kInk};
const SphereColours kSilver{palette::kPearlLight, palette::kPearl, palette::kPearlDark, palette::kInk};
const SphereColours kRed{{255, 196, 190}, palette::kRed, {150, 20, 40}, palette::kInk};

// Red of the push buttons, top to foot.
const Rgb kButtonLight{255, 150, 146}, kButtonDark{176, 26, 44};

void Ball(cairo_t* cr, double x, double y, const SphereColours& c) {
    InPiece(cr, {x, y, 32, 32}, [&] { Sphere(cr, x + 16, y + 16, 13.2, c); });
}

// A red push button with an arrow; `up` picks the arrow, `pressed` the look
// of the button held down: sunk to its base, darker and without its shine.
void PushButton(cairo_t* cr, double x, double y, bool up, bool pressed) {
    InPiece(cr, {x, y, 32, 32}, [&] {
        // The base the button stands on: the outline and a deep red foot.
        RoundedRect(cr, x + 1.5, y + 2, 29, 29, 10);
        SetRgb(cr, palette::kInk);
        cairo_fill(cr);
        RoundedRect(cr, x + 3, y + 6, 26, 23.5, 8.5);
        SetRgb(cr, Scale(kButtonDark, 0.7));
        cairo_fill(cr);
        const double top = pressed ? y + 6 : y + 3.5, h = pressed ? 23.5 : 23;
        cairo_pattern_t* body = cairo_pattern_create_linear(0, top, 0, top + h);
        if (pressed) {
            AddStop(body, 0, Scale(kButtonDark, 0.85));
            AddStop(body, 1, Mix(kButtonDark, palette::kRed, 0.6));
        } else {
            AddStop(body, 0, kButtonLight);
            AddStop(body, 0.5, palette::kRed);
            AddStop(body, 1, kButtonDark);
        }
        RoundedRect(cr, x + 3, top, 26, h, 8.5);
        cairo_set_source(cr, body);
        cairo_fill(cr);
        cairo_pattern_destroy(body);
        if (!pressed) {
            RoundedRect(cr, x + 6, top + 1.6, 20, 7.5, 3.75);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
            cairo_fill(cr);
        }

        // The arrow: a round-cornered triangle, outlined like the words.
        const double cx = x + 16, cy = top + h / 2 + (up ? 0 : 0.5);
        const double s = 6.4, dir = up ? -1 : 1;
        cairo_move_to(cr, cx - s * 1.15, cy - dir * s * 0.5);
        cairo_line_to(cr, cx + s * 1.15, cy - dir * s * 0.5);
        cairo_line_to(cr, cx, cy + dir * s * 0.75);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 4.6);
        SetRgb(cr, palette::kInk);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 1.8);
        SetRgb(cr, pressed ? Rgb{236, 200, 204} : palette::kWhite);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    });
}

// Catmull-Rom curve through the points, as cubic Béziers.
void SmoothThrough(cairo_t* cr, const std::vector<std::pair<double, double>>& p) {
    cairo_move_to(cr, p[0].first, p[0].second);
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const auto& p0 = p[i ? i - 1 : 0];
        const auto& p1 = p[i];
        const auto& p2 = p[i + 1];
        const auto& p3 = p[i + 2 < p.size() ? i + 2 : i + 1];
        cairo_curve_to(cr, p1.first + (p2.first - p0.first) / 6, p1.second + (p2.second - p0.second) / 6,
                       p2.first - (p3.first - p1.first) / 6, p2.second - (p3.second - p1.second) / 6, p2.first,
                       p2.second);
    }
}

// A red crayon scribble behind a hovered menu item, as a hand makes it:
// a run of cursive loops that drift, grow and shrink as the hand speeds up
// and slows down, now and then doubling back over itself, and a loose oval
// round it all that overshoots where it started. The hand's speed, the loop
// size and the tilt each wander on their own, so no two loops are alike;
// the two frames are two tries of the same gesture.
void Scribble(cairo_t* cr, double x, double y, uint32_t seed) {
    InPiece(cr, {x, y, 128, 32}, [&] {
        Jitter j(seed);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        auto crayon = [&](double dark, double red, Rgb colour) {
            cairo_set_line_width(cr, dark);
            SetRgb(cr, {110, 8, 20});
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, red);
            SetRgb(cr, colour);
            cairo_stroke(cr);
        };
        // A slowly wandering value: each step moves a little toward a new
        // random aim, which itself changes now and then.
        struct Wander {
            double value, aim, lo, hi;
            void step(Jitter& j, double pull) {
                if (j.Next() < 0.18) aim = j.Range(lo, hi);
                value += (aim - value) * pull;
            }
        };
        Wander speed{1.0, 1.0, 0.35, 1.7}, size{7.5, 7.5, 3.5, 10.5}, tilt{0.0, 0.0, -0.5, 0.5},
            centre{16.0, 16.0, 13.5, 18.5};

        std::vector<std::pair<double, double>> hand;
        double px = x + 9 + j.Range(-1.5, 1.5), angle = j.Range(0, 6.28);
        while (px < x + 118) {
            speed.step(j, 0.35);
            size.step(j, 0.3);
            tilt.step(j, 0.25);
            centre.step(j, 0.2);
            const double u = (px - x) / 128.0;
            const double r = size.value * (0.55 + 0.45 * std::sin(M_PI * u));
            const double lx = std::cos(angle) * r * 0.95, ly = std::sin(angle) * r;
            hand.push_back({px + lx + tilt.value * ly, y + centre.value + ly});
            angle += j.Range(0.75, 1.15);
            // Mostly forward; a slow hand now and then slips back a little.
            px += speed.value * j.Range(0.6, 1.9) - (speed.value < 0.5 ? 0.6 : 0.0);
        }
        SmoothThrough(cr, hand);
        crayon(3.6, 2.0, {232, 36, 48});

        std::vector<std::pair<double, double>> loop;
        const double start = j.Range(2.3, 3.1), turn = j.Range(1.06, 1.16);
        Wander bulge{1.0, 1.0, 0.9, 1.08};
        const int steps = 26;
        for (int i = 0; i <= steps; ++i) {
            bulge.step(j, 0.5);
            const double t = start + 2 * M_PI * turn * (i / double(steps));
            const double k = bulge.value + (i / double(steps)) * 0.07;
            loop.push_back({x + 64 + std::cos(t) * 57 * k + j.Range(-0.8, 0.8),
                            y + 16 + std::sin(t) * 12.0 * k - 1.8 * std::cos(t) + j.Range(-0.5, 0.5)});
        }
        SmoothThrough(cr, loop);
        crayon(3.4, 1.9, {250, 70, 76});
    });
}

}  // namespace

void DrawWidgets(cairo_t* cr, cairo_surface_t*) {
    Ball(cr, 64, 32, kYellow);
    Ball(cr, 96, 32, kBlack);
    Ball(cr, 128, 32, kSilver);
    Ball(cr, 64, 64, kRed);
    PushButton(cr, 160, 32, false, false);
    PushButton(cr, 192, 32, true, false);
    PushButton(cr, 160, 64, false, true);
    PushButton(cr, 192, 64, true, true);
    Scribble(cr, 512, 96, 7);
    Scribble(cr, 512, 128, 1234);
}

}  // namespace atlas
