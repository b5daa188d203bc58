// Drawing a decoded picture onto a surface: a 1 : 1 copy, or the halftone
// stretch, an area average in which each target pixel is the mean of the
// picture area it covers. Both convert to the surface's format keeping the
// high bits of each channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/surface.h"

namespace gfx {

enum class PixelOrder : uint8_t {
    Bgr,      // 3 bytes
    Bgrx,     // 4 bytes, the last unused
    Rgb,      // 3 bytes
    Rgbx,     // 4 bytes, the last unused
    Indexed,  // 1 byte into a palette of blue, green, red, 0 entries
};

struct PictureRows {
    const uint8_t* top = nullptr;  // the picture's top row
    ptrdiff_t step = 0;            // bytes from a row to the one below (negative when stored bottom-up)
    int32_t width = 0, height = 0;
    PixelOrder order = PixelOrder::Bgr;
    const uint8_t* palette = nullptr;
};

// The picture's top-left goes to (x, y). Refused (InvalidRect) when it
// does not lie wholly inside the surface; SurfaceLost when the surface
// cannot be locked.
platform::Result CopyPictureToSurface(platform::Surface& surface, int32_t x, int32_t y, const PictureRows& picture);
// The whole picture scaled into dst; refused when dst is empty or not
// inside the surface.
platform::Result StretchPictureToSurface(platform::Surface& surface, const platform::Rect& dst,
                                         const PictureRows& picture);

// The halftone stretch fed one picture row at a time, top first, so that a
// decoder can hand each row over while it is still in the cache. A flat
// colour comes out exactly that colour at any ratio.
class AreaAverager {
public:
    // Rows are summed down whole before they are averaged across, which is
    // the fast order; a picture so wide that a few rows of sums would
    // exceed maxSumBytes is averaged across each row first instead.
    static constexpr size_t kMaxSumBytes = size_t{32} << 20;
    // Targets are screen-sized: no side beyond this.
    static constexpr int32_t kMaxTargetSide = 4096;

    AreaAverager(int32_t width, int32_t height, PixelOrder order, const uint8_t* palette, int32_t targetWidth,
                 int32_t targetHeight, size_t maxSumBytes = kMaxSumBytes);
    ~AreaAverager();
    AreaAverager(const AreaAverager&) = delete;
    AreaAverager& operator=(const AreaAverager&) = delete;

    // The memory an averager of that shape holds, for budgets.
    static size_t BytesFor(int32_t width, int32_t height, PixelOrder order, int32_t targetWidth,
                           int32_t targetHeight, size_t maxSumBytes = kMaxSumBytes);

    // Rows beyond the picture's height are ignored.
    void AddRow(const uint8_t* row);
    // The next count rows, step bytes apart.
    void AddRows(const uint8_t* top, ptrdiff_t step, int32_t count);
    // The target with its top-left at (x, y); rows not yet complete are
    // black. Refused as CopyPictureToSurface is.
    platform::Result DrawTo(platform::Surface& surface, int32_t x, int32_t y) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The same stretch of a picture turned a quarter, fed the picture's rows as
// they are stored: each becomes a column of the turned picture, from the
// left (or from the right), and is averaged down the moment it arrives, so
// nothing of the whole picture is held. The target equals what an
// AreaAverager makes of the turned picture.
class TurnedAverager {
public:
    // width x height is the picture as stored; the turned one is height
    // wide and width high, and fills the target.
    TurnedAverager(int32_t width, int32_t height, PixelOrder order, const uint8_t* palette, int32_t targetWidth,
                   int32_t targetHeight, bool fromTheRight);
    ~TurnedAverager();
    TurnedAverager(const TurnedAverager&) = delete;
    TurnedAverager& operator=(const TurnedAverager&) = delete;

    static size_t BytesFor(int32_t width, int32_t height, int32_t targetWidth, int32_t targetHeight);

    // Rows beyond the picture's height are ignored.
    void AddRow(const uint8_t* row);
    platform::Result DrawTo(platform::Surface& surface, int32_t x, int32_t y) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Turns the rows of rect upside down in place.
platform::Result FlipRowsOf(platform::Surface& surface, const platform::Rect& rect);

}  // namespace gfx
