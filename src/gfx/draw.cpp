/*
 * Paints solid fills, frames, a translucent colour wash and two animated sprite copies onto
 * platform surfaces. Fills and frames have ColorToPixel turn the colour into the surface's own
 * pixel value before the device paints it. BlendRect instead locks the pixels and picks a loop by
 * bit depth and channel masks, with fixed shifts for the usual layouts and a general loop for the
 * rest. No state is kept between calls. Success is 0 from fills, frames and the pulsing sprite,
 * but 1 from BlendRect.
 */
#include "gfx/draw.h"

namespace gfx {

namespace {

struct Channel {
    uint32_t mask, shift, max;
};

Channel ChannelOf(uint32_t mask) {
    // A zero mask must stop here: CountLowBits would give 32, and shifting a 32-bit value by 32 is
    // undefined. For 0x07E0 the result is shift 5 and max 63.
    if (mask == 0) return {0, 0, 0};
    const uint32_t shift = CountLowBits(mask, 0);
    return {mask, shift, mask >> shift};
}

int ResultCode(platform::Result r) { return static_cast<int>(r); }

// GCC needs to be asked for the wider vectors and the loop vectoriser;
// clang vectorises these loops on its own and has no such attributes for
// templates.
#if defined(__clang__)
#define WASH_LOOP_ATTRIBUTES
#else
#define WASH_LOOP_ATTRIBUTES __attribute__((target_clones("avx2", "default"), optimize("O3")))
#endif

// The common layouts with their shifts known at compile time, so the
// compiler can wash many pixels per instruction. Every intermediate value
// of the 16-bit formula stays below 2^15 (63 * 255 + 62 * 255), so 16-bit
// lanes are exact.
template <uint32_t RedShift, uint32_t GreenShift, uint32_t RedMask, uint32_t GreenMask, uint32_t BlueMask>
WASH_LOOP_ATTRIBUTES void BlendFixed16(
    uint8_t* bits, int32_t pitch, int32_t width, int32_t height, uint16_t inv, uint16_t preR, uint16_t preG,
    uint16_t preB) {
    for (int32_t y = 0; y < height; ++y) {
        // The pitch counts bytes, so the row is found on the byte pointer before the cast to
        // pixels.
        auto* row = reinterpret_cast<uint16_t*>(bits + static_cast<size_t>(y) * pitch);
        for (int32_t x = 0; x < width; ++x) {
            const uint16_t p = row[x];
            const auto vr = static_cast<uint16_t>(static_cast<uint16_t>(((p & RedMask) >> RedShift) * inv + preR) >> 8);
            const auto vg =
                static_cast<uint16_t>(static_cast<uint16_t>(((p & GreenMask) >> GreenShift) * inv + preG) >> 8);
            const auto vb = static_cast<uint16_t>(static_cast<uint16_t>((p & BlueMask) * inv + preB) >> 8);
            row[x] = static_cast<uint16_t>((vr << RedShift) | (vg << GreenShift) | vb);
        }
    }
}

WASH_LOOP_ATTRIBUTES void BlendFixed8888(
    uint8_t* bits, int32_t pitch, int32_t width, int32_t height, uint32_t inv, uint32_t preR, uint32_t preG,
    uint32_t preB) {
    for (int32_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(bits + static_cast<size_t>(y) * pitch);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const uint32_t vr = (((p >> 16) & 0xFF) * inv + preR) >> 8;
            const uint32_t vg = (((p >> 8) & 0xFF) * inv + preG) >> 8;
            const uint32_t vb = ((p & 0xFF) * inv + preB) >> 8;
            row[x] = (vr << 16) + (vg << 8) + vb;
        }
    }
}

void BlendPixels16(const platform::Lock& lock, uint32_t colour, uint8_t alpha) {
    const Channel r = ChannelOf(lock.masks.red), g = ChannelOf(lock.masks.green), b = ChannelOf(lock.masks.blue);
    // The weights add up to 255 while the loops divide by 256, so a result cannot exceed the
    // channel's maximum and spill into its neighbour; even at alpha 0 a full 31 comes out as 30.
    const uint32_t a = alpha, inv = 255 - a;
    // The tint is the same for the whole area, so it is scaled and weighted once. For a 5-bit red,
    // colour byte 255 and alpha 128 it is (31 * 255 >> 8) * 128 = 3840, and a pixel red of 31
    // becomes (31 * 127 + 3840) >> 8 = 30.
    const uint32_t preR = ((r.max * (colour & 0xFF)) >> 8) * a;
    const uint32_t preG = ((g.max * ((colour >> 8) & 0xFF)) >> 8) * a;
    const uint32_t preB = ((b.max * ((colour >> 16) & 0xFF)) >> 8) * a;
    const auto u16 = [](uint32_t v) { return static_cast<uint16_t>(v); };
    if (lock.masks.red == 0xF800 && lock.masks.green == 0x07E0 && lock.masks.blue == 0x001F) {
        BlendFixed16<11, 5, 0xF800, 0x07E0, 0x001F>(lock.bits, lock.pitch, lock.width, lock.height, u16(inv),
                                                     u16(preR), u16(preG), u16(preB));
        return;
    }
    if (lock.masks.red == 0x7C00 && lock.masks.green == 0x03E0 && lock.masks.blue == 0x001F) {
        BlendFixed16<10, 5, 0x7C00, 0x03E0, 0x001F>(lock.bits, lock.pitch, lock.width, lock.height, u16(inv),
                                                     u16(preR), u16(preG), u16(preB));
        return;
    }
    for (int32_t y = 0; y < lock.height; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(lock.bits + static_cast<size_t>(y) * lock.pitch);
        for (int32_t x = 0; x < lock.width; ++x) {
            const uint32_t p = row[x];
            const uint32_t vr = (((p & r.mask) >> r.shift) * inv + preR) >> 8;
            const uint32_t vg = (((p & g.mask) >> g.shift) * inv + preG) >> 8;
            // Blue is taken to sit at bit 0, so its mask is used unshifted.
            const uint32_t vb = ((p & b.mask) * inv + preB) >> 8;
            row[x] = static_cast<uint16_t>((vr << r.shift) | (vg << g.shift) | vb);
        }
    }
}

void BlendPixels32(const platform::Lock& lock, uint32_t colour, uint8_t alpha) {
    const Channel r = ChannelOf(lock.masks.red), g = ChannelOf(lock.masks.green), b = ChannelOf(lock.masks.blue);
    const uint32_t a = alpha, inv = 255 - a;
    // The colour byte is masked here, not scaled: with 8-bit channels max is 0xFF and the byte
    // passes unchanged. The sums then stay within 255 * 255, so a result is at most 254.
    const uint32_t preR = ((colour & 0xFF) & r.max) * a;
    const uint32_t preG = (((colour >> 8) & 0xFF) & g.max) * a;
    const uint32_t preB = (((colour >> 16) & 0xFF) & b.max) * a;
    if (lock.masks.red == 0xFF0000 && lock.masks.green == 0x00FF00 && lock.masks.blue == 0x0000FF) {
        BlendFixed8888(lock.bits, lock.pitch, lock.width, lock.height, inv, preR, preG, preB);
        return;
    }
    for (int32_t y = 0; y < lock.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(lock.bits + static_cast<size_t>(y) * lock.pitch);
        for (int32_t x = 0; x < lock.width; ++x) {
            const uint32_t p = row[x];
            const uint32_t vr = (((p & r.mask) >> r.shift) * inv + preR) >> 8;
            const uint32_t vg = (((p & g.mask) >> g.shift) * inv + preG) >> 8;
            const uint32_t vb = ((p & b.mask) * inv + preB) >> 8;
            row[x] = (vr << r.shift) + (vg << g.shift) + vb;
        }
    }
}

}  // namespace

