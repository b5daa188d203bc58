#include "gfx/stretch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define POMURU_AVX2 1
#endif

namespace gfx {

namespace {

// Across, each target pixel's weights add up to exactly this.
constexpr uint32_t kWeightBits = 14;
constexpr uint32_t kWeightOne = 1u << kWeightBits;
// Column sums, once averaged down, are 8.7 fixed point: with 14-bit
// weights their products and sums fit signed 16 and 32 bits.
constexpr uint32_t kFixedBits = 7;
// Weights are kept in groups of this many, zeros after the last.
constexpr int32_t kWeightGroup = 8;
// A plain sum of whole rows stays in 16 bits for this many rows.
constexpr uint32_t kPlainRowsPerFlush = 256;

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

// Across: which source columns each target pixel covers, and by how much
// (target j spans source [j * src / dst, (j + 1) * src / dst)). Each weight
// is the step between rounded running totals of the overlaps, so the
// weights add up to exactly one however many columns a pixel covers.
struct Coverage {
    int32_t span = 0;  // weights kept per target pixel
    std::vector<int32_t> first, count;
    std::vector<uint16_t> weights;

    Coverage(int32_t src, int32_t dst) {
        span = SpanFor(src, dst);
        first.resize(dst);
        count.resize(dst);
        weights.assign(static_cast<size_t>(dst) * span, 0);
        const int64_t s = src, d = dst;
        for (int64_t j = 0; j < d; ++j) {
            // In units of 1 / dst of a source pixel.
            const int64_t lo = j * s, hi = (j + 1) * s;
            const int64_t i0 = lo / d, i1 = (hi - 1) / d;
            uint16_t* w = &weights[static_cast<size_t>(j) * span];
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

    static int32_t SpanFor(int32_t src, int32_t dst) {
        return ((src + dst - 1) / dst + 1 + kWeightGroup - 1) / kWeightGroup * kWeightGroup;
    }

    static size_t BytesFor(int32_t src, int32_t dst) {
        const auto span = static_cast<size_t>(SpanFor(src, dst));
        return static_cast<size_t>(dst) * (span * sizeof(uint16_t) + 2 * sizeof(int32_t));
    }
};

// Down: target row j spans source rows [j * src / dst, (j + 1) * src / dst).
// In units of 1 / dst of a row, every row wholly inside it weighs dst and
// only its first and last rows weigh less, so each target row keeps just
// those two weights: exact integers that add up to src.
struct RowSpans {
    std::vector<int32_t> first, last;
    std::vector<uint32_t> firstWeight, lastWeight;
    uint32_t whole;  // the weight of a row wholly inside: dst

    RowSpans(int32_t src, int32_t dst) : whole(static_cast<uint32_t>(dst)) {
        first.resize(dst);
        last.resize(dst);
        firstWeight.resize(dst);
        lastWeight.resize(dst);
        const int64_t s = src, d = dst;
        for (int64_t j = 0; j < d; ++j) {
            const int64_t lo = j * s, hi = (j + 1) * s;
            const int64_t i0 = lo / d, i1 = (hi - 1) / d;
            first[j] = static_cast<int32_t>(i0);
            last[j] = static_cast<int32_t>(i1);
            firstWeight[j] = static_cast<uint32_t>(std::min(hi, (i0 + 1) * d) - lo);
            lastWeight[j] = static_cast<uint32_t>(hi - std::max(lo, i1 * d));
        }
    }

    static size_t BytesFor(int32_t dst) { return static_cast<size_t>(dst) * 16; }
};

// sum += row, or sum = row to start a sum; sixteen samples at a time, or
// thirty-two where the processor allows.
void AddPlain(uint16_t* sum, const uint8_t* row, size_t n, bool start) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        auto* at = reinterpret_cast<__m128i*>(sum + i);
        __m128i lo = _mm_unpacklo_epi8(bytes, zero), hi = _mm_unpackhi_epi8(bytes, zero);
        if (!start) {
            lo = _mm_add_epi16(_mm_loadu_si128(at), lo);
            hi = _mm_add_epi16(_mm_loadu_si128(at + 1), hi);
        }
        _mm_storeu_si128(at, lo);
        _mm_storeu_si128(at + 1, hi);
    }
#endif
    for (; i < n; ++i) sum[i] = static_cast<uint16_t>((start ? 0 : sum[i]) + row[i]);
}

// sum += row x weight (or sum = row x weight), for weights below 65536.
void AddWeighted(uint32_t* sum, const uint8_t* row, size_t n, uint32_t weight, bool start) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        auto* at = reinterpret_cast<__m128i*>(sum + i);
        for (int half = 0; half < 2; ++half) {
            const __m128i v = half == 0 ? _mm_unpacklo_epi8(bytes, zero) : _mm_unpackhi_epi8(bytes, zero);
            const __m128i lo = _mm_mullo_epi16(v, w), hi = _mm_mulhi_epu16(v, w);
            __m128i* a = at + 2 * half;
            __m128i p0 = _mm_unpacklo_epi16(lo, hi), p1 = _mm_unpackhi_epi16(lo, hi);
            if (!start) {
                p0 = _mm_add_epi32(_mm_loadu_si128(a), p0);
                p1 = _mm_add_epi32(_mm_loadu_si128(a + 1), p1);
            }
            _mm_storeu_si128(a, p0);
            _mm_storeu_si128(a + 1, p1);
        }
    }
#endif
    for (; i < n; ++i) sum[i] = (start ? 0 : sum[i]) + uint32_t{row[i]} * weight;
}

