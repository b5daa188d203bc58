// Pomu, the game's figure, and the small things drawn with it.
#pragma once

#include <cairo.h>

#include "canvas.h"

namespace atlas {

enum class Eyes { Open, Closed, Happy };

struct Pose {
    double cx, cy;      // body centre
    double scale = 1;   // 1: a body about 19 pixels wide
    double look = 0;    // eyes shifted sideways
    double squash = 0;  // > 0 flatter, < 0 taller
    Eyes eyes = Eyes::Open;
    bool mouthOpen = false;
    double leafTilt = 0;
    double line = 1;    // outline width against the atlas's
};

void Pomu(cairo_t* cr, const Pose& p);
void Leaf(cairo_t* cr, double x, double y, double s, double tilt, double line = 1);
// side -1 for the left wing, 1 for the right.
void Wing(cairo_t* cr, double x, double y, double side, double angle, double s, double line = 1);
// Two feet under a body centred at cx, standing on y.
void Feet(cairo_t* cr, double cx, double y, double left, double right, double liftL, double liftR, double s = 1);
// A four-pointed star with a dark rim.
void Sparkle(cairo_t* cr, double x, double y, double r, Rgb fill = palette::kStar, double line = 1);

}  // namespace atlas
