#include "gfx/image.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <optional>

#include "gfx/draw.h"
#include "gfx/jpeg.h"
#include "gfx/stretch.h"
#include "platform/bitmap_file.h"
#include "platform/file_ops.h"
#include "resources/atlas.h"

namespace gfx {

namespace {

// The target surface, which every load holds besides the picture.
constexpr uint64_t kSurfaceBytes = uint64_t{kScreenWidth} * kScreenHeight * 4;

void TraceStretchFailure(shared::Trace& trace, platform::Result result) {
    switch (result) {
    case platform::Result::Ok: return;
    case platform::Result::SurfaceLost:
        shared::DiagnosticTrace(trace, "StretchDIBits: サーフェイスがロックできないため、絵を描けませんでした。");
        return;
    case platform::Result::InvalidRect:
    case platform::Result::InvalidParams:
        shared::DiagnosticTrace(trace, "StretchDIBits: 描画先の矩形が不正なため、絵を描けませんでした。");
        return;
    }
}

// What fitting a picture of that size onto the screen holds.
uint64_t FittingBytes(int32_t width, int32_t height, PixelOrder order) {
    if (width == kScreenWidth && height == kScreenHeight) return kSurfaceBytes;
    Rect fit;
    FitRectangle(fit, kScreenWidth, kScreenHeight, width, height);
    return kSurfaceBytes + AreaAverager::BytesFor(width, height, order, fit.Width(), fit.Height());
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

SurfacePtr FitBitmap(Display& display, const PictureRows& picture, platform::MemoryPlacement placement,
                     shared::Trace& trace) {
    if (!picture.top) return nullptr;
    SurfacePtr surface = CreatePlainSurface(display, kScreenWidth, kScreenHeight, placement);
    if (!surface) return nullptr;
    if (picture.width == kScreenWidth && picture.height == kScreenHeight) {
        if (CopyPictureToSurface(*surface, 0, 0, picture) != platform::Result::Ok) return nullptr;
        return surface;
    }
    FillSurfaceRect(*surface, nullptr, 0x000000);
    Rect r;
    FitRectangle(r, kScreenWidth, kScreenHeight, picture.width, picture.height);
    // A picture that shrinks to nothing along one side leaves just the black.
    if (r.Width() > 0 && r.Height() > 0) TraceStretchFailure(trace, StretchPictureToSurface(*surface, r, picture));
    return surface;
}

// The decoded rows go straight on: onto the surface for a picture of the
// screen's size, into the averaging for any other, so that no block of the
// whole picture is held.
class FitWhileDecoding : public JpegRowSink {
public:
    FitWhileDecoding(Display& display, platform::MemoryPlacement placement)
        : display_(display), placement_(placement) {}

    uint64_t BytesFor(const JpegLayout& layout) const override {
        return FittingBytes(layout.width, layout.height, layout.order);
    }

    bool BeginRows(const JpegLayout& layout) override {
        layout_ = layout;
        if (layout.width == kScreenWidth && layout.height == kScreenHeight) {
            surface_ = CreatePlainSurface(display_, kScreenWidth, kScreenHeight, placement_);
            return surface_ != nullptr;
        }
        FitRectangle(fit_, kScreenWidth, kScreenHeight, layout.width, layout.height);
        if (fit_.Width() > 0 && fit_.Height() > 0)
            averager_.emplace(layout.width, layout.height, layout.order, layout.palette, fit_.Width(), fit_.Height());
        return true;
    }

    void Row(const uint8_t* row) override {
        if (averager_) {
            averager_->AddRow(row);
        } else if (surface_ && copyResult_ == platform::Result::Ok) {
            PictureRows one{row, 0, layout_.width, 1, layout_.order, layout_.palette};
            copyResult_ = CopyPictureToSurface(*surface_, 0, nextRow_++, one);
        }
    }

    // Without a drawing context the surface comes back without the picture.
    SurfacePtr Finish(shared::Trace& trace) {
        if (surface_) {
            TraceStretchFailure(trace, copyResult_);
            return std::move(surface_);
        }
        SurfacePtr surface = CreatePlainSurface(display_, kScreenWidth, kScreenHeight, placement_);
        if (!surface) return nullptr;
        FillSurfaceRect(*surface, nullptr, 0x000000);
        if (averager_) TraceStretchFailure(trace, averager_->DrawTo(*surface, fit_.left, fit_.top));
        return surface;
    }

private:
    Display& display_;
    platform::MemoryPlacement placement_;
    JpegLayout layout_;
    Rect fit_;
    std::optional<AreaAverager> averager_;
    SurfacePtr surface_;
    int32_t nextRow_ = 0;
    platform::Result copyResult_ = platform::Result::Ok;
};

SurfacePtr LoadJpeg(Display& display, std::FILE* file, const std::string& path, platform::MemoryPlacement placement,
                    shared::Trace& trace) {
    FitWhileDecoding fitting(display, placement);
    if (!DecodeJpeg(file, path, fitting, trace)) return nullptr;
    return fitting.Finish(trace);
}

void TraceBitmapRefusal(shared::Trace& trace, const std::string& why, const std::string& name) {
    shared::DiagnosticTrace(trace, "LoadImageToSurface: ビットマップを読み込めません: " + why + " (" + name + ")");
}

// The loader holds the whole bitmap, so its declared size is held to what
// the budget leaves beside the fitting; false (traced) when it cannot be.
bool BitmapLimitsFor(std::span<const uint8_t> head, const std::string& name, shared::Trace& trace,
                     platform::BitmapLimits& limits) {
    limits = {kMaxPicturePixels, kPictureMemoryBudget};
    uint32_t width = 0, height = 0;
    // Headers that declare no size are left to the loader to refuse.
    if (!platform::BitmapDeclaredSize(head, width, height)) return true;
    const uint64_t pixels = uint64_t{width} * height;
    const uint64_t ours = pixels > kMaxPicturePixels || width > INT32_MAX || height > INT32_MAX
                              ? 0
                              : FittingBytes(static_cast<int32_t>(width), static_cast<int32_t>(height),
                                             PixelOrder::Rgbx);
    const uint64_t block = platform::BitmapBlockBytes(head, width, height);
    if (pixels <= kMaxPicturePixels && ours + block <= kPictureMemoryBudget) {
        limits.maxBlockBytes = kPictureMemoryBudget - ours;
        return true;
    }
    shared::DiagnosticTrace(trace, "LoadImageToSurface: ビットマップ (" + std::to_string(width) + " x " +
                                       std::to_string(height) + ") に要るメモリが上限の " +
                                       std::to_string(kPictureMemoryBudget >> 20) +
                                       " MB を超えるため、読み込みません (" + name + ")");
    return false;
}

SurfacePtr LoadBitmapFile(Display& display, std::FILE* file, uint64_t fileBytes, const std::string& path,
                          platform::MemoryPlacement placement, shared::Trace& trace) {
    uint8_t head[64] = {};
    const size_t got = std::fread(head, 1, sizeof head, file);
    platform::BitmapLimits limits;
    if (!BitmapLimitsFor(std::span<const uint8_t>(head, got), path, trace, limits)) return nullptr;
    std::rewind(file);
    platform::DecodedBitmap bitmap;
    std::string why;
    if (!platform::DecodeBitmapFile(file, fileBytes, limits, bitmap, why)) {
        TraceBitmapRefusal(trace, why, path);
        return nullptr;
    }
    return FitBitmap(display, RowsOf(bitmap), placement, trace);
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

SurfacePtr LoadImageToSurface(Display& display, const std::string& path, platform::MemoryPlacement placement,
                              shared::Trace& trace) {
    if (!display.DisplayDevice || path.empty()) return nullptr;
    const PictureKind kind = PictureKindOf(path);
    // No GIF decoder exists.
    if (kind == PictureKind::Gif || kind == PictureKind::None) return nullptr;
    platform::RegularFileInfo info;
    std::string error;
    const platform::FilePtr file = platform::OpenRegularFile(path, &info, error);
    if (!file) {
        shared::DiagnosticTrace(trace, "LoadImageToSurface: 絵を開けません: " + error);
        return nullptr;
    }
    if (kind == PictureKind::Jpeg) return LoadJpeg(display, file.get(), path, placement, trace);
    return LoadBitmapFile(display, file.get(), info.size, path, placement, trace);
}

SurfacePtr LoadImageToSurface(Display& display, const std::string& path, platform::MemoryPlacement placement) {
    shared::Trace unseen{.lines = {}, .echo = true};
    return LoadImageToSurface(display, path, placement, display.trace ? *display.trace : unseen);
}

SurfacePtr LoadBitmapBytesToSurface(Display& display, std::span<const uint8_t> bytes,
                                    platform::MemoryPlacement placement, shared::Trace& trace) {
    if (!display.DisplayDevice) return nullptr;
    platform::BitmapLimits limits;
    if (!BitmapLimitsFor(bytes, "メモリ上のビットマップ", trace, limits)) return nullptr;
    platform::DecodedBitmap bitmap;
    std::string why;
    if (!platform::DecodeBitmapBytes(bytes, limits, bitmap, why)) {
        TraceBitmapRefusal(trace, why, "メモリ上のビットマップ");
        return nullptr;
    }
    return FitBitmap(display, RowsOf(bitmap), placement, trace);
}

SurfacePtr LoadResourceToSurface(Display& display, int resourceId, platform::MemoryPlacement placement,
                                 shared::Trace& trace) {
    const std::span<const uint8_t> bytes = resources::BitmapResource(resourceId);
    if (bytes.empty()) return nullptr;
    return LoadBitmapBytesToSurface(display, bytes, placement, trace);
}

}  // namespace gfx