#ifdef POMURU_AVX2
__attribute__((target("avx2"))) void AddPlainAvx2(uint16_t* sum, const uint8_t* row, size_t n, bool start) {
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i + 16));
        auto* at = reinterpret_cast<__m256i*>(sum + i);
        __m256i v0 = _mm256_cvtepu8_epi16(b0), v1 = _mm256_cvtepu8_epi16(b1);
        if (!start) {
            v0 = _mm256_add_epi16(_mm256_loadu_si256(at), v0);
            v1 = _mm256_add_epi16(_mm256_loadu_si256(at + 1), v1);
        }
        _mm256_storeu_si256(at, v0);
        _mm256_storeu_si256(at + 1, v1);
    }
    AddPlain(sum + i, row + i, n - i, start);
}

__attribute__((target("avx2"))) void AddWeightedAvx2(uint32_t* sum, const uint8_t* row, size_t n, uint32_t weight,
                                                     bool start) {
    size_t i = 0;
    const __m256i w = _mm256_set1_epi32(static_cast<int>(weight));
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        auto* at = reinterpret_cast<__m256i*>(sum + i);
        __m256i p0 = _mm256_mullo_epi32(_mm256_cvtepu8_epi32(bytes), w);
        __m256i p1 = _mm256_mullo_epi32(_mm256_cvtepu8_epi32(_mm_srli_si128(bytes, 8)), w);
        if (!start) {
            p0 = _mm256_add_epi32(_mm256_loadu_si256(at), p0);
            p1 = _mm256_add_epi32(_mm256_loadu_si256(at + 1), p1);
        }
        _mm256_storeu_si256(at, p0);
        _mm256_storeu_si256(at + 1, p1);
    }
    AddWeighted(sum + i, row + i, n - i, weight, start);
}
#endif

using AddPlainFn = void (*)(uint16_t*, const uint8_t*, size_t, bool);
using AddWeightedFn = void (*)(uint32_t*, const uint8_t*, size_t, uint32_t, bool);

bool HasAvx2() {
#ifdef POMURU_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
#else
    return false;
#endif
}

uint8_t RoundToByte(uint64_t v, uint32_t fractionBits) {
    return static_cast<uint8_t>(std::min<uint64_t>((v + (uint64_t{1} << (fractionBits - 1))) >> fractionBits, 255));
}

// One row of bytes averaged across into 8.7 red, green, blue values of
// the target row, for rows too wide to be summed down first.
template <PixelOrder Order>
void AverageAcross(const uint8_t* row, const Coverage& across, uint16_t* out) {
    constexpr int kBytes = BytesOf(Order);
    constexpr int kRed = RedAt(Order);
    constexpr uint32_t kShift = kWeightBits - kFixedBits;
    const auto columns = static_cast<int32_t>(across.first.size());
    for (int32_t x = 0; x < columns; ++x, out += 3) {
        const uint16_t* w = across.WeightsOf(x);
        const uint8_t* p = row + static_cast<size_t>(across.first[x]) * kBytes;
        uint32_t r = 0, g = 0, b = 0;
        for (int32_t k = 0; k < across.count[x]; ++k, p += kBytes) {
            r += p[kRed] * uint32_t{w[k]};
            g += p[1] * uint32_t{w[k]};
            b += p[2 - kRed] * uint32_t{w[k]};
        }
        out[0] = static_cast<uint16_t>((r + (1u << (kShift - 1))) >> kShift);
        out[1] = static_cast<uint16_t>((g + (1u << (kShift - 1))) >> kShift);
        out[2] = static_cast<uint16_t>((b + (1u << (kShift - 1))) >> kShift);
    }
}

// Column averages in 8.7, one plane a channel (each padded with a group
// of zeros), averaged across into red, green, blue bytes: eight columns a
// step with pairwise multiply-adds.
void AverageAcrossPlanes(const int16_t* const planes[3], const Coverage& across, uint8_t* out) {
    constexpr uint32_t kShift = kWeightBits + kFixedBits;
    const auto columns = static_cast<int32_t>(across.first.size());
    for (int32_t x = 0; x < columns; ++x, out += 3) {
        const int16_t* w = reinterpret_cast<const int16_t*>(across.WeightsOf(x));
        const int32_t first = across.first[x];
        const int32_t groups = (across.count[x] + kWeightGroup - 1) / kWeightGroup;
        for (int c = 0; c < 3; ++c) {
            const int16_t* p = planes[c] + first;
            int32_t sum = 0;
#if defined(__SSE2__)
            __m128i acc = _mm_setzero_si128();
            for (int32_t g = 0; g < groups; ++g) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + g * kWeightGroup));
                const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + g * kWeightGroup));
                acc = _mm_add_epi32(acc, _mm_madd_epi16(v, k));
            }
            acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, 0x4E));
            acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, 0xB1));
            sum = _mm_cvtsi128_si32(acc);
#else
            for (int32_t k = 0; k < groups * kWeightGroup; ++k) sum += int32_t{p[k]} * w[k];
#endif
            out[c] = RoundToByte(static_cast<uint32_t>(sum), kShift);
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

