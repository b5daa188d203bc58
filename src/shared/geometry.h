// Points and rectangles of the 640 by 480 screen.
#pragma once

#include <cstdint>

namespace shared {

// Left, top, right, bottom. Drawing treats right and bottom as exclusive;
// hit tests (PointInRect) take all four edges as inside.
struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
    int32_t x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

inline int PointInRect(Point p, const Rect& r) {
    return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom ? 1 : 0;
}

}  // namespace shared
