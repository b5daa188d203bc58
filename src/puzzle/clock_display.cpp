#include "puzzle/clock_display.h"

namespace puzzle {

namespace {

struct DigitPlace {
    int32_t x;
    uint16_t changeFlag;
    uint8_t latchBit;
    int32_t phaseOffset;
    int32_t hopEnd;
};

// Units, tens, hundreds. The later digits start their hop a little later,
// so a carry ripples from right to left.
constexpr DigitPlace kPlaces[3] = {
    {598, kClockUnitsChanged, 1, 56, 184},
    {564, kClockTensDue, 2, 64, 192},
    {530, kClockHundredsDue, 4, 68, 196},
};
constexpr int32_t kDigitTop = 416;

gfx::Rect digitSprite(uint32_t digit) {
    const auto x = static_cast<int32_t>(192 + 32 * digit);
    return {x, 96, x + 32, 160};
}

}  // namespace

void DrawClock(GameClock& clock, uint16_t value, gfx::Surface& target, const gfx::Surface& atlas) {
    clock.HopPhase += 13;
    for (int k = 0; k < 3; ++k) {
        const DigitPlace& place = kPlaces[k];
        const gfx::Rect sprite = digitSprite((value >> (4 * k)) & 0xFu);
        if (!(value & place.changeFlag) && !(clock.HopLatch & place.latchBit)) {
            target.BltFast(place.x, kDigitTop, atlas, &sprite, true);
            continue;
        }
        // The latch carries a hop on after the flag of its tick is gone.
        clock.HopLatch |= place.latchBit;
        const auto scaled = static_cast<uint32_t>(static_cast<float>(clock.HopPhase) * 0.2f);
        const int32_t r = static_cast<uint16_t>(scaled) % 200;
        const int32_t p = r - place.phaseOffset;
        if (p > 0) {
            gfx::WaveSprite(static_cast<uint16_t>(place.x), kDigitTop, target, sprite, atlas, 32,
                            static_cast<uint16_t>(p), 128);
        } else {
            target.BltFast(place.x, kDigitTop, atlas, &sprite, true);
        }
        if (r > place.hopEnd) clock.HopLatch &= static_cast<uint8_t>(~place.latchBit);
    }
    if ((value & 0xFu) != clock.LastUnitsDigit) {
        clock.LastUnitsDigit = value & 0xFu;
        clock.HopPhase = 0;
    }
}

void LayClockWashes(gfx::Surface& work, shared::Trace& trace) {
    const gfx::Rect inner{530, 420, 630, 472};
    const gfx::Rect outer{526, 416, 634, 476};
    gfx::BlendRect(work, &inner, 0x404080, 128, trace);
    gfx::BlendRect(work, &outer, 0x104080, 128, trace);
}

}  // namespace puzzle