#ifdef POMURU_AVX2
// Eight pixels of three 16-bit samples, spread over three vectors, into
// their three planes: each plane gathers its samples from all three.
__attribute__((target("ssse3"))) inline void StoreTriplets(__m128i a, __m128i b, __m128i c, int16_t* const samples[3],
                                                           size_t x) {
    const __m128i pick[3][3] = {
        {_mm_setr_epi8(0, 1, 6, 7, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
         _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 2, 3, 8, 9, 14, 15, -1, -1, -1, -1),
         _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 4, 5, 10, 11)},
        {_mm_setr_epi8(2, 3, 8, 9, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
         _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 4, 5, 10, 11, -1, -1, -1, -1, -1, -1),
         _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 6, 7, 12, 13)},
        {_mm_setr_epi8(4, 5, 10, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
         _mm_setr_epi8(-1, -1, -1, -1, 0, 1, 6, 7, 12, 13, -1, -1, -1, -1, -1, -1),
         _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, 3, 8, 9, 14, 15)},
    };
    for (int k = 0; k < 3; ++k) {
        const __m128i v = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, pick[k][0]), _mm_shuffle_epi8(b, pick[k][1])),
                                       _mm_shuffle_epi8(c, pick[k][2]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(samples[k] + x), v);
    }
}

// Eight pixels of three 16-bit samples a step.
__attribute__((target("ssse3"))) size_t SplitTripletsShuffled(const uint16_t* row, size_t columns,
                                                             int16_t* const samples[3]) {
    size_t x = 0;
    for (; x + 8 <= columns; x += 8, row += 24) {
        StoreTriplets(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)),
                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 8)),
                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 16)), samples, x);
    }
    return x;
}

// The column averages of a target row straight into the planes, eight
// pixels of three samples a step, with the very operations of the plain
// path (the exact integer total, its single-precision scaling, rounding to
// nearest and signed saturation), so that every value is the same.
__attribute__((target("avx2"))) size_t ColumnPlanesAvx2(const uint16_t* p, const uint8_t* first, uint32_t firstWeight,
                                                        const uint8_t* last, uint32_t lastWeight, size_t columns,
                                                        uint32_t whole, float factor, int16_t* const samples[3]) {
    const __m256i wholeWeight = _mm256_set1_epi32(static_cast<int>(whole));
    const __m256i wf = _mm256_set1_epi32(static_cast<int>(firstWeight));
    const __m256i wl = _mm256_set1_epi32(static_cast<int>(lastWeight));
    const __m256 scale = _mm256_set1_ps(factor);
    size_t x = 0;
    for (; x + 8 <= columns; x += 8, p += 24, first += 24, last += 24) {
        // packs works within each half: put the halves back in order.
        __m256i t[3];
        for (int k = 0; k < 3; ++k) {
            const __m256i v = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8 * k)));
            const __m256i f = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first + 8 * k)));
            const __m256i l = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(last + 8 * k)));
            const __m256i total = _mm256_add_epi32(
                _mm256_mullo_epi32(v, wholeWeight),
                _mm256_add_epi32(_mm256_mullo_epi32(f, wf), _mm256_mullo_epi32(l, wl)));
            t[k] = _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(total), scale));
        }
        const __m256i ab = _mm256_permute4x64_epi64(_mm256_packs_epi32(t[0], t[1]), 0xD8);
        const __m256i cc = _mm256_permute4x64_epi64(_mm256_packs_epi32(t[2], t[2]), 0xD8);
        StoreTriplets(_mm256_castsi256_si128(ab), _mm256_extracti128_si256(ab, 1), _mm256_castsi256_si128(cc), samples,
                      x);
    }
    return x;
}

// AverageAcrossPlanes with the three channels of a pixel summed up
// together: the same sums and roundings, fewer steps.
__attribute__((target("avx2"))) void AverageAcrossPlanesAvx2(const int16_t* const planes[3], const int32_t* first,
                                                             const int32_t* count, const uint16_t* weights,
                                                             int32_t span, int32_t columns, uint8_t* out) {
    constexpr uint32_t kShift = kWeightBits + kFixedBits;
    const __m128i half = _mm_set1_epi32(1 << (kShift - 1));
    for (int32_t x = 0; x < columns; ++x, out += 3) {
        const int16_t* wx = reinterpret_cast<const int16_t*>(weights + static_cast<size_t>(x) * span);
        const int32_t groups = (count[x] + kWeightGroup - 1) / kWeightGroup;
        __m128i acc[3] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
        for (int32_t g = 0; g < groups; ++g) {
            const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(wx + g * kWeightGroup));
            for (int c = 0; c < 3; ++c) {
                const __m128i v =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes[c] + first[x] + g * kWeightGroup));
                acc[c] = _mm_add_epi32(acc[c], _mm_madd_epi16(v, k));
            }
        }
        const __m128i sums = _mm_hadd_epi32(_mm_hadd_epi32(acc[0], acc[1]), _mm_hadd_epi32(acc[2], acc[2]));
        // The sums are below 2^31 and their bytes below 2^11: the packs
        // saturate exactly where the plain path stops at 255.
        const __m128i shifted = _mm_srli_epi32(_mm_add_epi32(sums, half), kShift);
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(shifted, shifted), shifted);
        const int packed = _mm_cvtsi128_si32(bytes);
        std::memcpy(out, &packed, 3);
    }
}
#endif

