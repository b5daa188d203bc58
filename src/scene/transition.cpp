#include "scene/transition.h"

#include <algorithm>

namespace scene {

namespace {

using platform::Rect;
using platform::Surface;

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr Rect kScreen{0, 0, kWidth, kHeight};

// What one frame of an effect draws with. Copies from a missing picture draw
// nothing; the blitter itself draws nothing for a rectangle not wholly on
// its surfaces, so the routines clip where a piece runs past an edge.
struct Frame {
    Surface& destination;
    const Surface* from;  // the outgoing screen
    const Surface* to;    // the incoming background
    int32_t param;
};

void CopyTo(Surface& destination, int32_t x, int32_t y, const Surface* picture, const Rect& part) {
    if (picture) destination.BltFast(x, y, *picture, &part, false);
}

void CopyInPlace(Surface& destination, const Surface* picture, const Rect& part) {
    CopyTo(destination, part.left, part.top, picture, part);
}

void CopyWhole(Surface& destination, const Surface* picture) {
    if (picture) destination.BltFast(0, 0, *picture, nullptr, false);
}

void Stretch(Surface& destination, const Rect& to, const Surface* picture, const Rect& from) {
    if (picture) destination.Blt(&to, *picture, &from, false);
}

// Band edges k * size / n are single-precision positions, truncated.
int32_t BandEdge(int32_t k, int32_t size, int32_t n) {
    return static_cast<int32_t>(static_cast<float>(k) * (static_cast<float>(size) / static_cast<float>(n)));
}

void DrawParam(Transitions& state, shared::Random& random) {
    state.TransitionParam = static_cast<int32_t>(shared::NextRandom(random) % 20 + 1);
}

// Effects 1 and 2: every band fills from its far edge towards its start
// at s / 5 pixels a frame.
int Blinds(int32_t& t, const Frame& f, bool vertical) {
    const int32_t n = f.param, size = vertical ? kWidth : kHeight;
    for (int32_t k = 1; k <= n; ++k) {
        const int32_t end = BandEdge(k, size, n), start = std::max(0, end - t / 5);
        CopyInPlace(f.destination, f.to, vertical ? Rect{start, 0, end, kHeight} : Rect{0, start, kWidth, end});
    }
    t += 26 - f.param;
    if (t / 5 <= size / n) return 0;
    CopyWhole(f.destination, f.to);
    t = 0;
    return 1;
}

// Effects 3 and 4: the odd band lines open both ways.
int SplitBlinds(int32_t& t, const Frame& f, bool vertical) {
    const int32_t n = f.param, size = vertical ? kWidth : kHeight;
    for (int32_t k = 1; k <= n; k += 2) {
        const int32_t line = BandEdge(k, size, n);
        const int32_t before = std::max(0, line - t / 5), after = std::min(size, line + t / 5);
        if (vertical) {
            CopyInPlace(f.destination, f.to, {before, 0, line, kHeight});
            CopyInPlace(f.destination, f.to, {line, 0, after, kHeight});
        } else {
            CopyInPlace(f.destination, f.to, {0, before, kWidth, line});
            CopyInPlace(f.destination, f.to, {0, line, kWidth, after});
        }
    }
    t += 26 - f.param;
    if (t / 5 <= size / n) return 0;
    if (vertical) CopyWhole(f.destination, f.to);
    t = 0;
    return 1;
}

// Effects 5 and 6: bands slide in one after another, each 100 steps behind
// the one above.
int SlidingBands(int32_t& t, const Frame& f, bool fromLeft) {
    const int32_t n = f.param, height = kHeight / n;
    for (int32_t c = 0; c < n; ++c) {
        const int32_t m = t - 100 * c;
        if (m <= 0) break;
        const int32_t top = c * height, bottom = c == n - 1 ? kHeight : top + height;
        const int32_t shown = std::min(m, kWidth);
        if (fromLeft) {
            CopyTo(f.destination, 0, top, f.to, {kWidth - shown, top, kWidth, bottom});
        } else {
            CopyTo(f.destination, kWidth - shown, top, f.to, {0, top, shown, bottom});
        }
    }
    t += f.param / 2 + 5 + 10;
    if (t <= 100 * n + kWidth) return 0;
    t = 0;
    return 1;
}

// Effects 7 and 8: rows further from the middle lag behind, one pixel per row.
int Chevron(int32_t& t, const Frame& f, bool fromRight) {
    for (int32_t j = 0; j <= 240; ++j) {
        int32_t left = 0, right = kWidth;
        if (fromRight) {
            left = std::max(0, kWidth + j - t);
        } else {
            right = std::min(kWidth, t - j);
        }
        for (int32_t y : {240 - j, 240 + j}) {
            if (left < right) CopyInPlace(f.destination, f.to, {left, y, right, y + 1});
        }
    }
    t += 30;
    if (t - 240 <= kWidth) return 0;
    t = 0;
    return 1;
}

// Effect 9: even strips enter from the left, odd ones from the right. The
// last pair may hold a strip past n, which covers the rows that the
// truncated strip height leaves at the bottom.
int StripsSideways(int32_t& t, const Frame& f) {
    const int32_t n = f.param, height = kHeight / n;
    for (int32_t pair = 0; pair < n; pair += 2) {
        for (int32_t i : {pair, pair + 1}) {
            const int32_t top = i * height, bottom = std::min((i + 1) * height, kHeight);
            if (top >= bottom) continue;
            if (i % 2 == 0) {
                CopyTo(f.destination, 0, top, f.to, {kWidth - t, top, kWidth, bottom});
            } else {
                CopyTo(f.destination, kWidth - t, top, f.to, {0, top, t, bottom});
            }
        }
    }
    t += 20;
    if (t <= kWidth) return 0;
    t = 0;
    return 1;
}

// Effect 10: even strips come down from the top, odd ones up from the bottom.
int StripsUpDown(int32_t& t, const Frame& f) {
    const int32_t n = f.param, width = kWidth / n;
    for (int32_t pair = 0; pair <= n; pair += 2) {
        for (int32_t i : {pair, pair + 1}) {
            const int32_t left = i * width, right = std::min((i + 1) * width, kWidth);
            if (left >= right) continue;
            if (i % 2 == 0) {
                CopyTo(f.destination, left, 0, f.to, {left, kHeight - t, right, kHeight});
            } else {
                CopyTo(f.destination, left, kHeight - t, f.to, {left, 0, right, t});
            }
        }
    }
    t += 20;
    if (t <= kHeight) return 0;
    t = 0;
    return 1;
}

// Effect 11: each row opens from the middle column, rows further from the
// middle row later.
int Diamond(int32_t& t, const Frame& f) {
    for (int32_t j = 0; j <= 240; ++j) {
        if (t <= j) continue;
        const int32_t half = t - j;
        const int32_t left = std::max(0, 320 - half), right = std::min(kWidth, 320 + half);
        for (int32_t y : {240 - j, 240 + j}) CopyInPlace(f.destination, f.to, {left, y, right, y + 1});
    }
    t += 20;
    if (t - 240 <= 320) return 0;
    t = 0;
    return 1;
}

// Effects 12 and 13: 40 by 30 cells open along the anti-diagonals from the
// top-left corner.
int OpeningCells(Transitions& state, shared::Random& random, uint32_t systemMs, const Frame& f, bool styleOne) {
    if (styleOne) {
        state.cellStyle = 1;
    } else {
        shared::SeedRandom(random, systemMs);
        if (state.cellStyle == 0) state.cellStyle = shared::NextRandom(random) % 2 == 0 ? 1 : 2;
    }
    const int32_t p = state.cellProgress;
    // Cells past the 16 by 16 that fit on the screen would draw nothing.
    for (int32_t r = 0; r < p && r < 16; ++r) {
        for (int32_t c = 0; c < p - r && c < 16; ++c) {
            const int32_t x = c * 40, y = r * 30;
            const int32_t w = std::min((p - r - c) % 256, 20);
            const Rect cell{x, y, x + 40, y + 30}, strip{x + 20 - w, y, x + 20 + w, y + 30};
            if (state.cellStyle == 1) {
                Stretch(f.destination, strip, f.to, cell);
            } else {
                Stretch(f.destination, cell, f.to, strip);
            }
        }
    }
    ++state.cellProgress;
    if (state.cellProgress != 53) return 0;
    state.cellProgress = 0;
    return 1;
}

// Effect 14: the outgoing tiles shrink towards their centres.
int ShrinkingTiles(uint8_t& k, const Frame& f) {
    const int32_t size = f.param > 10 ? 64 : 32;
    for (int32_t y = 0; y < kHeight; y += size) {
        for (int32_t x = 0; x < kWidth; x += size) {
            const Rect tile{x + k, y + k, std::min(x + size - k, kWidth), std::min(y + size - k, kHeight)};
            if (tile.left < tile.right && tile.top < tile.bottom) CopyInPlace(f.destination, f.from, tile);
        }
    }
    ++k;
    if (k != size / 2) return 0;
    k = 0;
    return 1;
}

// Effect 15: the outgoing screen shrinks into the middle.
int ShrinkingPicture(int32_t& t, const Frame& f) {
    if (4 * t < 320) Stretch(f.destination, {4 * t, 3 * t, kWidth - 4 * t, kHeight - 3 * t}, f.from, kScreen);
    t += 5;
    if (4 * t <= 320) return 0;
    t = 0;
    return 1;
}

// Effect 16: a zoom out of the incoming picture's centre, then a damped
// swing between shrunk (z > 0) and magnified (z < 0) views.
int ZoomAndBounce(Transitions& state, const Frame& f) {
    constexpr int32_t step = 7;
    int32_t& z = state.zoom;
    int32_t& phase = state.zoomPhase;
    if (phase == 0 && 4 * z < 320)
        Stretch(f.destination, kScreen, f.to, {320 - 4 * z, 240 - 3 * z, 320 + 4 * z, 240 + 3 * z});
    bool swing = phase != 0;
    if (4 * z > 320) {
        if (phase == 0) {
            phase = 1;
            z = 0;
        }
        swing = true;
    }
    if (swing) {
        if (z > 0) {
            Stretch(f.destination, {4 * z, 3 * z, kWidth - 4 * z, kHeight - 3 * z}, f.to, kScreen);
        } else {
            Stretch(f.destination, kScreen, f.to, {-4 * z, -3 * z, kWidth + 4 * z, kHeight + 3 * z});
        }
    }
    if (phase == 0) {
        z += step + 3;
    } else if (phase % 2 == 1) {
        z += step + 6;
        if (z > (5 - phase) * 8) ++phase;
    } else {
        z -= step + 5;
        if (z < 5 * phase - 50) ++phase;
    }
    if (z != 0 || phase <= 5) return 0;
    CopyWhole(f.destination, f.to);
    z = 0;
    phase = 0;
    return 1;
}

// Effect 17: blocks of the outgoing screen fall away over the incoming one.
int FallingBlocks(Transitions& state, const Frame& f) {
    const int32_t p = f.param;
    return FallingBlocksTransition(state, f.destination, f.from, static_cast<uint16_t>((p & 0xCC) * 8 + 8),
                                   static_cast<uint16_t>((p & 0x66) * 8 + 8), 2, static_cast<uint8_t>(p));
}

int RunEffect(Transitions& state, shared::Random& random, uint32_t systemMs, const Frame& f, uint8_t number) {
    int32_t& t = state.TransitionProgress[number <= 15 ? number : 0];
    switch (number) {
        case 1: return Blinds(t, f, false);
        case 2: return Blinds(t, f, true);
        case 3: return SplitBlinds(t, f, false);
        case 4: return SplitBlinds(t, f, true);
        case 5: return SlidingBands(t, f, true);
        case 6: return SlidingBands(t, f, false);
        case 7: return Chevron(t, f, true);
        case 8: return Chevron(t, f, false);
        case 9: return StripsSideways(t, f);
        case 10: return StripsUpDown(t, f);
        case 11: return Diamond(t, f);
        case 12: return OpeningCells(state, random, systemMs, f, false);
        case 13: return OpeningCells(state, random, systemMs, f, true);
        case 14: return ShrinkingTiles(state.tileInset, f);
        case 15: return ShrinkingPicture(t, f);
        case 16: return ZoomAndBounce(state, f);
        default: return FallingBlocks(state, f);
    }
}

}  // namespace

int RunTransition(Transitions& state, shared::Random& random, uint32_t systemMs, Surface& destination,
                  const Surface* oldPicture, const Surface* newPicture, uint8_t number) {
    if (!oldPicture || number < 1 || number > kTransitionEffects) return 0;
    if (state.TransitionParam < 1 || state.TransitionParam > 20) DrawParam(state, random);
    // Effect 16 draws over the previous frame, pointer sprite and all.
    if (number <= 13) {
        CopyWhole(destination, oldPicture);
    } else if (number != 16) {
        CopyWhole(destination, newPicture);
    }
    const Frame frame{destination, oldPicture, newPicture, state.TransitionParam};
    if (RunEffect(state, random, systemMs, frame, number) == 0) return 0;
    CopyWhole(destination, newPicture);
    DrawParam(state, random);
    return 1;
}

void RestartTransitions(Transitions& state) {
    std::fill(std::begin(state.TransitionProgress), std::end(state.TransitionProgress), 0);
    state.cellProgress = 0;
    state.tileInset = 0;
    state.zoom = 0;
    state.zoomPhase = 0;
    state.fallingBlocks = 0;
}

int FallingBlocksTransition(Transitions& state, Surface& destination, const Surface* picture, uint16_t blockWidth,
                            uint16_t blockHeight, uint16_t speed, uint8_t spread) {
    int32_t& g = state.fallingBlocks;
    const int64_t g2 = static_cast<int64_t>(g) * g;
    const int64_t drift = (static_cast<int64_t>(spread) * g) >> 2;
    // Blocks of no size would never tile the screen; such a call only counts.
    const int32_t bw = blockWidth, bh = blockHeight;
    for (int32_t r = 0; bw > 0 && bh > 0 && r * bh <= kHeight; ++r) {
        for (int32_t c = 0; c * bw <= kWidth; ++c) {
            const int32_t x = c * bw, y = r * bh;
            const int32_t k = (r - c) & 7;
            const int64_t fall = g2 >> (k == 7 ? 4 : k);
            int64_t dx = (c + x) % 2 != 0 ? x + drift : x + c - drift;
            const int64_t dy = y + fall;
            Rect part{x, y, std::min(x + bw, kWidth), std::min(y + bh, kHeight)};
            // Clipped here so that a block half off the screen still shows its
            // visible part: the blitter would drop the whole block.
            if (dx < 0) {
                part.left = static_cast<int32_t>(std::min<int64_t>(part.right, part.left - dx));
                dx = 0;
            }
            if (dx + part.Width() > kWidth) part.right -= static_cast<int32_t>(std::min<int64_t>(
                                                  part.Width(), dx + part.Width() - kWidth));
            if (dy + part.Height() > kHeight) part.bottom -= static_cast<int32_t>(std::min<int64_t>(
                                                   part.Height(), dy + part.Height() - kHeight));
            if (part.left >= part.right || part.top >= part.bottom) continue;
            CopyTo(destination, static_cast<int32_t>(dx), static_cast<int32_t>(dy), picture, part);
        }
    }
    g += speed;
    const int64_t g2After = static_cast<int64_t>(g) * g;
    if ((g2After & ~int64_t{127}) <= 61440) return 0;
    CopyWhole(destination, picture);
    g = 0;
    return 1;
}

}  // namespace scene
