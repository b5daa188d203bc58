#include "gfx/stretch.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gfx {

namespace {

// Each target pixel's weights add up to this along each axis.
constexpr uint32_t kWeightBits = 15;
constexpr uint32_t kWeightOne = 1u << kWeightBits;
// Sums down are kept in 16 bits with 7 fraction bits (a sample of 255 at
// full weight is 32640), which halves the memory the hot loop walks; a
// row averaged across first is 8.8 fixed point.
constexpr uint32_t kSumFraction = 7;
constexpr uint32_t kAcrossToFixed = kWeightBits - 8;

struct Rgb8 {
    uint32_t r, g, b;
};

template <PixelOrder Order>
inline Rgb8 ReadPixel(const uint8_t* row, int32_t x, const uint8_t* palette) {
    if constexpr (Order == PixelOrder::Bgr) {
        const uint8_t* p = row + 3 * static_cast<size_t>(x);
        return {p[2], p[1], p[0]};
    } else if constexpr (Order == PixelOrder::Bgrx) {
        const uint8_t* p = row + 4 * static_cast<size_t>(x);
        return {p[2], p[1], p[0]};
    } else if constexpr (Order == PixelOrder::Rgb) {
        const uint8_t* p = row + 3 * static_cast<size_t>(x);
        return {p[0], p[1], p[2]};
    } else if constexpr (Order == PixelOrder::Rgbx) {
        const uint8_t* p = row + 4 * static_cast<size_t>(x);
        return {p[0], p[1], p[2]};
    } else {
        const uint8_t* e = palette + 4 * static_cast<size_t>(row[x]);
        return {e[2], e[1], e[0]};
    }
}

// Indexed rows are expanded to their colours before any averaging.
constexpr PixelOrder SummedOrder(PixelOrder order) {
    return order == PixelOrder::Indexed ? PixelOrder::Bgr : order;
}

constexpr int BytesOf(PixelOrder order) {
    return order == PixelOrder::Bgrx || order == PixelOrder::Rgbx ? 4 : 3;
}

constexpr int RedAt(PixelOrder order) {
    return order == PixelOrder::Rgb || order == PixelOrder::Rgbx ? 0 : 2;
}

// The surface's channels keep the high bits of each 8-bit sample.
struct Packer {
    uint32_t shift[3] = {}, drop[3] = {};
    uint32_t bytes = 0;

    explicit Packer(const platform::PixelMasks& masks) {
        const uint32_t m[3] = {masks.red, masks.green, masks.blue};
        for (int i = 0; i < 3; ++i) {
            uint32_t s = 0, width = 0;
            while (s < 32 && ((m[i] >> s) & 1u) == 0) ++s;
            while (s + width < 32 && ((m[i] >> (s + width)) & 1u) != 0) ++width;
            shift[i] = s;
            drop[i] = 8 - std::min<uint32_t>(width, 8);
        }
        bytes = masks.bitCount / 8;
    }

    uint32_t Pack(uint32_t r, uint32_t g, uint32_t b) const {
        return (r >> drop[0]) << shift[0] | (g >> drop[1]) << shift[1] | (b >> drop[2]) << shift[2];
    }

    void Store(uint8_t* row, int32_t x, uint32_t pixel) const {
        if (bytes == 2) {
            const auto v = static_cast<uint16_t>(pixel);
            std::memcpy(row + 2 * static_cast<size_t>(x), &v, 2);
        } else {
            std::memcpy(row + 4 * static_cast<size_t>(x), &pixel, 4);
        }
    }
};

template <PixelOrder Order>
void CopyRows(const platform::Lock& lock, const PictureRows& picture, const Packer& packer) {
    for (int32_t y = 0; y < picture.height; ++y) {
        const uint8_t* src = picture.top + y * picture.step;
        uint8_t* dst = lock.bits + static_cast<size_t>(y) * lock.pitch;
        for (int32_t x = 0; x < picture.width; ++x) {
            const Rgb8 c = ReadPixel<Order>(src, x, picture.palette);
            packer.Store(dst, x, packer.Pack(c.r, c.g, c.b));
        }
    }
}

// Which source pixels each target pixel covers along one axis, and by how
// much: target j spans source [j * src / dst, (j + 1) * src / dst).
struct Coverage {
    int32_t span = 0;  // weights kept per target pixel
    std::vector<int32_t> first, count;
    std::vector<uint16_t> weights;