// Interleaved column averages into red, green and blue planes.
template <PixelOrder Order>
struct SplitPlanesFn {
    static void Run(const uint16_t* row, size_t columns, int16_t* const planes[3]) {
        constexpr int kBytes = BytesOf(Order);
        constexpr int kRed = RedAt(Order);
        size_t x = 0;
#ifdef POMURU_AVX2
        if constexpr (kBytes == 3) {
            static const bool ssse3 = __builtin_cpu_supports("ssse3");
            int16_t* const samples[3] = {planes[kRed], planes[1], planes[2 - kRed]};
            if (ssse3) x = SplitTripletsShuffled(row, columns, samples);
            row += kBytes * x;
        }
#endif
        for (; x < columns; ++x, row += kBytes) {
            planes[0][x] = static_cast<int16_t>(row[kRed]);
            planes[1][x] = static_cast<int16_t>(row[1]);
            planes[2][x] = static_cast<int16_t>(row[2 - kRed]);
        }
    }
};

// The most target rows one source row can fall in.
int32_t RingRowsFor(int32_t height, int32_t targetHeight) {
    return std::min<int32_t>((targetHeight + height - 1) / height + 1, targetHeight);
}

bool SumsAcrossFirst(int32_t width, PixelOrder order, int32_t ringRows, size_t maxSumBytes) {
    const size_t rowBytes = static_cast<size_t>(width) * BytesOf(SummedOrder(order));
    return rowBytes * ringRows * (sizeof(uint16_t) + sizeof(uint32_t)) > maxSumBytes;
}

}  // namespace

// Target row y is the weighted sum of the source rows it covers, divided
// by their total weight; integer sums keep a flat colour exactly flat at
// any ratio. The rows arrive one by one; the sums of the target rows a
// source row falls in are kept open in a ring, and a target row is
// averaged across and stored the moment its last source row has been added.
struct AreaAverager::State {
    int32_t width, height;
    PixelOrder order, summedOrder;
    const uint8_t* palette;
    int32_t targetWidth, targetHeight;
    Coverage across;
    RowSpans down;
    bool acrossFirst;  // each row averaged across before summing down
    size_t sumLength;  // values in one open sum
    int32_t ringRows;
    // Rows summed down whole: plain sums of the rows wholly inside a target
    // row (widened to 32 bits every few hundred rows for very tall
    // pictures, which keep weighted sums of its two partly covered rows).
    // Otherwise the partly covered first row is kept as it came, and the
    // last is at hand when the target row is finished: two rows weighed
    // once instead of summed wide.
    std::vector<uint16_t> plain;
    std::vector<uint32_t> plainWide, weighted;
    std::vector<uint8_t> firstRows;
    std::vector<uint32_t> plainRows;  // rows in each open plain sum since it was widened
    // Sums not yet started since their target row opened, so that the
    // first row stores instead of adding and nothing need be cleared.
    std::vector<uint8_t> plainFresh, weightedFresh;
    AddPlainFn addPlain = AddPlain;
    AddWeightedFn addWeighted = AddWeighted;
    // Rows averaged across first: weighted 8.7 column averages.
    std::vector<uint64_t> wide;
    std::vector<uint8_t> expanded;   // an indexed row's colours
    std::vector<uint16_t> fixedRow;  // a row averaged across, in 8.7 fixed point
    std::vector<uint16_t> column;    // a target row's column averages, 8.7
    std::vector<int16_t> planes;     // the same, one padded plane a channel
    std::vector<uint8_t> target;     // red, green, blue, targetWidth x targetHeight
    int32_t nextSource = 0, nextTarget = 0;
    // A weighted sum over a whole target row times this, shifted down by
    // kScaleBits, is its 8.7 average.
    static constexpr uint32_t kScaleBits = 40;
    uint64_t scale;
    float floatScale;

    State(int32_t w, int32_t h, PixelOrder o, const uint8_t* p, int32_t tw, int32_t th, size_t maxSumBytes)
        : width(w), height(h), order(o), summedOrder(SummedOrder(o)), palette(p), targetWidth(tw),
          targetHeight(th), across(w, tw), down(h, th) {
        ringRows = RingRowsFor(h, th);
        const size_t rowBytes = static_cast<size_t>(w) * BytesOf(summedOrder);
        acrossFirst = SumsAcrossFirst(w, o, ringRows, maxSumBytes);
        sumLength = acrossFirst ? 3 * static_cast<size_t>(tw) : rowBytes;
        const size_t ring = sumLength * static_cast<size_t>(ringRows);
        if (acrossFirst) {
            wide.resize(ring);
            fixedRow.resize(3 * static_cast<size_t>(tw));
        } else {
            plain.resize(ring);
            if (NeedsWidening(h, th)) {
                weighted.resize(ring);
            } else {
                firstRows.resize(ring);
            }
            column.resize(sumLength);
            planes.assign(3 * (static_cast<size_t>(w) + kWeightGroup), 0);
            if (NeedsWidening(h, th)) plainWide.resize(ring);
        }
        plainRows.resize(static_cast<size_t>(ringRows));
        plainFresh.assign(static_cast<size_t>(ringRows), 1);
        weightedFresh.assign(static_cast<size_t>(ringRows), 1);
#ifdef POMURU_AVX2
        if (HasAvx2()) {
            addPlain = AddPlainAvx2;
            addWeighted = AddWeightedAvx2;
        }
#endif
        if (order == PixelOrder::Indexed) expanded.resize(rowBytes);
        target.assign(3 * static_cast<size_t>(tw) * th, 0);
        // (128 / height) x 2^40, for sums that total height x the average.
        scale = ((uint64_t{1} << (kScaleBits + kFixedBits)) + static_cast<uint64_t>(h) / 2) / static_cast<uint64_t>(h);
        floatScale = static_cast<float>((1u << kFixedBits) / static_cast<double>(h));
    }

