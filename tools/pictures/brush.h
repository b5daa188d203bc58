// The shapes the shipped pictures are painted with, in the atlas's manner:
// soft gradients inside a dark outline. Sizes are those of the 1280 x 960
// canvas.
#pragma once

#include <cairo.h>

#include <initializer_list>
#include <utility>

#include "canvas.h"
#include "pomu.h"

namespace pictures {

using atlas::Box;
using atlas::Jitter;
using palette::Rgb;

inline constexpr int kWidth = 1280;
inline constexpr int kHeight = 960;
inline constexpr double kLine = 5;  // the outline of a shape
inline constexpr Rgb kInk = palette::kInk;

// Fills the current path with c and outlines it.
void FillOutlined(cairo_t* cr, Rgb c, Rgb ink = kInk, double line = kLine);
// The same with a pattern (destroyed here).
void FillOutlined(cairo_t* cr, cairo_pattern_t* pattern, Rgb ink = kInk, double line = kLine);

// A top-to-bottom gradient over a box through the given stops.
cairo_pattern_t* Vertical(double top, double bottom, std::initializer_list<std::pair<double, Rgb>> stops);
void PaintVertical(cairo_t* cr, Box box, std::initializer_list<std::pair<double, Rgb>> stops);

// A puffy cloud about w wide with its flat base at y.
void Cloud(cairo_t* cr, double x, double y, double w, Rgb light = {255, 255, 255}, Rgb shade = {200, 222, 250});
// A hill from the left edge to the right, its crest at y waving by amplitude.
void Hill(cairo_t* cr, double y, double amplitude, double waves, double phase, Rgb top, Rgb bottom);
// Short blades of grass scattered over the band [top, bottom).
void Grass(cairo_t* cr, double top, double bottom, int count, Jitter& jitter, Rgb light, Rgb dark);
// A flower of five round petals with a dot in the middle.
void Flower(cairo_t* cr, double x, double y, double r, Rgb petal, Rgb middle = {255, 214, 60});
// A five-pointed star with a dark rim.
void Star(cairo_t* cr, double x, double y, double r, Rgb fill, double turn = 0);
// A small house: walls, a roof, a door and windows (lit or dark).
void House(cairo_t* cr, double x, double base, double w, double h, Rgb wall, Rgb roof, bool lit);
// A heart, point down, for the little extras.
void Heart(cairo_t* cr, double x, double y, double r, Rgb fill);
// Dots on a diagonal lattice over a box.
void Dots(cairo_t* cr, Box box, double spacing, double r, Rgb colour, double alpha = 1);
// A wavy band of colour across the picture, for water and far fields.
void Band(cairo_t* cr, double y, double height, double amplitude, double waves, double phase, Rgb c, double alpha = 1);
// Pomu at the size of a body about 19 * scale pixels wide, outlined to suit.
void BigPomu(cairo_t* cr, atlas::Pose pose);

}  // namespace pictures
