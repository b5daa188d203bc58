/*
 * Reads surface pixels as 8-bit red, green and blue whatever their format, and writes a whole
 * surface to a PNG through a cairo image.
 */
#include "platform/png.h"

#include <cairo.h>

namespace platform {

namespace {
uint8_t Widen(uint32_t v, uint32_t mask) {
    if (mask == 0) return 0;
    // The search needs a mask with a set bit, hence the test above. For 0x8000 under 0xF800, shift
    // is 11 and max 31, so 16 * 255 / 31 gives 131; a full channel gives 255.
    uint32_t shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    const uint32_t max = mask >> shift;
    return static_cast<uint8_t>(((v & mask) >> shift) * 255 / max);
}
}  // namespace

// PixelAt checks no bounds, so x and y must lie inside the surface.
Rgb RgbAt(const Surface& surface, int32_t x, int32_t y) {
    const uint32_t v = surface.PixelAt(x, y);
    const PixelMasks m = surface.Masks();
    return {Widen(v, m.red), Widen(v, m.green), Widen(v, m.blue)};
}

bool WritePng(const Surface& surface, const std::string& path) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, surface.Width(), surface.Height());
    // A failed create still returns a surface object, which has to be destroyed.
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return false;
    }
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int32_t y = 0; y < surface.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int32_t x = 0; x < surface.Width(); ++x) {
            const Rgb c = RgbAt(surface, x, y);
            row[x] = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
        }
    }
    cairo_surface_mark_dirty(image);
    const bool ok = cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(image);
    return ok;
}

}  // namespace platform
