/*
 * Turns a BMP, PNG, GIF or JPEG picture into a screen-sized surface, centred on black with its
 * proportions kept. The signature in the first bytes chooses the path, not the file's name. BMP,
 * PNG and GIF are held to a memory budget by LimitsFor, decoded whole, then drawn by FitBitmap. A
 * JPEG is passed row by row through FitWhileDecoding, which also applies the EXIF orientation, and
 * whose Finish hands over the surface once decoding has succeeded. A null surface means the load
 * failed.
 */
#include "gfx/image.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "gfx/draw.h"
#include "gfx/jpeg.h"
#include "gfx/stretch.h"
#include "platform/bitmap_file.h"
#include "platform/file_ops.h"
#include "platform/picture_file.h"
#include "resources/atlas.h"

namespace gfx {

namespace {

// Enough of a file's start for every kind's signature and declared size.
constexpr size_t kHeadBytes = 64;

// The target surface, which every load holds besides the picture.
constexpr uint64_t kSurfaceBytes = uint64_t{kScreenWidth} * kScreenHeight * 4;

// Ok is silent, so callers can pass a result on without testing it. The switch has no default,
// which lets the compiler warn when a new result is not handled.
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
    // A picture of exactly the screen's size is copied straight across, so no averaging memory is
    // counted for it.
    if (width == kScreenWidth && height == kScreenHeight) return kSurfaceBytes;
    Rect fit;
    FitRectangle(fit, kScreenWidth, kScreenHeight, width, height);
    return kSurfaceBytes + AreaAverager::BytesFor(width, height, order, fit.Width(), fit.Height());
}

// The rows only point into the bitmap's pixels, so the bitmap must outlive them. Any channel count
// other than 4 is taken as three bytes a pixel.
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
        // A failed copy gives up the surface, unlike a failed stretch below, which is traced and
        // still returns the black surface.
        if (CopyPictureToSurface(*surface, 0, 0, picture) != platform::Result::Ok) return nullptr;
        return surface;
    }
    // The fill has to come before the picture, as it supplies the bars that the fitted rectangle
    // leaves uncovered.
    FillSurfaceRect(*surface, nullptr, 0x000000);
    Rect r;
    FitRectangle(r, kScreenWidth, kScreenHeight, picture.width, picture.height);
    // A picture that shrinks to nothing along one side leaves just the black.
    if (r.Width() > 0 && r.Height() > 0) TraceStretchFailure(trace, StretchPictureToSurface(*surface, r, picture));
    return surface;
}

// How the stored rows of a photo reach the picture meant to be seen, for
// each EXIF orientation: a picture turned a quarter has the stored rows as
// its columns, from the left or from the right; the others have them as
// rows, each mirrored or not. Either may end upside down, which is exact
// to do last: the fitting's spans down a picture are the same read from
// the bottom.
struct Turn {
    bool rowsAreColumns = false;
    bool fromTheRight = false;  // the first stored row is the last column
    bool mirrored = false;      // each stored row is seen right to left
    bool upsideDown = false;
};

// Values are in the order rowsAreColumns, fromTheRight, mirrored, upsideDown. Orientation 3, a
// half turn, is made of mirrored rows plus an upside-down picture; orientation 6 puts the first
// stored row in the rightmost column. Orientation 1 and unknown values leave the picture as
// stored. No case sets both mirrored and rowsAreColumns, and BytesFor relies on that.
Turn TurnOf(uint8_t orientation) {
    switch (orientation) {
    case 2: return {false, false, true, false};
    case 3: return {false, false, true, true};
    case 4: return {false, false, false, true};
    case 5: return {true, false, false, false};
    case 6: return {true, true, false, false};
    case 7: return {true, true, false, true};
    case 8: return {true, false, false, true};
    default: return {};
    }
}

int BytesPerPixel(PixelOrder order) {
    switch (order) {
    case PixelOrder::Indexed: return 1;
    case PixelOrder::Bgrx:
    case PixelOrder::Rgbx: return 4;
    case PixelOrder::Bgr:
    case PixelOrder::Rgb: break;
    }
    return 3;
}

// The decoded rows go straight on: onto the surface for a picture of the
// screen's size, into the averaging for any other, so that no block of the
// whole picture is held; a photo meant to be seen turned is turned on the
// way.
class FitWhileDecoding : public JpegRowSink {
public:
    FitWhileDecoding(Display& display, platform::MemoryPlacement placement)
        : display_(display), placement_(placement) {}