// Counts the run of low bits equal to bit, which must be 0 or 1. Called with 0 it gives a mask's
// shift, then with 1 on the shifted mask its width: 0x07E0 gives 5, then 0x3F gives 6.
uint32_t CountLowBits(uint32_t mask, uint32_t bit) {
    uint32_t count = 0;
    // A zero mask has no end of zero bits; 32 bounds it.
    while (count < 32 && (mask & 1u) == bit) {
        mask >>= 1;
        ++count;
    }
    return count;
}

uint32_t ColorToPixel(Surface& surface, uint32_t colour) {
    platform::Lock lock;
    // The lock is taken only to learn the channel masks. A failed lock returns 0, the same value
    // as black.
    if (surface.LockRect(nullptr, lock) != platform::Result::Ok) return 0;
    uint32_t pixel = 0;
    const uint32_t masks[3] = {lock.masks.red, lock.masks.green, lock.masks.blue};
    for (int i = 0; i < 3; ++i) {
        const uint32_t byte = (colour >> (8 * i)) & 0xFF;
        const uint32_t shift = CountLowBits(masks[i], 0);
        const uint32_t width = shift < 32 ? CountLowBits(masks[i] >> shift, 1) : 0;
        // Skips a channel the format lacks, and one wider than 8 bits, for which 8 - width would
        // wrap around.
        if (width == 0 || width > 8) continue;
        pixel |= (byte >> (8 - width)) << shift;
    }
    surface.Unlock();
    return pixel;
}

