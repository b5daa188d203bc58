/*
 * Paints onto a cairo surface in two ways: as vector paths through a drawing context, or pixel by
 * pixel through a shader. The path helpers only append an outline and leave the fill or stroke,
 * and the source colour, to the caller. InPiece and CutFrom bound what the context draws, but
 * Shade writes straight into the image memory, so no clip or transform on a context affects it,
 * only its own area. Colours run from 0 to 255 until they reach cairo, which takes 0 to 1.
 */
#include "canvas.h"

#include <algorithm>

namespace atlas {

// Nothing is clamped here: a t outside 0 to 1 runs past the two colours and can leave the 0 to 255
// range.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb c, double k) {
    return {std::clamp(c.r * k, 0.0, 255.0), std::clamp(c.g * k, 0.0, 255.0), std::clamp(c.b * k, 0.0, 255.0)};
}

void SetRgb(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corner arcs overlap. A 112 x 11 box can
    // have at most 5.5, which gives it fully round ends.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // The path keeps its shape after the restore, while a later stroke gets an even pen width
    // because the scale is gone. Neither radius may be 0, since cairo rejects a matrix that cannot
    // be inverted and puts the context into an error state.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double r, double pinch) {
    // Both control points of each side sit k out from the centre along x and y: r 5 with pinch 0.2
    // puts them 1 away on each axis.
    const double k = r * pinch;
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + k, cy - k, cx + k, cy - k, cx + r, cy);
    cairo_curve_to(cr, cx + k, cy + k, cx + k, cy + k, cx, cy + r);
    cairo_curve_to(cr, cx - k, cy + k, cx - k, cy + k, cx - r, cy);
    cairo_curve_to(cr, cx - k, cy - k, cx - k, cy - k, cx, cy - r);
    cairo_close_path(cr);
}

void LeafPath(cairo_t* cr, double x, double y, double s, double tilt) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, tilt);
    cairo_scale(cr, s, s);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 0, -2, 0.5, -3, 1.5, -4);
    cairo_curve_to(cr, 3, -6.5, 6.5, -6.5, 7.5, -5.5);
    cairo_curve_to(cr, 6.5, -3, 4, -2, 1.2, -2.6);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void InPiece(cairo_t* cr, Box piece, const std::function<void()>& draw) {
    // A cairo clip can only shrink, so without this save and its restore the next piece would be
    // clipped away.
    cairo_save(cr);
    cairo_rectangle(cr, piece.x, piece.y, piece.w, piece.h);
    cairo_clip(cr);
    cairo_new_path(cr);
    draw();
    cairo_restore(cr);
}

void CutFrom(cairo_t* cr, Box piece, double vx, double vy, const std::function<void()>& draw) {
    InPiece(cr, piece, [&] {
        // The clip is already fixed in place, so this moves only the picture. For a piece at (32,
        // 128) cut from (128, 0), the shift is (-96, 128).
        cairo_translate(cr, piece.x - vx, piece.y - vy);
        draw();
    });
}

void Shade(cairo_surface_t* surface, Box area, const Shader& shader) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    // Partly covered edge pixels are included whole: x 2.5 with width 3 gives columns 2 to 5.
    // Clamping to the surface keeps the writes inside its memory.
    const int x0 = std::max(0, static_cast<int>(std::floor(area.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(area.y)));
    const int x1 = std::min(width, static_cast<int>(std::ceil(area.right())));
    const int y1 = std::min(height, static_cast<int>(std::ceil(area.bottom())));
    constexpr int kSub = 4;
    for (int y = y0; y < y1; ++y) {
        // Pixels are handled as 32-bit words with alpha in the top byte, so the surface must be
        // ARGB32.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = x0; x < x1; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const Sample s = shader(x + (sx + 0.5) / kSub, y + (sy + 0.5) / kSub);
                    const double sa = std::clamp(s.a, 0.0, 1.0);
                    // Weighting by alpha keeps the colour of empty samples out of the edge. With 8
                    // of 16 samples solid at red 200, r ends as 100 and a as 0.5, already
                    // premultiplied.
                    r += s.c.r * sa;
                    g += s.c.g * sa;
                    b += s.c.b * sa;
                    a += sa;
                }
            }
            constexpr double n = kSub * kSub;
            r /= n, g /= n, b /= n, a /= n;
            if (a <= 0) continue;
            // Premultiplied "over" the pixel already there.
            const uint32_t old = row[x];
            const double oa = ((old >> 24) & 0xFF) / 255.0;
            const double orr = (old >> 16) & 0xFF, og = (old >> 8) & 0xFF, ob = old & 0xFF;
            const double na = a + oa * (1 - a);
            const double nr = r + orr * (1 - a), ng = g + og * (1 - a), nb = b + ob * (1 - a);
            // The clamp stops a rounded value above 255 from spilling into the neighbouring
            // channel.
            auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
            row[x] = byte(na * 255) << 24 | byte(nr) << 16 | byte(ng) << 8 | byte(nb);
        }
    }
    cairo_surface_mark_dirty(surface);
}

void Sphere(cairo_t* cr, double cx, double cy, double r, const SphereColours& c) {
    cairo_new_path(cr);
    // Only the outer 1.1 of this disc stays visible as the rim, because the body is painted over
    // the rest.
    cairo_arc(cr, cx, cy, r + 1.1, 0, 2 * M_PI);
    SetRgb(cr, c.rim);
    cairo_fill(cr);

    cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r * 1.05);
    AddStop(body, 0.0, c.light);
    AddStop(body, 0.45, c.base);
    AddStop(body, 1.0, c.dark);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);

    // Light thrown back from below.
    cairo_pattern_t* bounce = cairo_pattern_create_radial(cx, cy + r * 0.9, 0, cx, cy + r * 0.9, r * 0.8);
    AddStop(bounce, 0.0, c.light, 0.45);
    AddStop(bounce, 1.0, c.light, 0.0);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, bounce);
    cairo_fill(cr);
    cairo_pattern_destroy(bounce);

    // Specular spot.
    Ellipse(cr, cx - r * 0.32, cy - r * 0.45, r * 0.42, r * 0.26);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
    Ellipse(cr, cx - r * 0.5, cy - r * 0.48, r * 0.12, r * 0.1);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
}

double Jitter::Next() {
    // The unsigned product wraps at 32 bits by design, so a seed always yields the same sequence,
    // and an extra call shifts every later value.
    state_ = state_ * 1664525u + 1013904223u;
    // Drops the low 8 bits, the least random in such a generator, and divides the other 24 by 2 to
    // the 24th, so the result never reaches 1.
    return (state_ >> 8) / 16777216.0;
}

}  // namespace atlas