    // Works from the layout alone and touches no member, so it can be asked before BeginRows. Its
    // choices must match those in BeginRows, or the figure would not describe what is really held.
    uint64_t BytesFor(const JpegLayout& layout) const override {
        const Turn turn = TurnOf(layout.orientation);
        // Fitting goes by the size as seen: a photo stored 480 wide and 640 high with orientation
        // 6 is seen as 640 x 480, and so counts as screen-sized.
        const int32_t seenWidth = turn.rowsAreColumns ? layout.height : layout.width;
        const int32_t seenHeight = turn.rowsAreColumns ? layout.width : layout.height;
        // Four bytes a pixel is the most that BytesPerPixel returns, so this covers the mirrored
        // row in any pixel order.
        const uint64_t mirror = turn.mirrored ? uint64_t{static_cast<uint32_t>(layout.width)} * 4 : 0;
        if (!turn.rowsAreColumns) return FittingBytes(seenWidth, seenHeight, layout.order) + mirror;
        if (seenWidth == kScreenWidth && seenHeight == kScreenHeight) return kSurfaceBytes;
        Rect fit;
        FitRectangle(fit, kScreenWidth, kScreenHeight, seenWidth, seenHeight);
        return kSurfaceBytes + TurnedAverager::BytesFor(layout.width, layout.height, fit.Width(), fit.Height());
    }

    // Picks where the rows will go: surface_ for a picture seen at the screen's size, otherwise
    // turned_ or averager_, and never more than one of them. Row and Finish tell the cases apart
    // by which one is set.
    bool BeginRows(const JpegLayout& layout) override {
        layout_ = layout;
        turn_ = TurnOf(layout.orientation);
        bytesPerPixel_ = BytesPerPixel(layout.order);
        // Mirror writes into this buffer without checking its size, so it must be sized before the
        // first row arrives.
        if (turn_.mirrored) mirroredRow_.resize(static_cast<size_t>(layout.width) * bytesPerPixel_);
        const int32_t seenWidth = turn_.rowsAreColumns ? layout.height : layout.width;
        const int32_t seenHeight = turn_.rowsAreColumns ? layout.width : layout.height;
        if (seenWidth == kScreenWidth && seenHeight == kScreenHeight) {
            surface_ = CreatePlainSurface(display_, kScreenWidth, kScreenHeight, placement_);
            return surface_ != nullptr;
        }
        FitRectangle(fit_, kScreenWidth, kScreenHeight, seenWidth, seenHeight);
        // With no destination set, Row drops what it is given and Finish returns a plain black
        // surface.
        if (fit_.Width() <= 0 || fit_.Height() <= 0) return true;
        if (turn_.rowsAreColumns) {
            // Takes the width and height as stored but the fitted size as seen, because the
            // turning happens inside the averaging.
            turned_.emplace(layout.width, layout.height, layout.order, layout.palette, fit_.Width(), fit_.Height(),
                            turn_.fromTheRight);
        } else {
            averager_.emplace(layout.width, layout.height, layout.order, layout.palette, fit_.Width(), fit_.Height());
        }
        return true;
    }

    void Row(const uint8_t* row) override {
        // A row's place is known only by counting calls, so the rows must come one at a time, in
        // order from the top.
        const int32_t stored = nextRow_++;
        // Mirroring comes first so that all three destinations receive the pixels in the order
        // they are seen.
        if (turn_.mirrored) row = Mirror(row);
        if (averager_) {
            averager_->AddRow(row);
        } else if (turned_) {
            turned_->AddRow(row);
        } else if (surface_ && copyResult_ == platform::Result::Ok) {
            // Both start at 0 because RowAsSeen sets just one of them: y for a row, x for a
            // column.
            int32_t x = 0, y = 0;
            const PictureRows seen = RowAsSeen(row, stored, x, y);
            // The first failure is kept and stops further copying, so Finish reports it once
            // instead of once for each row.
            copyResult_ = CopyPictureToSurface(*surface_, x, y, seen);
        }
    }

