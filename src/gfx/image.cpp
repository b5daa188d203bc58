#include "gfx/image.h"

#include <cctype>
#include <optional>

#include "gfx/draw.h"
#include "gfx/jpeg.h"
#include "gfx/stretch.h"
#include "platform/bitmap_file.h"
#include "resources/atlas.h"

namespace gfx {

namespace {

PixelOrder OrderOf(const DibInfo& info) {
    return info.bitCount == 8 ? PixelOrder::Indexed : info.bitCount == 32 ? PixelOrder::Bgrx : PixelOrder::Bgr;
}

PictureRows RowsOf(const DibBlocks& dib) {
    const DibInfo info = ReadDibInfo(dib);
    PictureRows rows;
    const bool known = info.bitCount == 24 || info.bitCount == 32 || (info.bitCount == 8 && info.palette);
    if (!known || !dib.pixels || info.width <= 0 || info.height <= 0 ||
        uint64_t{info.stride} * static_cast<uint32_t>(info.height) > dib.pixelBytes)
        return rows;
    // Bottom-up: the picture's top row is the block's last.
    rows.top = dib.pixels.get() + static_cast<size_t>(info.height - 1) * info.stride;
    rows.step = -static_cast<ptrdiff_t>(info.stride);
    rows.width = info.width;
    rows.height = info.height;
    rows.order = OrderOf(info);
    rows.palette = info.palette;
    return rows;
}

PictureRows RowsOf(const platform::DecodedBitmap& bitmap) {
    PictureRows rows;
    rows.top = bitmap.pixels;
    rows.step = bitmap.rowStride;
    rows.width = bitmap.width;
    rows.height = bitmap.height;
    rows.order = bitmap.channels == 4 ? PixelOrder::Rgbx : PixelOrder::Rgb;
    return rows;
}

SurfacePtr FitBitmap(Display& display, const PictureRows& picture, platform::MemoryPlacement placement) {
    if (!picture.top) return nullptr;
    SurfacePtr surface = CreatePlainSurface(display, kScreenWidth, kScreenHeight, placement);
    if (!surface) return nullptr;
    if (picture.width == kScreenWidth && picture.height == kScreenHeight) {
        if (!CopyPictureToSurface(*surface, 0, 0, picture)) return nullptr;
        return surface;
    }
    FillSurfaceRect(*surface, nullptr, 0x000000);
    Rect r;
    FitRectangle(r, kScreenWidth, kScreenHeight, picture.width, picture.height);
    // A picture that shrinks to nothing along one side leaves just the black.
    StretchPictureToSurface(*surface, r, picture);
    return surface;
}

// A picture to be scaled is averaged row by row as it is decoded; one of
// the screen's size is copied from the block afterwards.
struct FitWhileDecoding : DibRowSink {
    std::optional<AreaAverager> averager;
    Rect fit;

    void BeginRows(const DibInfo& info) override {
        if (info.width == kScreenWidth && info.height == kScreenHeight) return;
        FitRectangle(fit, kScreenWidth, kScreenHeight, info.width, info.height);
        if (fit.Width() <= 0 || fit.Height() <= 0) return;
        averager.emplace(info.width, info.height, OrderOf(info), info.palette, fit.Width(), fit.Height());
    }
    void Row(const uint8_t* row) override {
        if (averager) averager->AddRow(row);
    }
};

SurfacePtr LoadJpeg(Display& display, const std::string& path, platform::MemoryPlacement placement) {
    DibBlocks dib;
    FitWhileDecoding fitting;
    if (!DecodeJpegToDib(path, dib, &fitting) || !dib.header) return nullptr;
    const PictureRows rows = RowsOf(dib);
    if (!rows.top) return nullptr;
    SurfacePtr surface = CreatePlainSurface(display, kScreenWidth, kScreenHeight, placement);
    if (!surface) return nullptr;
    if (rows.width == kScreenWidth && rows.height == kScreenHeight) {
        // Without a drawing context the surface comes back without the picture.
        CopyPictureToSurface(*surface, 0, 0, rows);
        return surface;
    }
    FillSurfaceRect(*surface, nullptr, 0x000000);
    if (fitting.averager) fitting.averager->DrawTo(*surface, fitting.fit.left, fitting.fit.top);
    return surface;
}

SurfacePtr LoadBitmapFile(Display& display, const std::string& path, platform::MemoryPlacement placement) {
    platform::DecodedBitmap bitmap;
    if (!platform::DecodeBitmapFile(path, kMaxPicturePixels, bitmap)) return nullptr;
    return FitBitmap(display, RowsOf(bitmap), placement);
}

}  // namespace

PictureKind PictureKindOf(const std::string& path) {
    if (path.size() < 3) return PictureKind::None;
    std::string ending = path.substr(path.size() - 3);
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ending == "bmp") return PictureKind::Bitmap;
    if (ending == "jpg") return PictureKind::Jpeg;
    if (ending == "gif") return PictureKind::Gif;
    return PictureKind::None;
}

void FitRectangle(Rect& out, int32_t width, int32_t height, int32_t w, int32_t h) {
    out = Rect{0, 0, width, height};
    if (width == 0 || height == 0 || w == 0 || h == 0) return;
    const double sx = static_cast<double>(width) / w;
    const double sy = static_cast<double>(height) / h;
    if (sx < sy) {
        const double m = (height - h * sx) * 0.5;
        out.top = static_cast<int32_t>(m);
        out.bottom = static_cast<int32_t>(height - m);
    } else if (sx > sy) {
        const double m = (width - w * sy) * 0.5;
        out.left = static_cast<int32_t>(m);
        out.right = static_cast<int32_t>(width - m);
    }
}

SurfacePtr LoadImageToSurface(Display& display, const std::string& path, platform::MemoryPlacement placement) {
    if (!display.DisplayDevice || path.empty()) return nullptr;
    switch (PictureKindOf(path)) {
    case PictureKind::Jpeg: return LoadJpeg(display, path, placement);
    case PictureKind::Bitmap: return LoadBitmapFile(display, path, placement);
    // No GIF decoder exists.
    case PictureKind::Gif:
    case PictureKind::None: return nullptr;
    }
    return nullptr;
}

SurfacePtr LoadBitmapBytesToSurface(Display& display, std::span<const uint8_t> bytes,
                                    platform::MemoryPlacement placement) {
    if (!display.DisplayDevice) return nullptr;
    platform::DecodedBitmap bitmap;
    if (!platform::DecodeBitmapBytes(bytes, kMaxPicturePixels, bitmap)) return nullptr;
    return FitBitmap(display, RowsOf(bitmap), placement);
}

SurfacePtr LoadResourceToSurface(Display& display, int resourceId, platform::MemoryPlacement placement) {
    const std::span<const uint8_t> bytes = resources::BitmapResource(resourceId);
    if (bytes.empty()) return nullptr;
    return LoadBitmapBytesToSurface(display, bytes, placement);
}

}  // namespace gfx
