// Drawing helpers shared by the atlas generator's pieces.
#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include "common/palette.h"

namespace atlas {

struct Box {
    double x, y, w, h;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
};

using palette::Rgb;

Rgb Mix(Rgb a, Rgb b, double t);
Rgb Scale(Rgb c, double k);

void SetRgb(cairo_t* cr, Rgb c, double alpha = 1.0);
void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);

// A four-pointed star of radius r round (cx, cy), its sides drawn in towards
// the middle: `pinch` 0 makes them meet at the centre, larger values fatter.
void StarPath(cairo_t* cr, double cx, double cy, double r, double pinch);

// Pomu's leaf and stem, growing from (x, y) and leaning right, at scale s
// and turned by `tilt` radians.
void LeafPath(cairo_t* cr, double x, double y, double s, double tilt);

// Runs `draw` with the drawing clipped to one atlas piece, so nothing a piece
// paints can spill into a neighbour.
void InPiece(cairo_t* cr, Box piece, const std::function<void()>& draw);

// Runs `draw` translated so that the point (vx, vy) of a larger virtual
// picture lands on the piece's top-left corner: pieces cut from one picture
// (frame corners, edges and bar slices) then join without seams.
void CutFrom(cairo_t* cr, Box piece, double vx, double vy, const std::function<void()>& draw);

// Colour of one sample point: alpha 0 leaves the point empty.
struct Sample {
    Rgb c;
    double a;
};
using Shader = std::function<Sample(double x, double y)>;

// Paints a shader into the image surface over `area`, 4 x 4 samples per
// pixel, composited over what is there. Coordinates handed to the shader are
// those of the surface.
void Shade(cairo_surface_t* surface, Box area, const Shader& shader);

// Glossy sphere with a dark rim, for balls, knobs and gems.
struct SphereColours {
    Rgb light, base, dark, rim;
};
void Sphere(cairo_t* cr, double cx, double cy, double r, const SphereColours& colours);

// Small deterministic random numbers for the hand-drawn pieces.
class Jitter {
public:
    explicit Jitter(uint32_t seed) : state_(seed) {}
    double Next();  // 0 .. 1
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    uint32_t state_;
};

}  // namespace atlas