int FillSurfaceRect(Surface& surface, const Rect* rect, uint32_t colour) {
    const uint32_t pixel = ColorToPixel(surface, colour);
    return ResultCode(surface.ColorFill(rect, pixel));
}

int DrawFrameRect(Surface& surface, const Rect& rect, uint32_t packed) {
    int32_t t = static_cast<int32_t>(packed >> 24);
    // The top byte is the line's thickness, with 0 meaning 1: 0x030000FF draws a red frame 3
    // pixels thick.
    if (t == 0) t = 1;
    const uint32_t colour = packed & 0xFFFFFF;
    const Rect bars[4] = {
        {rect.left, rect.top, rect.right, rect.top + t},
        {rect.left, rect.bottom - t, rect.right, rect.bottom},
        {rect.left, rect.top, rect.left + t, rect.bottom},
        {rect.right - t, rect.top, rect.right, rect.bottom},
    };
    // The first refusal ends the loop, and the bars already drawn stay on the surface.
    for (const Rect& bar : bars) {
        const int result = FillSurfaceRect(surface, &bar, colour);
        if (result != 0) return result;
    }
    return 0;
}

int BlendRect(Surface& surface, const Rect* rect, uint32_t colour, uint8_t alpha, shared::Trace& trace) {
    platform::Lock lock;
    if (surface.LockRect(rect, lock) != platform::Result::Ok) {
        shared::DiagnosticTrace(trace, "ロックに失敗しました。");
        return 0;
    }
    if (lock.masks.bitCount == 16) {
        BlendPixels16(lock, colour, alpha);
    } else if (lock.masks.bitCount == 32) {
        BlendPixels32(lock, colour, alpha);
    }
    // A depth other than 16 or 32 bits leaves the pixels as they were and still returns 1.
    surface.Unlock();
    return 1;
}

void WaveSprite(uint16_t x, uint16_t y, Surface& target, const Rect& source, const Surface& atlas,
                uint16_t stripWidth, uint16_t phase, uint16_t amplitude) {
    // A zero strip width would divide by zero below and keep the loop from ever advancing.
    if (source.left >= source.right || stripWidth == 0) return;
    const float n = static_cast<float>(source.right - source.left) / static_cast<float>(stripWidth);
    const int32_t half = amplitude >> 1;
    const int32_t quarter = amplitude >> 2;
    const int32_t w = stripWidth;
    for (int32_t k = 1; source.left + (k - 1) * w < source.right; ++k) {
        Rect strip{source.left + (k - 1) * w, source.top, source.left + k * w, source.bottom};
        // Each strip trails the one to its left by half / n. With amplitude 64 and a 320-pixel
        // source in strips of 16, that is 32 / 20 = 1.6, so at phase 40 the tenth strip gets h =
        // 24.
        const float hf = static_cast<float>(phase) - static_cast<float>(k) * (static_cast<float>(half) / n);
        const int32_t h = hf < 0.0f ? 0 : static_cast<int32_t>(hf);
        if (h > y) strip.top += h - y;
        const int32_t dx = x + (k - 1) * w;
        int32_t dy;
        // The lift grows with h up to quarter, shrinks back to 0 at half and stays there. With
        // half 32 and quarter 16, h = 8 gives y - 8, 16 gives y - 16, 24 gives y - 8 and 40 gives
        // y.
        if (h > half) {
            dy = y;
        } else if (h >= quarter) {
            dy = y - (half - h);
        } else {
            dy = y - h;
        }
        target.BltFast(dx, dy, atlas, &strip, true);
    }
}

int DrawPulsingSprite(uint16_t x, uint16_t y, Surface& target, const Rect& source, const Surface& atlas,
                      uint16_t amplitude, uint8_t phase) {
    // A triangle over the phase: 128 is the peak and 192 is back down to 64. With amplitude 16,
    // phase 192 makes s = 8, added on all four sides.
    const int32_t f = phase <= 128 ? phase : 256 - phase;
    const double s = amplitude * (1.0 / 128.0) * f;
    // The step through int32_t matters, as converting a negative double straight to uint16_t is
    // undefined. Only the low 16 bits are kept, so -3 becomes 65533.
    auto wrap = [](double v) { return static_cast<int32_t>(static_cast<uint16_t>(static_cast<int32_t>(v))); };
    const Rect dst{wrap(x - s), wrap(y - s), wrap(x + (source.right - source.left) + s),
                   wrap(y + (source.bottom - source.top) + s)};
    return static_cast<int>(target.Blt(&dst, atlas, &source, true));
}

}  // namespace gfx