    Coverage(int32_t src, int32_t dst) {
        span = (src + dst - 1) / dst + 1;
        first.resize(dst);
        count.resize(dst);
        weights.assign(static_cast<size_t>(dst) * span, 0);
        const int64_t s = src, d = dst;
        for (int64_t j = 0; j < d; ++j) {
            // In units of 1 / dst of a source pixel.
            const int64_t lo = j * s, hi = (j + 1) * s;
            const int64_t i0 = lo / d, i1 = (hi - 1) / d;
            uint16_t* w = &weights[static_cast<size_t>(j) * span];
            // Each weight is the step between rounded running totals of
            // the overlaps, so the weights add up to exactly one however
            // many source pixels a target pixel covers.
            for (int64_t i = i0; i <= i1; ++i) {
                const int64_t from = std::max(lo, i * d) - lo, to = std::min(hi, (i + 1) * d) - lo;
                const int64_t wi = (to * kWeightOne + s / 2) / s - (from * kWeightOne + s / 2) / s;
                w[i - i0] = static_cast<uint16_t>(wi);
            }
            first[j] = static_cast<int32_t>(i0);
            count[j] = static_cast<int32_t>(i1 - i0 + 1);
        }
    }

    const uint16_t* WeightsOf(int32_t j) const { return &weights[static_cast<size_t>(j) * span]; }
};

// The inner loop of the whole load: adds sample x weight / 256 (16 bits x
// 16 bits, high half) to each sum, sixteen samples at a time where the
// processor allows.
void AccumulateBytes(uint16_t* sum, const uint8_t* row, size_t n, uint32_t weight) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        // Interleaving with zero below puts each sample in the high byte.
        const __m128i lo = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, bytes), w);
        const __m128i hi = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, bytes), w);
        auto* at = reinterpret_cast<__m128i*>(sum + i);
        _mm_storeu_si128(at, _mm_add_epi16(_mm_loadu_si128(at), lo));
        _mm_storeu_si128(at + 1, _mm_add_epi16(_mm_loadu_si128(at + 1), hi));
    }
#endif
    for (; i < n; ++i) sum[i] = static_cast<uint16_t>(sum[i] + ((uint32_t{row[i]} << 8) * weight >> 16));
}

// The same for a row already averaged across (8.8 fixed point).
void AccumulateFixed(uint16_t* sum, const uint16_t* row, size_t n, uint32_t weight) {
    for (size_t i = 0; i < n; ++i) sum[i] = static_cast<uint16_t>(sum[i] + (row[i] * weight >> 16));
}

uint8_t RoundToByte(uint32_t v, uint32_t fractionBits) {
    return static_cast<uint8_t>(std::min<uint32_t>((v + (1u << (fractionBits - 1))) >> fractionBits, 255));
}

// One row of samples averaged across into red, green, blue values of the
// target row: bytes to 8.8 fixed point, or sums down to bytes.
template <PixelOrder Order, typename Sample, typename Out>
void AverageAcross(const Sample* row, const Coverage& across, Out* out) {
    constexpr int kBytes = BytesOf(Order);
    constexpr int kRed = RedAt(Order);
    const auto columns = static_cast<int32_t>(across.first.size());
    for (int32_t x = 0; x < columns; ++x, out += 3) {
        const uint16_t* w = across.WeightsOf(x);
        const Sample* p = row + static_cast<size_t>(across.first[x]) * kBytes;
        uint32_t r = 0, g = 0, b = 0;
        for (int32_t k = 0; k < across.count[x]; ++k, p += kBytes) {
            r += p[kRed] * uint32_t{w[k]};
            g += p[1] * uint32_t{w[k]};
            b += p[2 - kRed] * uint32_t{w[k]};
        }
        if constexpr (sizeof(Out) == 1) {
            constexpr uint32_t kShift = kWeightBits + kSumFraction;
            out[0] = RoundToByte(r, kShift);
            out[1] = RoundToByte(g, kShift);
            out[2] = RoundToByte(b, kShift);
        } else {
            out[0] = static_cast<Out>((r + (1u << (kAcrossToFixed - 1))) >> kAcrossToFixed);
            out[1] = static_cast<Out>((g + (1u << (kAcrossToFixed - 1))) >> kAcrossToFixed);
            out[2] = static_cast<Out>((b + (1u << (kAcrossToFixed - 1))) >> kAcrossToFixed);
        }
    }
}

