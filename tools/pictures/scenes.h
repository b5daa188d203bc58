// The shipped pictures, each a function that paints the whole 1280 x 960
// canvas.
#pragma once

#include <cairo.h>

#include "brush.h"

namespace pictures {

struct Scene {
    const char* name;  // the file's name, without .jpg
    void (*draw)(cairo_t* cr);
};

void DrawPicnic(cairo_t* cr);
void DrawSeaside(cairo_t* cr);
void DrawFlowerField(cairo_t* cr);
void DrawStarryTown(cairo_t* cr);
void DrawSnowyVillage(cairo_t* cr);
void DrawLanternFestival(cairo_t* cr);
void DrawSweets(cairo_t* cr);
void DrawAquarium(cairo_t* cr);

inline constexpr Scene kScenes[] = {
    {"picnic", DrawPicnic},
    {"seaside", DrawSeaside},
    {"flower_field", DrawFlowerField},
    {"starry_town", DrawStarryTown},
    {"snowy_village", DrawSnowyVillage},
    {"lantern_festival", DrawLanternFestival},
    {"sweets", DrawSweets},
    {"aquarium", DrawAquarium},
};

}  // namespace pictures
