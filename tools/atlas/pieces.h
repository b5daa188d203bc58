// The groups of atlas pieces; each draws its pieces at their fixed places on
// the 640 x 480 sheet (an ARGB32 cairo image surface, transparent outside the
// pieces).
#pragma once

#include <cairo.h>

namespace atlas {

void DrawWords(cairo_t* cr);
void DrawDigits(cairo_t* cr);
void DrawWidgets(cairo_t* cr, cairo_surface_t* sheet);
void DrawFrames(cairo_t* cr, cairo_surface_t* sheet);
void DrawListPanel(cairo_t* cr, cairo_surface_t* sheet);
void DrawFigures(cairo_t* cr);

}  // namespace atlas