bool Usable(const PictureRows& picture) {
    return picture.top && picture.width > 0 && picture.height > 0 &&
           (picture.order != PixelOrder::Indexed || picture.palette);
}

template <template <PixelOrder> class Fn, typename... Args>
void Dispatch(PixelOrder order, Args&&... args) {
    switch (order) {
    case PixelOrder::Bgr: Fn<PixelOrder::Bgr>::Run(args...); break;
    case PixelOrder::Bgrx: Fn<PixelOrder::Bgrx>::Run(args...); break;
    case PixelOrder::Rgb: Fn<PixelOrder::Rgb>::Run(args...); break;
    case PixelOrder::Rgbx: Fn<PixelOrder::Rgbx>::Run(args...); break;
    case PixelOrder::Indexed: Fn<PixelOrder::Indexed>::Run(args...); break;
    }
}

template <PixelOrder Order>
struct CopyFn {
    static void Run(const platform::Lock& l, const PictureRows& p, const Packer& k) { CopyRows<Order>(l, p, k); }
};

template <PixelOrder Order>
struct AcrossToFixedFn {
    static void Run(const uint8_t* row, const Coverage& across, uint16_t* out) {
        AverageAcross<Order>(row, across, out);
    }
};

template <PixelOrder Order>
struct AcrossToBytesFn {
    static void Run(const uint16_t* row, const Coverage& across, uint8_t* out) {
        AverageAcross<Order>(row, across, out);
    }
};

}  // namespace

// Target row y is the weighted sum of the source rows it covers. Those
// rows arrive one by one; the sums of the target rows a source row falls
// in are kept open in a ring, and a target row is averaged across and
// stored the moment its last source row has been added.
struct AreaAverager::State {
    int32_t width, height;
    PixelOrder order, summedOrder;
    const uint8_t* palette;
    int32_t targetWidth, targetHeight;
    Coverage across, down;
    bool acrossFirst;         // each row averaged across before summing down
    size_t sumLength;         // values in one open sum
    int32_t ringRows;         // open sums kept
    std::vector<uint16_t> sums;
    std::vector<uint8_t> expanded;  // an indexed row's colours
    std::vector<uint16_t> fixedRow;   // a row in 8.8 fixed point
    std::vector<uint8_t> target;      // red, green, blue, targetWidth x targetHeight
    int32_t nextSource = 0, nextTarget = 0;

    State(int32_t w, int32_t h, PixelOrder o, const uint8_t* p, int32_t tw, int32_t th, size_t maxSumBytes)
        : width(w), height(h), order(o), summedOrder(SummedOrder(o)), palette(p), targetWidth(tw),
          targetHeight(th), across(w, tw), down(h, th) {
        // The most target rows one source row can fall in.
        ringRows = std::min<int32_t>((th + h - 1) / h + 1, th);
        const size_t rowBytes = static_cast<size_t>(w) * BytesOf(summedOrder);
        acrossFirst = rowBytes * ringRows * sizeof(uint16_t) > maxSumBytes;
        sumLength = acrossFirst ? 3 * static_cast<size_t>(tw) : rowBytes;
        sums.resize(sumLength * ringRows);
        if (order == PixelOrder::Indexed) expanded.resize(rowBytes);
        if (acrossFirst) fixedRow.resize(3 * static_cast<size_t>(tw));
        target.assign(3 * static_cast<size_t>(tw) * th, 0);
    }