    // Without a drawing context the surface comes back without the picture.
    SurfacePtr Finish(shared::Trace& trace) {
        // The surface is moved out to the caller, so Finish is meant to be called once. A failed
        // copy is traced, but the surface is still returned with the rows that reached it.
        if (surface_) {
            TraceStretchFailure(trace, copyResult_);
            return std::move(surface_);
        }
        // In the averaging case the surface is created only now, after the rows have been taken
        // in.
        SurfacePtr surface = CreatePlainSurface(display_, kScreenWidth, kScreenHeight, placement_);
        if (!surface) return nullptr;
        FillSurfaceRect(*surface, nullptr, 0x000000);
        platform::Result drawn = platform::Result::Ok;
        if (averager_) drawn = averager_->DrawTo(*surface, fit_.left, fit_.top);
        if (turned_) drawn = turned_->DrawTo(*surface, fit_.left, fit_.top);
        // Only averaged pictures are flipped here, since RowAsSeen has already placed the rows of
        // a screen-sized one upside down. The flip is limited to the fitted rectangle and skipped
        // when drawing failed.
        if ((averager_ || turned_) && drawn == platform::Result::Ok && turn_.upsideDown)
            drawn = FlipRowsOf(*surface, fit_);
        TraceStretchFailure(trace, drawn);
        return surface;
    }

private:
    // Whole pixels change places, so the channel order within each is kept: in a row of 4
    // three-byte pixels, pixel 0 lands at byte 9. The result points into mirroredRow_ and holds
    // until the next call.
    const uint8_t* Mirror(const uint8_t* row) {
        const auto n = static_cast<size_t>(bytesPerPixel_);
        const auto width = static_cast<size_t>(layout_.width);
        for (size_t x = 0; x < width; ++x)
            std::memcpy(&mirroredRow_[(width - 1 - x) * n], row + x * n, n);
        return mirroredRow_.data();
    }

    // Where a stored row goes on a screen-sized picture, with its top-left
    // at (x, y): a row, or a column whose pixels are the row's, a pixel
    // apart (from its end when upside down).
    PictureRows RowAsSeen(const uint8_t* row, int32_t stored, int32_t& x, int32_t& y) const {
        // A single row has no next row to step to, so the step of 0 is never used to reach one.
        PictureRows one{row, 0, layout_.width, 1, layout_.order, layout_.palette};
        if (!turn_.rowsAreColumns) {
            y = turn_.upsideDown ? layout_.height - 1 - stored : stored;
            return one;
        }
        // A column is described as a picture one pixel wide whose "rows" lie bytesPerPixel_ apart,
        // which lets the same copy routine draw it without rearranging any pixels.
        one.width = 1;
        one.height = layout_.width;
        one.step = bytesPerPixel_;
        if (turn_.upsideDown) {
            // Starting at the row's last pixel and stepping backwards draws the column from its
            // other end.
            one.top = row + static_cast<ptrdiff_t>(layout_.width - 1) * bytesPerPixel_;
            one.step = -bytesPerPixel_;
        }
        // The stored height is the width seen. With 640 stored rows taken from the right, row 0
        // goes to x = 639 and row 639 to x = 0.
        x = turn_.fromTheRight ? layout_.height - 1 - stored : stored;
        return one;
    }

    // Held by reference, so the display must outlive this object.
    Display& display_;
    platform::MemoryPlacement placement_;
    JpegLayout layout_;
    Turn turn_;
    int bytesPerPixel_ = 3;
    std::vector<uint8_t> mirroredRow_;
    Rect fit_;
    std::optional<AreaAverager> averager_;
    std::optional<TurnedAverager> turned_;
    SurfacePtr surface_;
    int32_t nextRow_ = 0;
    platform::Result copyResult_ = platform::Result::Ok;
};

SurfacePtr LoadJpeg(Display& display, std::FILE* file, const std::string& path, platform::MemoryPlacement placement,
                    shared::Trace& trace) {
    FitWhileDecoding fitting(display, placement);
    // On failure the partly filled surface or averager goes away with fitting.
    if (!DecodeJpeg(file, path, fitting, trace)) return nullptr;
    return fitting.Finish(trace);
}

const char* KindName(PictureKind kind) {
    switch (kind) {
    case PictureKind::Bitmap: return "ビットマップ";
    case PictureKind::Png: return "PNG";
    case PictureKind::Gif: return "GIF";
    case PictureKind::Jpeg:
    case PictureKind::None: break;
    }
    return "画像";
}