    // Whole rows in one target row: at most ceil(h / th) - 1.
    static bool NeedsWidening(int32_t h, int32_t th) {
        return (h + th - 1) / th >= static_cast<int32_t>(kPlainRowsPerFlush);
    }

    static size_t BytesFor(int32_t w, int32_t h, PixelOrder o, int32_t tw, int32_t th, size_t maxSumBytes) {
        const int32_t ring = RingRowsFor(h, th);
        const size_t rowBytes = static_cast<size_t>(w) * BytesOf(SummedOrder(o));
        size_t bytes = Coverage::BytesFor(w, tw) + RowSpans::BytesFor(th) + 3 * static_cast<size_t>(tw) * th;
        if (SumsAcrossFirst(w, o, ring, maxSumBytes)) {
            bytes += 3 * static_cast<size_t>(tw) * (ring * sizeof(uint64_t) + sizeof(uint16_t));
        } else {
            bytes += rowBytes * ring * (sizeof(uint16_t) + (NeedsWidening(h, th) ? 2 * sizeof(uint32_t) : 1)) +
                     rowBytes * sizeof(uint16_t) + 3 * (static_cast<size_t>(w) + kWeightGroup) * sizeof(int16_t);
        }
        if (o == PixelOrder::Indexed) bytes += rowBytes;
        return bytes;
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
            if (s > down.last[y]) continue;
            const size_t slot = static_cast<size_t>(y % ringRows);
            if (s == down.first[y]) Open(slot);
            const bool whole = s != down.first[y] && s != down.last[y];
            const uint32_t weight = !whole && s == down.first[y] ? down.firstWeight[y]
                                    : !whole                     ? down.lastWeight[y]
                                                                 : down.whole;
            if (acrossFirst) {
                uint64_t* sum = &wide[slot * sumLength];
                for (size_t i = 0; i < sumLength; ++i) sum[i] += uint64_t{fixedRow[i]} * weight;
            } else if (whole) {
                addPlain(&plain[slot * sumLength], row, sumLength, plainFresh[slot]);
                plainFresh[slot] = 0;
                if (++plainRows[slot] == kPlainRowsPerFlush && !plainWide.empty()) Widen(slot);
            } else if (weighted.empty()) {
                if (s == down.first[y] && s != down.last[y]) std::memcpy(&firstRows[slot * sumLength], row, sumLength);
            } else {
                addWeighted(&weighted[slot * sumLength], row, sumLength, weight, weightedFresh[slot]);
                weightedFresh[slot] = 0;
            }
            if (s == down.last[y]) {
                Finish(y, slot, row);
                nextTarget = y + 1;
            }
        }
    }

    // A picture held whole is handed over in one go: the rows wholly inside
    // one target row of a very tall picture are summed there directly,
    // without the per-row work, which would otherwise dominate a picture
    // only a pixel or two wide.
    void AddRows(const uint8_t* top, ptrdiff_t step, int32_t count) {
        while (count > 0 && nextSource < height) {
            const int32_t y = nextTarget, s = nextSource;
            if (plainWide.empty() || order == PixelOrder::Indexed || y >= targetHeight || s <= down.first[y] ||
                s >= down.last[y]) {
                Add(top);
                top += step;
                --count;
                continue;
            }
            const int32_t run = std::min(count, down.last[y] - s);
            uint32_t* sum = &plainWide[static_cast<size_t>(y % ringRows) * sumLength];
            for (int32_t r = 0; r < run; ++r, top += step)
                for (size_t i = 0; i < sumLength; ++i) sum[i] += top[i];
            nextSource += run;
            count -= run;
        }
    }

    void Open(size_t slot) {
        const size_t at = slot * sumLength;
        plainRows[slot] = 0;
        plainFresh[slot] = weightedFresh[slot] = 1;
        if (acrossFirst) std::fill_n(&wide[at], sumLength, uint64_t{0});
        if (!plainWide.empty()) std::fill_n(&plainWide[at], sumLength, uint32_t{0});
    }

    void Widen(size_t slot) {
        const size_t at = slot * sumLength;
        for (size_t i = 0; i < sumLength; ++i) plainWide[at + i] += plain[at + i];
        plainFresh[slot] = 1;
        plainRows[slot] = 0;
    }

    void Finish(int32_t y, size_t slot, const uint8_t* lastRow) {
        uint8_t* out = &target[3 * static_cast<size_t>(y) * targetWidth];
        const size_t at = slot * sumLength;
        if (acrossFirst) {
            // Sums of 8.7 values: 7 bits further down to bytes.
            constexpr uint32_t kToByte = kScaleBits + 2 * kFixedBits;
            for (size_t i = 0; i < sumLength; ++i) {
                const unsigned __int128 v = static_cast<unsigned __int128>(wide[at + i]) * scale +
                                            (static_cast<unsigned __int128>(1) << (kToByte - 1));
                out[i] = static_cast<uint8_t>(std::min<uint64_t>(static_cast<uint64_t>(v >> kToByte), 255));
            }
            return;
        }
        // Every target row has a partly covered first row; one too short
        // to hold a whole row has no plain sum.
        if (plainFresh[slot]) std::fill_n(&plain[at], sumLength, uint16_t{0});
        const size_t stride = static_cast<size_t>(width) + kWeightGroup;
        int16_t* const split[3] = {planes.data(), planes.data() + stride, planes.data() + 2 * stride};
        if (!weighted.empty()) {
            WideColumnAverages(at, column.data());
            Dispatch<SplitPlanesFn>(summedOrder, column.data(), static_cast<size_t>(width), split);
            AverageAcrossPlanes(split, across, out);
            return;
        }
        // A target row within one source row weighs that row once.
        const bool single = down.first[y] == down.last[y];
        const uint8_t* first = single ? lastRow : &firstRows[at];
        const uint32_t firstWeight = down.firstWeight[y], lastWeight = single ? 0 : down.lastWeight[y];
#ifdef POMURU_AVX2
        if (HasAvx2() && BytesOf(summedOrder) == 3) {
            const int red = RedAt(summedOrder);
            int16_t* const samples[3] = {split[red], split[1], split[2 - red]};
            const size_t done = ColumnPlanesAvx2(&plain[at], first, firstWeight, lastRow, lastWeight,
                                                 static_cast<size_t>(width), down.whole, floatScale, samples);
            // The last few pixels the plain way.
            const size_t rest = static_cast<size_t>(width) - done;
            if (rest > 0) {
                ColumnAverages(&plain[at + 3 * done], first + 3 * done, firstWeight, lastRow + 3 * done, lastWeight,
                               column.data(), 3 * rest);
                int16_t* const tail[3] = {split[0] + done, split[1] + done, split[2] + done};
                Dispatch<SplitPlanesFn>(summedOrder, column.data(), rest, tail);
            }
            AverageAcrossPlanesAvx2(split, across.first.data(), across.count.data(), across.weights.data(), across.span,
                                    targetWidth, out);
            return;
        }
#endif
        ColumnAverages(&plain[at], first, firstWeight, lastRow, lastWeight, column.data(), sumLength);
        Dispatch<SplitPlanesFn>(summedOrder, column.data(), static_cast<size_t>(width), split);
        AverageAcrossPlanes(split, across, out);
    }

    // Each column's sum over the target row, whole rows weighing dst, as
    // an 8.7 average: very tall pictures, with wide sums.
    void WideColumnAverages(size_t at, uint16_t* column) const {
        const uint16_t* p = &plain[at];
        const uint32_t* w = &weighted[at];
        const uint32_t* pw = &plainWide[at];
        const uint32_t whole = down.whole;
        for (size_t i = 0; i < sumLength; ++i) {
            const uint64_t total = uint64_t{whole} * (uint64_t{p[i]} + pw[i]) + w[i];
            column[i] = static_cast<uint16_t>((total * scale + (uint64_t{1} << (kScaleBits - 1))) >> kScaleBits);
        }
    }

    // The same for every other picture: the plain sum, the first row and
    // the last row, each with its weight. Every total is below 2^28 (fewer
    // than 256 whole rows of 255 weighing at most 4096, and two partial
    // ones): single precision comes within 0.01 of each 8.7 value, so a
    // flat colour's rounds to it exactly.
    void ColumnAverages(const uint16_t* p, const uint8_t* first, uint32_t firstWeight, const uint8_t* last,
                        uint32_t lastWeight, uint16_t* column, size_t length) const {
        const uint32_t whole = down.whole;
        size_t i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i wholeWeight = _mm_set1_epi16(static_cast<short>(whole));
        const __m128i wf = _mm_set1_epi16(static_cast<short>(firstWeight));
        const __m128i wl = _mm_set1_epi16(static_cast<short>(lastWeight));
        const __m128 factor = _mm_set1_ps(floatScale);
        auto product = [](__m128i v, __m128i weight, __m128i& lo, __m128i& hi) {
            const __m128i l = _mm_mullo_epi16(v, weight), h = _mm_mulhi_epu16(v, weight);
            lo = _mm_unpacklo_epi16(l, h);
            hi = _mm_unpackhi_epi16(l, h);
        };
        for (; i + 8 <= length; i += 8) {
            __m128i p0, p1, f0, f1, l0, l1;
            product(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), wholeWeight, p0, p1);
            product(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first + i)), zero), wf, f0, f1);
            product(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(last + i)), zero), wl, l0, l1);
            const __m128i t0 = _mm_add_epi32(p0, _mm_add_epi32(f0, l0));
            const __m128i t1 = _mm_add_epi32(p1, _mm_add_epi32(f1, l1));
            // Rounded to nearest; 8.7 values fit signed 16 bits.
            const __m128i c0 = _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(t0), factor));
            const __m128i c1 = _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(t1), factor));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(column + i), _mm_packs_epi32(c0, c1));
        }