    void Add(const uint8_t* row) {
        if (nextSource >= height) return;
        const int32_t s = nextSource++;
        if (order == PixelOrder::Indexed) {
            uint8_t* out = expanded.data();
            for (int32_t x = 0; x < width; ++x, out += 3) std::memcpy(out, palette + 4 * static_cast<size_t>(row[x]), 3);
            row = expanded.data();
        }
        if (acrossFirst) Dispatch<AcrossToFixedFn>(summedOrder, row, across, fixedRow.data());

        for (int32_t y = nextTarget; y < targetHeight && down.first[y] <= s; ++y) {
            const int32_t k = s - down.first[y];
            if (k >= down.count[y]) continue;
            uint16_t* sum = &sums[static_cast<size_t>(y % ringRows) * sumLength];
            if (k == 0) std::fill(sum, sum + sumLength, uint16_t{0});
            const uint32_t weight = down.WeightsOf(y)[k];
            if (acrossFirst) {
                AccumulateFixed(sum, fixedRow.data(), sumLength, weight);
            } else {
                AccumulateBytes(sum, row, sumLength, weight);
            }
            if (k == down.count[y] - 1) {
                Finish(y, sum);
                nextTarget = y + 1;
            }
        }
    }

    void Finish(int32_t y, const uint16_t* sum) {
        uint8_t* out = &target[3 * static_cast<size_t>(y) * targetWidth];
        if (acrossFirst) {
            for (size_t i = 0; i < sumLength; ++i) out[i] = RoundToByte(sum[i], kSumFraction);
            return;
        }
        Dispatch<AcrossToBytesFn>(summedOrder, sum, across, out);
    }
};

AreaAverager::AreaAverager(int32_t width, int32_t height, PixelOrder order, const uint8_t* palette,
                           int32_t targetWidth, int32_t targetHeight, size_t maxSumBytes) {
    if (width <= 0 || height <= 0 || targetWidth <= 0 || targetHeight <= 0) return;
    if (order == PixelOrder::Indexed && !palette) return;
    state_ = std::make_unique<State>(width, height, order, palette, targetWidth, targetHeight, maxSumBytes);
}

AreaAverager::~AreaAverager() = default;

void AreaAverager::AddRow(const uint8_t* row) {
    if (state_ && row) state_->Add(row);
}

bool AreaAverager::DrawTo(platform::Surface& surface, int32_t x, int32_t y) const {
    if (!state_) return false;
    const platform::Rect r{x, y, x + state_->targetWidth, y + state_->targetHeight};
    platform::Lock lock;
    if (surface.LockRect(&r, lock) != platform::Result::Ok) return false;
    const Packer packer(lock.masks);
    const uint8_t* src = state_->target.data();
    for (int32_t row = 0; row < lock.height; ++row) {
        uint8_t* dst = lock.bits + static_cast<size_t>(row) * lock.pitch;
        for (int32_t col = 0; col < lock.width; ++col, src += 3) packer.Store(dst, col, packer.Pack(src[0], src[1], src[2]));
    }
    surface.Unlock();
    return true;
}

bool CopyPictureToSurface(platform::Surface& surface, int32_t x, int32_t y, const PictureRows& picture) {
    if (!Usable(picture)) return false;
    const platform::Rect r{x, y, x + picture.width, y + picture.height};
    platform::Lock lock;
    if (surface.LockRect(&r, lock) != platform::Result::Ok) return false;
    const Packer packer(lock.masks);
    Dispatch<CopyFn>(picture.order, lock, picture, packer);
    surface.Unlock();
    return true;
}

bool StretchPictureToSurface(platform::Surface& surface, const platform::Rect& dst, const PictureRows& picture) {
    if (!Usable(picture) || dst.Width() <= 0 || dst.Height() <= 0) return false;
    AreaAverager averager(picture.width, picture.height, picture.order, picture.palette, dst.Width(), dst.Height());
    for (int32_t y = 0; y < picture.height; ++y) averager.AddRow(picture.top + y * picture.step);
    return averager.DrawTo(surface, dst.left, dst.top);
}

}  // namespace gfx