// What the loader holds for a picture of that kind and declared size.
bool DeclaredSize(PictureKind kind, std::span<const uint8_t> head, uint32_t& width, uint32_t& height,
                  uint64_t& block) {
    switch (kind) {
    case PictureKind::Bitmap:
        if (!platform::BitmapDeclaredSize(head, width, height)) return false;
        block = platform::BitmapBlockBytes(head, width, height);
        return true;
    case PictureKind::Png:
        if (!platform::PngDeclaredSize(head, width, height)) return false;
        block = platform::PngBlockBytes(width, height);
        return true;
    case PictureKind::Gif:
        if (!platform::GifDeclaredSize(head, width, height)) return false;
        block = platform::GifBlockBytes(width, height);
        return true;
    // JPEG reports its memory through FitWhileDecoding::BytesFor instead, and is not sent through
    // LimitsFor.
    case PictureKind::Jpeg:
    case PictureKind::None: return false;
    }
    return false;
}

void TraceDecoderRefusal(shared::Trace& trace, PictureKind kind, const std::string& why, const std::string& name) {
    shared::DiagnosticTrace(trace, std::string("LoadImageToSurface: ") + KindName(kind) + "を読み込めません: " + why +
                                       " (" + name + ")");
}

// The loader holds the whole picture, so its declared size is held to what
// the budget leaves beside the fitting; false (traced) when it cannot be.
bool LimitsFor(PictureKind kind, std::span<const uint8_t> head, const std::string& name, shared::Trace& trace,
               platform::BitmapLimits& limits) {
    // These full limits stand when the header declares no size; otherwise maxBlockBytes is lowered
    // at the end.
    limits = {kMaxPicturePixels, kPictureMemoryBudget};
    uint32_t width = 0, height = 0;
    uint64_t block = 0;
    // Headers that declare no size are left to the loader to refuse.
    if (!DeclaredSize(kind, head, width, height, block)) return true;
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits and pass the pixel
    // limit.
    const uint64_t pixels = uint64_t{width} * height;
    // FittingBytes takes signed 32-bit sizes, so it is called only when both sides fit. A picture
    // with too many pixels counts 0 here and is refused by the pixel test below.
    const uint64_t ours = pixels > kMaxPicturePixels || width > INT32_MAX || height > INT32_MAX
                              ? 0
                              : FittingBytes(static_cast<int32_t>(width), static_cast<int32_t>(height),
                                             PixelOrder::Rgbx);
    const std::string what = std::string("LoadImageToSurface: ") + KindName(kind) + " (" + std::to_string(width) +
                             " x " + std::to_string(height) + ") ";
    if (pixels > kMaxPicturePixels || ours + block > kPictureMemoryBudget) {
        shared::DiagnosticTrace(trace, what + "に要るメモリが上限の " + std::to_string(kPictureMemoryBudget >> 20) +
                                           " MB を超えるため、読み込みません (" + name + ")");
        return false;
    }
    // A separate limit on decoding time: a PNG may fit the memory budget and still carry too much
    // sample data to get through.
    if (kind == PictureKind::Png && platform::PngSampleBytes(head) > kMaxPngSampleBytes) {
        shared::DiagnosticTrace(trace, what + "は画素データが多すぎて時間がかかりすぎるため、読み込みません (" + name + ")");
        return false;
    }
    // The check above ensures that ours is no more than the budget, so this cannot go below zero.
    // A 640 x 480 picture leaves the budget less 640 * 480 * 4 = 1228800 bytes.
    limits.maxBlockBytes = kPictureMemoryBudget - ours;
    return true;
}

// Expects only Bitmap, Png or Gif, since the last branch of the choice below treats any other kind
// as GIF. The bitmap lives until FitBitmap has returned, as the rows handed to it point into its
// pixels.
SurfacePtr LoadDecodedFile(Display& display, PictureKind kind, std::FILE* file, uint64_t fileBytes,
                           std::span<const uint8_t> head, const std::string& path, platform::MemoryPlacement placement,
                           shared::Trace& trace) {
    platform::BitmapLimits limits;
    if (!LimitsFor(kind, head, path, trace, limits)) return nullptr;
    platform::DecodedBitmap bitmap;
    std::string why;
    const bool decoded = kind == PictureKind::Bitmap ? platform::DecodeBitmapFile(file, fileBytes, limits, bitmap, why)
                         : kind == PictureKind::Png  ? platform::DecodePngFile(file, limits, bitmap, why)
                                                     : platform::DecodeGifFile(file, limits, bitmap, why);
    if (!decoded) {
        TraceDecoderRefusal(trace, kind, why, path);
        return nullptr;
    }
    return FitBitmap(display, RowsOf(bitmap), placement, trace);
}

}  // namespace