#endif
        for (; i < length; ++i) {
            const uint32_t total = whole * p[i] + firstWeight * first[i] + lastWeight * last[i];
            column[i] = static_cast<uint16_t>(std::lrint(static_cast<float>(total) * floatScale));
        }
    }
};

AreaAverager::AreaAverager(int32_t width, int32_t height, PixelOrder order, const uint8_t* palette,
                           int32_t targetWidth, int32_t targetHeight, size_t maxSumBytes) {
    if (width <= 0 || height <= 0 || targetWidth <= 0 || targetHeight <= 0) return;
    if (targetWidth > kMaxTargetSide || targetHeight > kMaxTargetSide) return;
    if (order == PixelOrder::Indexed && !palette) return;
    state_ = std::make_unique<State>(width, height, order, palette, targetWidth, targetHeight, maxSumBytes);
}

AreaAverager::~AreaAverager() = default;

size_t AreaAverager::BytesFor(int32_t width, int32_t height, PixelOrder order, int32_t targetWidth,
                              int32_t targetHeight, size_t maxSumBytes) {
    if (width <= 0 || height <= 0 || targetWidth <= 0 || targetHeight <= 0) return 0;
    return sizeof(State) + State::BytesFor(width, height, order, targetWidth, targetHeight, maxSumBytes);
}

