// Software surfaces: the stand-in for the display device's off-screen
// memory. A copy or fill whose rectangle is not wholly inside its surfaces
// draws nothing; the game relies on that instead of clipping.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "shared/geometry.h"

namespace platform {

using shared::Point;
using shared::Rect;

enum class PixelFormat : uint8_t { Rgb565, Rgb555, Xrgb8888 };

struct PixelMasks {
    uint32_t bitCount = 0;
    uint32_t red = 0, green = 0, blue = 0;
};

PixelMasks MasksOf(PixelFormat format);

// Mirrors the device results the game tests for.
enum class Result : uint8_t { Ok = 0, SurfaceLost, InvalidRect, InvalidParams };

struct Lock {
    uint8_t* bits = nullptr;  // first pixel of the locked rectangle
    int32_t pitch = 0;        // bytes per row
    int32_t width = 0, height = 0;
    PixelMasks masks;
};

class Surface {
public:
    Surface(int32_t width, int32_t height, PixelFormat format);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t Pitch() const { return pitch_; }
    PixelFormat Format() const { return format_; }
    PixelMasks Masks() const { return MasksOf(format_); }
    uint32_t BytesPerPixel() const { return Masks().bitCount / 8; }
    uint8_t* Row(int32_t y) { return pixels_.data() + static_cast<size_t>(y) * pitch_; }
    const uint8_t* Row(int32_t y) const { return pixels_.data() + static_cast<size_t>(y) * pitch_; }
    uint32_t PixelAt(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, uint32_t value);

    // A null rect means the whole surface.
    Result LockRect(const Rect* rect, Lock& out);
    Result Unlock();

    Result ColorFill(const Rect* dst, uint32_t pixel);
    // Stretched copy sampling the nearest source pixel; srcKey skips pixels
    // equal to the source's colour key.
    Result Blt(const Rect* dst, const Surface& src, const Rect* srcRect, bool srcKey);
    // Unscaled copy of srcRect to (x, y).
    Result BltFast(int32_t x, int32_t y, const Surface& src, const Rect* srcRect, bool srcKey);

    void SetColorKey(std::optional<uint32_t> key) { colorKey_ = key; }
    std::optional<uint32_t> ColorKey() const { return colorKey_; }

    // Lets tests and front ends simulate the display taking the memory away.
    void MarkLost() { lost_ = true; }
    bool IsLost() const { return lost_; }
    Result Restore() { lost_ = false; return Result::Ok; }

private:
    bool Inside(const Rect& r) const;
    Result StretchRows(const Rect& dst, const Surface& src, const Rect& srcRect, bool keyed, uint32_t key);

    int32_t width_, height_, pitch_;
    PixelFormat format_;
    std::vector<uint8_t> pixels_;
    std::optional<uint32_t> colorKey_;
    bool lost_ = false;
    bool locked_ = false;
};

using SurfacePtr = std::unique_ptr<Surface>;

// Memory placement requests are accepted for fidelity and ignored.
enum class MemoryPlacement : uint8_t { Video, System };

}  // namespace platform
