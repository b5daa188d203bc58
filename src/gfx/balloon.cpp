/*
 * Works out where a speech balloon stands around its anchor and paints it. The side is settled
 * first, because it decides which way the tail leans and which edge of the box faces the anchor;
 * the box is then slid along that edge to stay on screen. Drawing uses the finished rectangles as
 * they are, so the layout can be computed without a surface.
 */
#include "gfx/balloon.h"

#include "gfx/draw.h"

namespace gfx {

namespace {

constexpr int32_t kCell = 17;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

uint8_t Opposite(uint8_t side) {
    switch (side) {
    case kBalloonAbove: return kBalloonBelow;
    case kBalloonBelow: return kBalloonAbove;
    case kBalloonLeft: return kBalloonRight;
    case kBalloonRight: return kBalloonLeft;
    }
    return 0;
}

// The box must clear the tail, which reaches 34 pixels from the anchor and
// needs 34 pixels of room on the side it leans to; when the preferred side
// leaves no room for the tail, a side that does is taken. A preferred side
// that does not fit flips to its opposite without a second look.
uint8_t ChooseSide(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t side) {
    // The 50 is the distance from the anchor to the far edge of the box beyond its own height or
    // width. A side with room for the box but not for the tail is left out of the mask and
    // replaced: with x = 20 and room above, side becomes kBalloonRight.
    uint8_t allowed = 0;
    if (y - h - 50 >= 0) {
        if (x > 34) {
            allowed |= kBalloonAbove;
        } else {
            side = kBalloonRight;
        }
    }
    if (y + h + 50 <= kScreenHeight) allowed |= kBalloonBelow;
    if (x - w - 50 >= 0) {
        if (y > 34) {
            allowed |= kBalloonLeft;
        } else {
            side = kBalloonBelow;
        }
    }
    if (x + w + 50 <= kScreenWidth) {
        if (y > 34) {
            allowed |= kBalloonRight;
        } else {
            side = kBalloonBelow;
        }
    }
    // side & (side - 1) is nonzero when more than one bit is set. Opposite returns 0 for such a
    // code, and that 0 tells the caller to draw nothing. With y = 100 and h = 102 there is no room
    // above, so kBalloonAbove flips to kBalloonBelow.
    if ((side & allowed) == 0 || (side & (side - 1)) != 0) side = Opposite(side);
    return side;
}

}  // namespace

BalloonGeometry MessageBalloonGeometry(int32_t x, int32_t y, uint16_t size, uint8_t side) {
    // The low byte counts lines and the high byte columns: 0x0A03 gives h = 51 and w = 170.
    const int32_t h = kCell * (size & 0xFF);
    const int32_t w = kCell * ((size >> 8) & 0xFF);
    BalloonGeometry g;
    g.side = ChooseSide(x, y, w, h, side);
    Rect* r1 = &g.body[0];
    Rect* r2 = &g.body[1];
    switch (g.side) {
    case kBalloonAbove:
    case kBalloonLeft:
        // The small dot is two 5 by 5 squares one pixel apart on the diagonal; the large one
        // crosses an 8 by 12 with a 12 by 8 to look round. Above and left share a tail that leans
        // up and to the left.
        g.tail[0] = {x - 20, y - 21, x - 15, y - 16};
        g.tail[1] = {x - 21, y - 20, x - 16, y - 15};
        g.tail[2] = {x - 32, y - 34, x - 24, y - 22};
        g.tail[3] = {x - 34, y - 32, x - 22, y - 24};
        break;
    case kBalloonBelow:
        g.tail[0] = {x + 16, y + 15, x + 21, y + 20};
        g.tail[1] = {x + 15, y + 16, x + 20, y + 21};
        g.tail[2] = {x + 24, y + 22, x + 32, y + 34};
        g.tail[3] = {x + 22, y + 24, x + 34, y + 32};
        break;
    case kBalloonRight:
        g.tail[0] = {x + 16, y - 20, x + 21, y - 15};
        g.tail[1] = {x + 15, y - 21, x + 20, y - 16};
        g.tail[2] = {x + 24, y - 34, x + 32, y - 22};
        g.tail[3] = {x + 22, y - 32, x + 34, y - 24};
        break;
    default:
        // The tail and body are not filled in here, so side must be tested before they are used.
        return g;
    }
    // On every side body[0] is w by h + 4 and body[1] is w + 4 by h, offset by two pixels each
    // way. That difference is what cuts the corners.
    switch (g.side) {
    case kBalloonAbove:
        *r1 = {x - 48, y - h - 50, x + w - 48, y - 46};
        *r2 = {x - 50, y - h - 48, x + w - 46, y - 48};
        break;
    case kBalloonBelow:
        *r1 = {x - w + 48, y + 46, x + 48, y + h + 50};
        *r2 = {x - w + 46, y + 48, x + 50, y + h + 48};
        break;
    case kBalloonLeft:
        *r1 = {x - w - 48, y - 50, x - 48, y + h - 46};
        *r2 = {x - w - 50, y - 48, x - 46, y + h - 48};
        break;
    case kBalloonRight:
        *r1 = {x + 48, y - 50, x + w + 48, y + h - 46};
        *r2 = {x + 46, y - 48, x + w + 50, y + h - 48};
        break;
    }
    // Only the edge the tail runs along is kept on screen; the tail side was
    // chosen to fit the other way.
    if (g.side == kBalloonAbove || g.side == kBalloonBelow) {
        // The two fills have different limits so that they keep their two-pixel offset after the
        // slide. Below an anchor at x = 60 with w = 170, body[0] starts at -62 and moves to
        // 2..172, while body[1] starts at -64 and moves to 0..174.
        if (r1->right > kScreenWidth - 2) {
            r1->left = kScreenWidth - 2 - w;
            r1->right = kScreenWidth - 2;
        } else if (r1->left < 2) {
            r1->left = 2;
            r1->right = w + 2;
        }
        if (r2->right > kScreenWidth) {
            r2->left = kScreenWidth - 4 - w;
            r2->right = kScreenWidth;
        } else if (r2->left < 0) {
            r2->left = 0;
            r2->right = w + 4;
        }
    } else {
        if (r1->bottom > kScreenHeight) {
            r1->top = kScreenHeight - 4 - h;
            r1->bottom = kScreenHeight;
        } else if (r1->top < 0) {
            r1->top = 0;
            r1->bottom = h + 4;
        }
        if (r2->bottom > kScreenHeight - 2) {
            r2->top = kScreenHeight - 2 - h;
            r2->bottom = kScreenHeight - 2;
        } else if (r2->top < 2) {
            r2->top = 2;
            r2->bottom = h + 2;
        }
    }
    return g;
}

void DrawMessageBalloon(Text& text, Surface& target, int32_t x, int32_t y, uint16_t size, uint8_t side,
                        std::string_view message) {
    const BalloonGeometry g = MessageBalloonGeometry(x, y, size, side);
    if (g.side == 0) return;
    for (const Rect& dot : g.tail) FillSurfaceRect(target, &dot, kWhite);
    for (const Rect& part : g.body) FillSurfaceRect(target, &part, kWhite);
    platform::TextContext dc(text.engine, target);
    // Without a text context the white balloon stays on the target, empty.
    if (!dc) return;
    dc.SetTextColor(kBlack);
    dc.SetBkMode(platform::BkMode::Transparent);
    dc.DrawText(g.body[1], message, platform::kDtWordBreak);
}

}  // namespace gfx