void AreaAverager::AddRow(const uint8_t* row) {
    if (state_ && row) state_->Add(row);
}

void AreaAverager::AddRows(const uint8_t* top, ptrdiff_t step, int32_t count) {
    if (state_ && top) state_->AddRows(top, step, count);
}

platform::Result AreaAverager::DrawTo(platform::Surface& surface, int32_t x, int32_t y) const {
    if (!state_) return platform::Result::InvalidParams;
    const platform::Rect r{x, y, x + state_->targetWidth, y + state_->targetHeight};
    platform::Lock lock;
    const platform::Result locked = surface.LockRect(&r, lock);
    if (locked != platform::Result::Ok) return locked;
    const Packer packer(lock.masks);
    const uint8_t* src = state_->target.data();
    for (int32_t row = 0; row < lock.height; ++row) {
        uint8_t* dst = lock.bits + static_cast<size_t>(row) * lock.pitch;
        for (int32_t col = 0; col < lock.width; ++col, src += 3) packer.Store(dst, col, packer.Pack(src[0], src[1], src[2]));
    }
    surface.Unlock();
    return platform::Result::Ok;
}

platform::Result CopyPictureToSurface(platform::Surface& surface, int32_t x, int32_t y, const PictureRows& picture) {
    if (!Usable(picture)) return platform::Result::InvalidParams;
    const platform::Rect r{x, y, x + picture.width, y + picture.height};
    platform::Lock lock;
    const platform::Result locked = surface.LockRect(&r, lock);
    if (locked != platform::Result::Ok) return locked;
    const Packer packer(lock.masks);
    Dispatch<CopyFn>(picture.order, lock, picture, packer);
    surface.Unlock();
    return platform::Result::Ok;
}

platform::Result StretchPictureToSurface(platform::Surface& surface, const platform::Rect& dst,
                                         const PictureRows& picture) {
    if (!Usable(picture) || dst.Width() <= 0 || dst.Height() <= 0) return platform::Result::InvalidParams;
    AreaAverager averager(picture.width, picture.height, picture.order, picture.palette, dst.Width(), dst.Height());
    averager.AddRows(picture.top, picture.step, picture.height);
    return averager.DrawTo(surface, dst.left, dst.top);
}

// The turned picture's columns are the stored rows. Down the turned
// picture, each stored row is summed over every target row at once, with
// the weights and the rounding to 8.7 the averager gives a column; across,
// each row's 8.7 values are added into the target columns it falls in,
// with the averager's weights, and rounded to bytes at the end: the same
// integers in the same roundings, so the same bytes. (The averager sums
// down first for every picture a screen-sized fit of a photo can give.)
struct TurnedAverager::State {
    int32_t width, height;  // as stored
    PixelOrder order;
    const uint8_t* palette;
    int32_t targetWidth, targetHeight;
    bool fromTheRight;
    Coverage across;  // over the stored rows, the turned picture's columns
    RowSpans down;    // over a stored row, the turned picture's height
    bool widened;     // the averager's exact path for very tall columns
    uint64_t scale;
    float floatScale;
    std::vector<uint16_t> column;  // one stored row averaged down: 8.7, three a target row
    std::vector<int32_t> sums;     // red, green, blue, targetWidth x targetHeight
    int32_t nextRow = 0;

    static constexpr uint32_t kScaleBits = 40;

    State(int32_t w, int32_t h, PixelOrder o, const uint8_t* p, int32_t tw, int32_t th, bool right)
        : width(w), height(h), order(o), palette(p), targetWidth(tw), targetHeight(th), fromTheRight(right),
          across(h, tw), down(w, th) {
        widened = (w + th - 1) / th >= static_cast<int32_t>(kPlainRowsPerFlush);
        scale = ((uint64_t{1} << (kScaleBits + kFixedBits)) + static_cast<uint64_t>(w) / 2) / static_cast<uint64_t>(w);
        floatScale = static_cast<float>((1u << kFixedBits) / static_cast<double>(w));
        column.resize(3 * static_cast<size_t>(th));
        sums.assign(3 * static_cast<size_t>(tw) * th, 0);
    }

    // Nothing grows with the stored rows' length.
    static size_t BytesFor(int32_t h, int32_t tw, int32_t th) {
        return Coverage::BytesFor(h, tw) + RowSpans::BytesFor(th) + 3 * static_cast<size_t>(th) * sizeof(uint16_t) +
               3 * static_cast<size_t>(tw) * th * sizeof(int32_t);
    }

    uint16_t ToFixed(uint64_t total) const {
        if (widened) return static_cast<uint16_t>((total * scale + (uint64_t{1} << (kScaleBits - 1))) >> kScaleBits);
        return static_cast<uint16_t>(std::lrint(static_cast<float>(static_cast<uint32_t>(total)) * floatScale));
    }

