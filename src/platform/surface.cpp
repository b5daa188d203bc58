/*
 * Keeps a picture in plain memory and fills, copies and stretches rectangles of it. Fills and
 * copies first refuse a lost surface, then a rectangle not wholly inside, and copies also refuse a
 * source of another format, so the pixel loops run without bounds checks or conversion. Blt sends
 * copies of equal size to BltFast and the rest to StretchRows. Pixels are 2 or 4 bytes wide and
 * are moved with memcpy, which asks for no alignment.
 */
#include "platform/surface.h"

#include <cstring>
#include <vector>

namespace platform {

PixelMasks MasksOf(PixelFormat format) {
    switch (format) {
    case PixelFormat::Rgb565: return {16, 0xF800, 0x07E0, 0x001F};
    case PixelFormat::Rgb555: return {16, 0x7C00, 0x03E0, 0x001F};
    case PixelFormat::Xrgb8888: return {32, 0xFF0000, 0x00FF00, 0x0000FF};
    }
    return {};
}

Surface::Surface(int32_t width, int32_t height, PixelFormat format)
    : width_(width), height_(height), format_(format) {
    const int32_t bpp = static_cast<int32_t>(MasksOf(format).bitCount / 8);
    // Rows are padded to a multiple of four bytes: three 16-bit pixels take 6 bytes, and (6 + 3) &
    // ~3 makes the pitch 8.
    pitch_ = (width * bpp + 3) & ~3;
    pixels_.assign(static_cast<size_t>(pitch_) * height, 0);
}

// Right and bottom are exclusive. An empty rectangle within the bounds passes; an inverted one
// does not.
bool Surface::Inside(const Rect& r) const {
    return r.left >= 0 && r.top >= 0 && r.right <= width_ && r.bottom <= height_ &&
           r.left <= r.right && r.top <= r.bottom;
}

// The caller must keep x and y inside the surface. A 16-bit pixel comes back in the low half with
// the upper bits zero.
uint32_t Surface::PixelAt(int32_t x, int32_t y) const {
    const uint8_t* p = Row(y) + static_cast<size_t>(x) * BytesPerPixel();
    if (BytesPerPixel() == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void Surface::SetPixel(int32_t x, int32_t y, uint32_t value) {
    uint8_t* p = Row(y) + static_cast<size_t>(x) * BytesPerPixel();
    if (BytesPerPixel() == 2) {
        const auto v = static_cast<uint16_t>(value);
        std::memcpy(p, &v, 2);
    } else {
        std::memcpy(p, &value, 4);
    }
}

// Copies nothing: bits points into the surface's own memory, so writes through it show at once.
// With a pitch of 200 and 16-bit pixels, a rectangle at left 10, top 2 starts 2 * 200 + 10 * 2 =
// 420 bytes in. On failure out is left untouched.
Result Surface::LockRect(const Rect* rect, Lock& out) {
    if (lost_) return Result::SurfaceLost;
    const Rect r = rect ? *rect : Rect{0, 0, width_, height_};
    if (!Inside(r)) return Result::InvalidRect;
    out.bits = Row(r.top) + static_cast<size_t>(r.left) * BytesPerPixel();
    out.pitch = pitch_;
    out.width = r.Width();
    out.height = r.Height();
    out.masks = Masks();
    locked_ = true;
    return Result::Ok;
}

Result Surface::Unlock() {
    locked_ = false;
    return Result::Ok;
}

Result Surface::ColorFill(const Rect* dst, uint32_t pixel) {
    if (lost_) return Result::SurfaceLost;
    const Rect r = dst ? *dst : Rect{0, 0, width_, height_};
    if (!Inside(r)) return Result::InvalidRect;
    const uint32_t bpp = BytesPerPixel();
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint8_t* p = Row(y) + static_cast<size_t>(r.left) * bpp;
        if (bpp == 2) {
            // A 16-bit surface takes the low half of the value.
            const auto v = static_cast<uint16_t>(pixel);
            for (int32_t x = r.left; x < r.right; ++x, p += 2) std::memcpy(p, &v, 2);
        } else {
            for (int32_t x = r.left; x < r.right; ++x, p += 4) std::memcpy(p, &pixel, 4);
        }
    }
    return Result::Ok;
}

Result Surface::Blt(const Rect* dst, const Surface& src, const Rect* srcRect, bool srcKey) {
    if (lost_ || src.lost_) return Result::SurfaceLost;
    if (src.format_ != format_) return Result::InvalidParams;
    const Rect d = dst ? *dst : Rect{0, 0, width_, height_};
    const Rect s = srcRect ? *srcRect : Rect{0, 0, src.width_, src.height_};
    if (!Inside(d) || !src.Inside(s)) return Result::InvalidRect;
    // StretchRows divides by the target's width and height, so empty rectangles have to end here.
    if (d.Width() == 0 || d.Height() == 0 || s.Width() == 0 || s.Height() == 0) return Result::Ok;
    if (d.Width() == s.Width() && d.Height() == s.Height())
        return BltFast(d.left, d.top, src, &s, srcKey);
    // Asking for the key has no effect when the source has none set; the 0 is then never compared.
    return StretchRows(d, src, s, srcKey && src.colorKey_.has_value(), src.colorKey_.value_or(0));
}

namespace {

// Nearest-pixel rows of one width: xs maps each destination column to its
// source column.
template <typename Pixel>
void StretchRow(uint8_t* dst, const uint8_t* src, const std::vector<int32_t>& xs, bool keyed, uint32_t key) {
    for (size_t x = 0; x < xs.size(); ++x) {
        Pixel v;
        std::memcpy(&v, src + static_cast<size_t>(xs[x]) * sizeof(Pixel), sizeof(Pixel));
        if (keyed && v == static_cast<Pixel>(key)) continue;
        std::memcpy(dst + x * sizeof(Pixel), &v, sizeof(Pixel));
    }
}

}  // namespace

// Expects rectangles that Blt has already found to be inside and not empty.
Result Surface::StretchRows(const Rect& d, const Surface& src, const Rect& s, bool keyed, uint32_t key) {
    const uint32_t bpp = BytesPerPixel();
    const size_t rowBytes = static_cast<size_t>(d.Width()) * bpp;
    // Column positions are worked out once and shared by the rows. They round down: 2 source
    // columns over 5 target columns give 0, 0, 0, 1, 1, so the last one stays inside the source.
    // The product is 64-bit so that large sizes cannot overflow it.
    std::vector<int32_t> xs(static_cast<size_t>(d.Width()));
    for (int32_t x = 0; x < d.Width(); ++x)
        xs[static_cast<size_t>(x)] = s.left + static_cast<int32_t>(static_cast<int64_t>(x) * s.Width() / d.Width());
    // No source row is -1, so the first target row is always sampled and the copy from the row
    // above never reaches over the top of the rectangle.
    int32_t previous = -1;
    for (int32_t y = 0; y < d.Height(); ++y) {
        const int32_t sy = s.top + static_cast<int32_t>(static_cast<int64_t>(y) * s.Height() / d.Height());
        uint8_t* dp = Row(d.top + y) + static_cast<size_t>(d.left) * bpp;
        // A magnified row repeats the one above it; without a key the
        // finished row can be copied again.
        if (sy == previous && !keyed) {
            // With a key this would be wrong: the row above also holds its own background, where
            // the key let it show through.
            std::memcpy(dp, dp - pitch_, rowBytes);
            continue;
        }
        previous = sy;
        if (bpp == 2) {
            StretchRow<uint16_t>(dp, src.Row(sy), xs, keyed, key);
        } else {
            StretchRow<uint32_t>(dp, src.Row(sy), xs, keyed, key);
        }
    }
    return Result::Ok;
}

Result Surface::BltFast(int32_t x, int32_t y, const Surface& src, const Rect* srcRect, bool srcKey) {
    if (lost_ || src.lost_) return Result::SurfaceLost;
    if (src.format_ != format_) return Result::InvalidParams;
    const Rect s = srcRect ? *srcRect : Rect{0, 0, src.width_, src.height_};
    // The target takes its size from the source rectangle, so one bounds test for each surface
    // covers the whole copy.
    const Rect d{x, y, x + s.Width(), y + s.Height()};
    if (!Inside(d) || !src.Inside(s)) return Result::InvalidRect;
    const uint32_t bpp = BytesPerPixel();
    // Only the pixels of the rectangle are copied; the row padding and the neighbours keep their
    // bytes.
    const size_t rowBytes = static_cast<size_t>(s.Width()) * bpp;
    const bool keyed = srcKey && src.colorKey_.has_value();
    if (!keyed) {
        for (int32_t row = 0; row < s.Height(); ++row)
            std::memmove(Row(d.top + row) + static_cast<size_t>(d.left) * bpp,
                         src.Row(s.top + row) + static_cast<size_t>(s.left) * bpp, rowBytes);
        return Result::Ok;
    }
    // Holds a value here, since keyed is true only when one is set.
    const uint32_t key = *src.colorKey_;
    for (int32_t row = 0; row < s.Height(); ++row) {
        const uint8_t* sp = src.Row(s.top + row) + static_cast<size_t>(s.left) * bpp;
        uint8_t* dp = Row(d.top + row) + static_cast<size_t>(d.left) * bpp;
        // Every target pixel is written, with itself where the source is
        // the key: a select instead of a branch, which the compiler turns
        // into vector code for the large, mostly transparent sprites.
        if (bpp == 2) {
            // A key wider than the pixels matches none of them.
            const bool fits = key <= 0xFFFF;
            const auto key16 = static_cast<uint16_t>(key);
            for (int32_t col = 0; col < s.Width(); ++col, sp += 2, dp += 2) {
                uint16_t v, t;
                std::memcpy(&v, sp, 2);
                std::memcpy(&t, dp, 2);
                t = fits && v == key16 ? t : v;
                std::memcpy(dp, &t, 2);
            }
        } else {
            for (int32_t col = 0; col < s.Width(); ++col, sp += 4, dp += 4) {
                uint32_t v, t;
                std::memcpy(&v, sp, 4);
                std::memcpy(&t, dp, 4);
                t = v == key ? t : v;
                std::memcpy(dp, &t, 4);
            }
        }
    }
    return Result::Ok;
}

}  // namespace platform
