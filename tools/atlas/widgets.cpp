#include <cmath>
#include <algorithm>
// Balls, push buttons and the red highlight scribbles.
#include <vector>

#include "canvas.h"
#include "pieces.h"

namespace atlas {

namespace {

const SphereColours kYellow{{255, 252, 200}, {255, 206, 40}, {214, 120, 0}, {70, 36, 6}};
const SphereColours kBlack{{150, 152, 170}, {56, 58, 72}, {22, 22, 30}, {14, 14, 20}};
const SphereColours kSilver{{255, 255, 255}, {200, 206, 218}, {112, 120, 140}, {34, 36, 52}};
const SphereColours kRed{{255, 190, 180}, {236, 48, 58}, {140, 8, 26}, {52, 8, 12}};

void Ball(cairo_t* cr, double x, double y, const SphereColours& c) {
    InPiece(cr, {x, y, 32, 32}, [&] { Sphere(cr, x + 16, y + 16, 13.2, c); });
}

// A red push button with an arrow; `up` picks the arrow, `pressed` the look
// of the button held down.
void PushButton(cairo_t* cr, double x, double y, bool up, bool pressed) {
    InPiece(cr, {x, y, 32, 32}, [&] {
        const double push = pressed ? 1.5 : 0;
        // Base shadow and rim.
        RoundedRect(cr, x + 1.5, y + 2.5, 29, 28.5, 8);
        SetRgb(cr, {52, 8, 12});
        cairo_fill(cr);
        if (!pressed) {
            RoundedRect(cr, x + 2.5, y + 5, 27, 25, 7);
            SetRgb(cr, {120, 12, 26});
            cairo_fill(cr);
        }
        const double top = y + 3 + push, h = pressed ? 25 : 23.5;
        cairo_pattern_t* body = cairo_pattern_create_linear(0, top, 0, top + h);
        if (pressed) {
            AddStop(body, 0, {150, 16, 32});
            AddStop(body, 0.25, {196, 34, 48});
            AddStop(body, 1, {226, 70, 70});
        } else {
            AddStop(body, 0, {255, 130, 120});
            AddStop(body, 0.45, {236, 50, 58});
            AddStop(body, 1, {176, 18, 36});
        }
        RoundedRect(cr, x + 3, top, 26, h, 6.5);
        cairo_set_source(cr, body);
        cairo_fill(cr);
        cairo_pattern_destroy(body);
        if (!pressed) {
            RoundedRect(cr, x + 5, top + 1.5, 22, 9, 4.5);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
            cairo_fill(cr);
        }

        // The arrow.
        const double cx = x + 16, cy = top + h / 2 + (up ? 0 : 0.5);
        const double s = pressed ? 6.2 : 6.8, dir = up ? -1 : 1;
        cairo_move_to(cr, cx - s * 1.2, cy - dir * s * 0.55);
        cairo_line_to(cr, cx + s * 1.2, cy - dir * s * 0.55);
        cairo_line_to(cr, cx, cy + dir * s * 0.8);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 4.2);
        SetRgb(cr, {70, 8, 16});
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 1.6);
        SetRgb(cr, pressed ? Rgb{250, 220, 220} : Rgb{255, 255, 255});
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

// A red crayon scribble behind a hovered menu item: quick slanted strokes
// back and forth, circled once by a loop that does not quite close. The two
// frames differ only in the hand's wobble.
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

        std::vector<std::pair<double, double>> zig;
        double px = x + 10 + j.Range(-1, 1);
        bool high = false;
        const double phase = j.Range(0, 6.28);
        while (px < x + 118) {
            const double u = (px - x) / 128.0;
            // The envelope: fuller in the middle, a little uneven along the way.
            const double half = 8.5 * std::sin(M_PI * u) + 1.5 + 1.2 * std::sin(phase + u * 9);
            const double slant = high ? 3.5 : -3.5;
            zig.push_back({px + slant + j.Range(-0.8, 0.8), y + 16.5 + (high ? -half : half) + j.Range(-1.0, 1.0)});
            px += j.Range(4.5, 8.0);
            high = !high;
        }
        SmoothThrough(cr, zig);
        crayon(3.8, 2.2, {232, 36, 48});

        std::vector<std::pair<double, double>> loop;
        const double start = j.Range(2.4, 3.0), wob = j.Range(0, 6.28);
        for (int i = 0; i <= 28; ++i) {
            const double t = start + 2 * M_PI * 1.08 * (i / 28.0);
            const double k = 1 + 0.05 * std::sin(wob + t * 2) + (i / 28.0) * 0.05;
            loop.push_back({x + 64 + std::cos(t) * 58 * k, y + 16 + std::sin(t) * 12.5 * k - 1.5 * std::cos(t)});
        }
        SmoothThrough(cr, loop);
        crayon(3.6, 2.0, {250, 70, 76});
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