    template <PixelOrder Order>
    void AverageDown(const uint8_t* row) {
        for (int32_t j = 0; j < targetHeight; ++j) {
            const int32_t first = down.first[j], last = down.last[j];
            uint64_t total[3] = {};
            const Rgb8 a = ReadPixel<Order>(row, first, palette);
            total[0] = uint64_t{a.r} * down.firstWeight[j];
            total[1] = uint64_t{a.g} * down.firstWeight[j];
            total[2] = uint64_t{a.b} * down.firstWeight[j];
            if (last != first) {
                uint64_t plain[3] = {};
                for (int32_t s = first + 1; s < last; ++s) {
                    const Rgb8 c = ReadPixel<Order>(row, s, palette);
                    plain[0] += c.r;
                    plain[1] += c.g;
                    plain[2] += c.b;
                }
                const Rgb8 z = ReadPixel<Order>(row, last, palette);
                total[0] += plain[0] * down.whole + uint64_t{z.r} * down.lastWeight[j];
                total[1] += plain[1] * down.whole + uint64_t{z.g} * down.lastWeight[j];
                total[2] += plain[2] * down.whole + uint64_t{z.b} * down.lastWeight[j];
            }
            for (int c = 0; c < 3; ++c) column[3 * static_cast<size_t>(j) + c] = ToFixed(total[c]);
        }
    }

    void Add(const uint8_t* row) {
        if (nextRow >= height) return;
        const int32_t stored = nextRow++;
        switch (order) {
        case PixelOrder::Bgr: AverageDown<PixelOrder::Bgr>(row); break;
        case PixelOrder::Bgrx: AverageDown<PixelOrder::Bgrx>(row); break;
        case PixelOrder::Rgb: AverageDown<PixelOrder::Rgb>(row); break;
        case PixelOrder::Rgbx: AverageDown<PixelOrder::Rgbx>(row); break;
        case PixelOrder::Indexed: AverageDown<PixelOrder::Indexed>(row); break;
        }
        const int64_t x = fromTheRight ? height - 1 - stored : stored;
        const int64_t src = height, dst = targetWidth;
        const auto lo = static_cast<int32_t>(x * dst / src);
        const auto hi = static_cast<int32_t>(std::min<int64_t>(((x + 1) * dst - 1) / src, dst - 1));
        for (int32_t i = lo; i <= hi; ++i) {
            const int64_t k = x - across.first[i];
            if (k < 0 || k >= across.count[i]) continue;
            const int32_t w = across.WeightsOf(i)[k];
            for (int32_t j = 0; j < targetHeight; ++j) {
                int32_t* sum = &sums[3 * (static_cast<size_t>(j) * targetWidth + i)];
                const uint16_t* v = &column[3 * static_cast<size_t>(j)];
                sum[0] += int32_t{v[0]} * w;
                sum[1] += int32_t{v[1]} * w;
                sum[2] += int32_t{v[2]} * w;
            }
        }
    }
};

TurnedAverager::TurnedAverager(int32_t width, int32_t height, PixelOrder order, const uint8_t* palette,
                               int32_t targetWidth, int32_t targetHeight, bool fromTheRight) {
    if (width <= 0 || height <= 0 || targetWidth <= 0 || targetHeight <= 0) return;
    if (targetWidth > AreaAverager::kMaxTargetSide || targetHeight > AreaAverager::kMaxTargetSide) return;
    if (order == PixelOrder::Indexed && !palette) return;
    state_ = std::make_unique<State>(width, height, order, palette, targetWidth, targetHeight, fromTheRight);
}

TurnedAverager::~TurnedAverager() = default;

size_t TurnedAverager::BytesFor(int32_t width, int32_t height, int32_t targetWidth, int32_t targetHeight) {
    if (width <= 0 || height <= 0 || targetWidth <= 0 || targetHeight <= 0) return 0;
    return sizeof(State) + State::BytesFor(height, targetWidth, targetHeight);
}

void TurnedAverager::AddRow(const uint8_t* row) {
    if (state_ && row) state_->Add(row);
}

platform::Result TurnedAverager::DrawTo(platform::Surface& surface, int32_t x, int32_t y) const {
    if (!state_) return platform::Result::InvalidParams;
    const platform::Rect r{x, y, x + state_->targetWidth, y + state_->targetHeight};
    platform::Lock lock;
    const platform::Result locked = surface.LockRect(&r, lock);
    if (locked != platform::Result::Ok) return locked;
    const Packer packer(lock.masks);
    constexpr uint32_t kShift = kWeightBits + kFixedBits;
    const int32_t* sum = state_->sums.data();
    for (int32_t row = 0; row < lock.height; ++row) {
        uint8_t* dst = lock.bits + static_cast<size_t>(row) * lock.pitch;
        for (int32_t col = 0; col < lock.width; ++col, sum += 3) {
            const auto c = [&](int i) { return RoundToByte(static_cast<uint32_t>(sum[i]), kShift); };
            packer.Store(dst, col, packer.Pack(c(0), c(1), c(2)));
        }
    }
    surface.Unlock();
    return platform::Result::Ok;
}

platform::Result FlipRowsOf(platform::Surface& surface, const platform::Rect& rect) {
    platform::Lock lock;
    const platform::Result locked = surface.LockRect(&rect, lock);
    if (locked != platform::Result::Ok) return locked;
    const size_t bytes = static_cast<size_t>(lock.width) * (lock.masks.bitCount / 8);
    std::vector<uint8_t> spare(bytes);
    for (int32_t top = 0, bottom = lock.height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = lock.bits + static_cast<size_t>(top) * lock.pitch;
        uint8_t* b = lock.bits + static_cast<size_t>(bottom) * lock.pitch;
        std::memcpy(spare.data(), a, bytes);
        std::memcpy(a, b, bytes);
        std::memcpy(b, spare.data(), bytes);
    }
    surface.Unlock();
    return platform::Result::Ok;
}

}  // namespace gfx