PictureKind PictureKindOf(std::span<const uint8_t> head) {
    auto starts = [&](std::initializer_list<uint8_t> signature) {
        // The length is compared first, so a file shorter than a signature is a mismatch and not a
        // read past its end.
        return head.size() >= signature.size() && std::equal(signature.begin(), signature.end(), head.begin());
    };
    if (starts({'B', 'M'})) return PictureKind::Bitmap;
    if (starts({0xFF, 0xD8, 0xFF})) return PictureKind::Jpeg;
    if (starts({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) return PictureKind::Png;
    if (starts({'G', 'I', 'F', '8', '7', 'a'}) || starts({'G', 'I', 'F', '8', '9', 'a'})) return PictureKind::Gif;
    return PictureKind::None;
}

// Scales by the smaller of the two ratios and centres the rest. For 1280 x 720 on 640 x 480, sx is
// 0.5 and sy about 0.667, so the picture is 360 high, m is 60 and it runs from 60 to 420. Equal
// ratios keep the full rectangle, and so does any zero size, which also avoids dividing by zero.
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
                              shared::Trace& trace, platform::RegularFileInfo* opened) {
    if (!display.DisplayDevice || path.empty()) return nullptr;
    platform::RegularFileInfo info;
    std::string error;
    const platform::FilePtr file = platform::OpenRegularFile(path, &info, error);
    if (!file) {
        shared::DiagnosticTrace(trace, "LoadImageToSurface: 絵を開けません: " + error);
        return nullptr;
    }
    // Filled in as soon as the file is open, so the caller has it even when the picture is then
    // refused.
    if (opened) *opened = info;
    uint8_t head[kHeadBytes] = {};
    const size_t got = std::fread(head, 1, sizeof head, file.get());
    // The decoders are handed this same open file and need it back at its start.
    if (std::fseek(file.get(), 0, SEEK_SET) != 0) return nullptr;
    // Only the bytes actually read are passed on; a short file must not be judged by the zeros
    // that pad head.
    const std::span<const uint8_t> first(head, got);
    const PictureKind kind = PictureKindOf(first);
    switch (kind) {
    case PictureKind::Jpeg: return LoadJpeg(display, file.get(), path, placement, trace);
    case PictureKind::Bitmap:
    case PictureKind::Png:
    case PictureKind::Gif: return LoadDecodedFile(display, kind, file.get(), info.size, first, path, placement, trace);
    case PictureKind::None: break;
    }
    shared::DiagnosticTrace(trace, "LoadImageToSurface: BMP, JPEG, PNG, GIF のどれでもないため、読み込みません (" +
                                       path + ")");
    return nullptr;
}

SurfacePtr LoadImageToSurface(Display& display, const std::string& path, platform::MemoryPlacement placement) {
    // Stands in when the display has no trace: its lines are lost on return, so echo is switched
    // on.
    shared::Trace unseen{.lines = {}, .echo = true};
    return LoadImageToSurface(display, path, placement, display.trace ? *display.trace : unseen);
}

SurfacePtr LoadBitmapBytesToSurface(Display& display, std::span<const uint8_t> bytes,
                                    platform::MemoryPlacement placement, shared::Trace& trace) {
    if (!display.DisplayDevice) return nullptr;
    platform::BitmapLimits limits;
    // The whole picture is already in memory, so all of it serves as the head; the text takes the
    // place of a path in messages.
    if (!LimitsFor(PictureKind::Bitmap, bytes, "メモリ上のビットマップ", trace, limits)) return nullptr;
    platform::DecodedBitmap bitmap;
    std::string why;
    if (!platform::DecodeBitmapBytes(bytes, limits, bitmap, why)) {
        TraceDecoderRefusal(trace, PictureKind::Bitmap, why, "メモリ上のビットマップ");
        return nullptr;
    }
    return FitBitmap(display, RowsOf(bitmap), placement, trace);
}

SurfacePtr LoadResourceToSurface(Display& display, int resourceId, platform::MemoryPlacement placement,
                                 shared::Trace& trace) {
    const std::span<const uint8_t> bytes = resources::BitmapResource(resourceId);
    // A resource with no bytes gives null without a trace line.
    if (bytes.empty()) return nullptr;
    return LoadBitmapBytesToSurface(display, bytes, placement, trace);
}

}  // namespace gfx
