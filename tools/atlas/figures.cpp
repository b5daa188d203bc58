// The game's little figure, Pomu: a pink pompom with a leaf on top. It is
// the pointer (fluttering on small wings), the walking figure of the title
// banner and the score ratings, and the pattern of the options background.
#include <cmath>

#include "canvas.h"
#include "pieces.h"
#include "pomu.h"

namespace atlas {

namespace {

using namespace palette;

// The pointer: Pomu hovering on its wings, centred on the cell (the pointer
// is the middle of the cell). Frames: wings down, level, up, then a blink and
// a cheer.
void PointerFrames(cairo_t* cr) {
    struct Frame {
        double wing, bob;
        Eyes eyes;
        bool mouth;
    };
    const Frame frames[5] = {
        {0.55, 0.8, Eyes::Open, false},
        {0.05, 0.0, Eyes::Open, false},
        {-0.5, -0.8, Eyes::Open, false},
        {0.05, 0.0, Eyes::Closed, false},
        {-0.5, -0.8, Eyes::Happy, true},
    };
    for (int i = 0; i < 5; ++i) {
        const double x = 224 + 32 * i, y = 32;
        const Frame& f = frames[i];
        InPiece(cr, {x, y, 32, 32}, [&] {
            const double cx = x + 16, cy = y + 16.5 + f.bob;
            Wing(cr, cx - 6.5, cy - 1.5, -1, f.wing, 0.72);
            Wing(cr, cx + 6.5, cy - 1.5, 1, f.wing, 0.72);
            Pomu(cr, {.cx = cx, .cy = cy, .scale = 0.92, .eyes = f.eyes, .mouthOpen = f.mouth,
                      .leafTilt = f.wing * 0.25});
            Feet(cr, cx, cy + 8.2, -3.8, 3.8, 0, 0, 0.85);
            if (i == 4) Sparkle(cr, x + 26, y + 8, 3.2);
        });
    }
}

// Walking, seen a little from the side: one step, standing, the other step.
void WalkingPoses(cairo_t* cr) {
    struct Step {
        double backFoot, frontFoot, liftBack, liftFront, bob;
    };
    const Step steps[3] = {
        {-5.0, 6.0, 0, 2.2, -1.0},  // front foot forward and up
        {-3.5, 3.5, 0, 0, 0.6},     // both feet down
        {-6.5, 4.0, 2.2, 0, -1.0},  // back foot up
    };
    for (int i = 0; i < 3; ++i) {
        const double x = 608, y = 160 + 32 * i;
        const Step& st = steps[i];
        InPiece(cr, {x, y, 32, 32}, [&] {
            const double cx = x + 15.5, cy = y + 15.5 + st.bob;
            Feet(cr, cx, y + 26.8, st.backFoot, st.frontFoot, st.liftBack, st.liftFront);
            cairo_save(cr);
            // Lean into the step.
            cairo_translate(cr, cx, cy + 8);
            cairo_rotate(cr, st.bob < 0 ? 0.09 * (i == 0 ? 1 : -1) : 0);
            cairo_translate(cr, -cx, -(cy + 8));
            Pomu(cr, {.cx = cx, .cy = cy, .look = 1.6, .squash = st.bob > 0 ? 0.5 : -0.2,
                      .leafTilt = st.bob > 0 ? 0.1 : -0.15});
            cairo_restore(cr);
        });
    }
}

// Options background tile, laid 20 by 15 over the whole options screen
// without the colour key, so it is the whole look of that screen: on a black
// night, Pomu asleep in the middle of each tile, and the four corners and
// edge middles of the tile each holding a part of a star or a dot, which
// meet across the tiles into whole stars on a diagonal lattice. Everything
// is kept dim, Pomu only lit by the night and the stars small, so that the
// option words, their marks, a balloon and the white frame-rate text read
// over any part of it.
void OptionTile(cairo_t* cr) {
    const double x = 608, y = 448;
    InPiece(cr, {x, y, 32, 32}, [&] {
        cairo_rectangle(cr, x, y, 32, 32);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_fill(cr);
        // Pomu at a fifth of its daylight colours: the same figure, in the dark.
        cairo_push_group(cr);
        Pomu(cr, {.cx = x + 16, .cy = y + 17.0, .scale = 0.84, .squash = 0.35, .eyes = Eyes::Closed,
                  .leafTilt = -0.2});
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.18);
        auto star = [&](double sx, double sy, double r, Rgb c) {
            StarPath(cr, sx, sy, r, 0.12);
            SetRgb(cr, c);
            cairo_fill(cr);
        };
        for (auto [dx, dy] : {std::pair{0.0, 0.0}, std::pair{32.0, 0.0}, std::pair{0.0, 32.0}, std::pair{32.0, 32.0}}) {
            star(x + dx, y + dy, 5.4, Scale(kStar, 0.42));
            star(x + dx, y + dy, 3.4, Mix(kStar, kWhite, 0.3));
        }
        for (auto [dx, dy] : {std::pair{16.0, 0.0}, std::pair{16.0, 32.0}, std::pair{0.0, 16.0}, std::pair{32.0, 16.0}}) {
            cairo_arc(cr, x + dx, y + dy, 1.2, 0, 2 * M_PI);
            SetRgb(cr, Scale(kSkyBlue, 0.45));
            cairo_fill(cr);
        }
        for (auto [dx, dy] : {std::pair{6.0, 25.0}, std::pair{26.0, 7.0}}) {
            cairo_arc(cr, x + dx, y + dy, 0.7, 0, 2 * M_PI);
            SetRgb(cr, Scale(kWing, 0.4));
            cairo_fill(cr);
        }
    });
}

}  // namespace

void DrawFigures(cairo_t* cr) {
    PointerFrames(cr);
    WalkingPoses(cr);
    OptionTile(cr);
}

}  // namespace atlas
