#include "puzzle/board_view.h"

#include "game/game.h"
#include "gfx/draw.h"
#include "gfx/text.h"

namespace puzzle {

namespace {

using gfx::Surface;
using shared::Rect;

constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlankFrame = 2u << 24 | kRed;
constexpr uint32_t kPreviewFrame = 1u << 24 | kRed;
constexpr Rect kNameRect{480, 160, 640, 320};

void keyedCopy(Surface& target, const Surface& atlas, int32_t x, int32_t y, Rect source) {
    target.BltFast(x, y, atlas, &source, true);
}

void keyedStretch(Surface& target, const Surface& atlas, Rect destination, Rect source) {
    target.Blt(&destination, atlas, &source, true);
}

Rect panelArea(const Board& b) {
    return {b.BoardRect.left, b.BoardRect.top, b.BoardRect.left + b.columns * b.cellSize,
            b.BoardRect.top + b.rows * b.cellSize};
}

// The cells from one end of a run to the other, whichever way it ran.
Rect stripBetween(const Board& b, shared::Point previous) {
    const int32_t pr = previous.y, pc = previous.x;
    const int32_t br = b.blankRow, bc = b.blankColumn;
    if (br < pr || bc < pc) {
        const Rect first = CellRect(b, br, bc), last = CellRect(b, pr, pc);
        return {first.left, first.top, last.right, last.bottom};
    }
    const Rect first = CellRect(b, pr, pc), last = CellRect(b, br, bc);
    return {first.left, first.top, last.right, last.bottom};
}

// Two copies from the up-to-date WorkSurface put the moved panels o pixels
// back towards where they came from, and the uncovered part of the empty
// cell into the gap behind them.
void drawStrip(Surface& back, const Surface& work, const Rect& s, int32_t o, uint8_t direction) {
    const int32_t L = s.left, T = s.top, R = s.right, B = s.bottom;
    Rect first, second;
    shared::Point at1, at2;
    switch (direction) {
        case 1:  // panels move down
            first = {L, T + o, R, B}, at1 = {L, T};
            second = {L, T, R, T + o}, at2 = {L, B - o};
            break;
        case 4:  // panels move up
            first = {L, T, R, B - o}, at1 = {L, T + o};
            second = {L, B - o, R, B}, at2 = {L, T};
            break;
        case 2:  // panels move right
            first = {L + o, T, R, B}, at1 = {L, T};
            second = {L, T, L + o, B}, at2 = {R - o, T};
            break;
        case 8:  // panels move left
            first = {L, T, R - o, B}, at1 = {L + o, T};
            second = {R - o, T, R, B}, at2 = {L, T};
            break;
        default:
            return;
    }
    back.BltFast(at1.x, at1.y, work, &first, false);
    back.BltFast(at2.x, at2.y, work, &second, false);
}

void drawPictureName(game::Game& game, Surface& back) {
    platform::TextContext dc(game.text.engine, back);
    if (!dc) return;
    if (game.text.GameFont) dc.SelectFont(game.text.GameFont.get());
    dc.SetTextColor(0xFFFFFF);
    dc.SetBkMode(platform::BkMode::Transparent);
    dc.DrawText(kNameRect, game.play.main.PictureName, platform::kDtWordBreak);
}

void drawButtonFaces(game::Game& game, Surface& back, const Surface& atlas) {
    const auto phase = static_cast<uint16_t>((game.frameClock.ms >> 4) & 0x3F);
    gfx::WaveSprite(512, 320, back, {224, 416, 352, 448}, atlas, 32, phase, 64);  // give up
    gfx::WaveSprite(480, 256, back, {448, 448, 608, 480}, atlas, 32, phase, 64);  // solve
    gfx::WaveSprite(480, 208, back, {0, 0, 128, 32}, atlas, 32, phase, 64);       // shuffle again
}

}  // namespace

Rect PreviewRect(const Rect& region, int32_t rows, int32_t columns) {
    const int32_t w = region.Width(), h = region.Height();
    // An empty region has no shape to keep; the square is as good as any.
    if (rows == columns || w <= 0 || h <= 0) return {480, 0, 640, 160};
    if (rows < columns) {
        const double side = h / (w * 0.00625);
        const double margin = (160.0 - side) * 0.5;
        const float stored = static_cast<float>(margin);
        return {480, static_cast<int32_t>(stored), 640, static_cast<int32_t>(margin + side)};
    }
    const double side = w / (h * 0.00625);
    const double margin = (160.0 - side) * 0.5;
    const float stored = static_cast<float>(margin);
    return {static_cast<int32_t>(stored + 480.0f), 0, static_cast<int32_t>(margin + side + 480.0), 160};
}

void DrawBoardBorder(Surface& target, const Surface& atlas, const Rect& p) {
    const int32_t L = p.left, T = p.top, R = p.right, B = p.bottom;
    keyedCopy(target, atlas, L - 16, T - 16, {0, 32, 16, 48});
    keyedCopy(target, atlas, R, T - 16, {32, 32, 48, 48});
    keyedCopy(target, atlas, L - 16, B, {0, 64, 16, 80});
    keyedCopy(target, atlas, R, B, {32, 64, 48, 80});
    keyedStretch(target, atlas, {L, T - 16, R, T}, {16, 32, 32, 48});
    keyedStretch(target, atlas, {L, B, R, B + 16}, {16, 64, 32, 80});
    keyedStretch(target, atlas, {L - 16, T, L, B}, {0, 48, 16, 64});
    keyedStretch(target, atlas, {R, T, R + 16, B}, {32, 48, 48, 64});
}

void DrawFrameStyle(Surface& target, const Surface& atlas, const Rect& r, uint8_t style) {
    // Only three decorations exist in the atlas; a larger style would cut
    // its pieces from whatever lies beside them.
    if (style > 2) return;
    const int32_t x0 = 64 * style;
    const int32_t L = r.left, T = r.top, Rt = r.right, B = r.bottom;
    keyedCopy(target, atlas, L + 16, T + 16, {x0, 96, x0 + 32, 128});
    keyedCopy(target, atlas, L + 16, T + 48, {x0, 128, x0 + 16, 143});
    keyedStretch(target, atlas, {L + 16, T + 63, L + 32, B - 63}, {x0, 143, x0 + 16, 145});
    keyedCopy(target, atlas, L + 16, B - 63, {x0, 145, x0 + 16, 160});
    keyedCopy(target, atlas, L + 16, B - 48, {x0, 160, x0 + 32, 192});
    keyedCopy(target, atlas, Rt - 48, T + 16, {x0 + 32, 128, x0 + 64, 160});
    keyedCopy(target, atlas, Rt - 32, T + 48, {x0 + 16, 128, x0 + 32, 143});
    keyedStretch(target, atlas, {Rt - 32, T + 63, Rt - 16, B - 63}, {x0 + 16, 143, x0 + 32, 145});
    keyedCopy(target, atlas, Rt - 32, B - 63, {x0 + 16, 145, x0 + 32, 160});
    keyedCopy(target, atlas, Rt - 48, B - 48, {x0 + 32, 160, x0 + 64, 192});
    keyedCopy(target, atlas, L + 48, T + 16, {x0 + 32, 96, x0 + 47, 112});
    keyedStretch(target, atlas, {L + 63, T + 16, Rt - 63, T + 32}, {x0 + 47, 96, x0 + 49, 112});
    keyedCopy(target, atlas, Rt - 63, T + 16, {x0 + 49, 96, x0 + 64, 112});
    keyedCopy(target, atlas, L + 48, B - 32, {x0 + 32, 112, x0 + 47, 128});
    keyedStretch(target, atlas, {L + 63, B - 32, Rt - 63, B - 16}, {x0 + 47, 112, x0 + 49, 128});
    keyedCopy(target, atlas, Rt - 63, B - 32, {x0 + 49, 112, x0 + 64, 128});
}

void DrawPanels(game::Game& game) {
    gfx::Display& d = game.display;
    if (!d.WorkSurface || !d.SceneSurface) return;
    const Board& b = game.play.board;
    for (int32_t i = 0; i < b.rows; ++i) {
        for (int32_t j = 0; j < b.columns; ++j) {
            const PanelCode code = cellAt(b, i, j);
            const Rect home = CellRect(b, code >> 4, code & 0x0F);
            const Rect cell = CellRect(b, i, j);
            d.WorkSurface->BltFast(cell.left, cell.top, *d.SceneSurface, &home, false);
        }
    }
}

void ComposeBoard(game::Game& game) {
    gfx::Display& d = game.display;
    if (!d.WorkSurface || !d.SceneSurface) return;
    Surface& work = *d.WorkSurface;
    Surface& picture = *d.SceneSurface;
    const Board& b = game.play.board;

    work.BltFast(0, 0, picture, nullptr, false);
    // The tint's green part follows the clock, so it differs from game to game.
    const uint32_t tint = 0x640064u | (game.frameClock.ms & 0xFFu) << 8;
    gfx::BlendRect(work, nullptr, tint, 128, game.trace);
    work.Blt(&b.BoardRect, picture, &game.play.SourceRegion, false);
    if (game.play.FrameStyle != 3 && d.AtlasSurface) {
        DrawFrameStyle(work, *d.AtlasSurface, b.BoardRect, game.play.FrameStyle);
    }

    // The decoration is now part of the picture the panels are cut from.
    gfx::FillSurfaceRect(picture, nullptr, 0);
    picture.BltFast(b.BoardRect.left, b.BoardRect.top, work, &b.BoardRect, false);

    if (d.AtlasSurface) DrawBoardBorder(work, *d.AtlasSurface, panelArea(b));
    const Rect preview = PreviewRect(game.play.SourceRegion, b.rows, b.columns);
    work.Blt(&preview, picture, &b.BoardRect, false);
    gfx::DrawFrameRect(work, preview, kPreviewFrame);
    DrawPanels(game);
}

void DrawSlidingBlank(game::Game& game) {
    gfx::Display& d = game.display;
    if (!d.WorkSurface) return;
    const Board& b = game.play.board;
    gfx::FillSurfaceRect(*d.WorkSurface, &b.BlankRect, 0);
    gfx::DrawFrameRect(*d.WorkSurface, b.BlankRect, kBlankFrame);
}

uint8_t BoardView(game::Game& game, uint8_t state, shared::Point previousBlank) {
    gfx::Display& d = game.display;
    const Board& b = game.play.board;
    BoardViewState& v = game.play.main.view;
    const uint8_t direction = state & kDirectionBits;
    // Without its surfaces the board draws nothing, but the animation still
    // runs its course so the game never waits on a slide that cannot end.
    Surface* back = d.BackBuffer.get();
    Surface* work = d.WorkSurface.get();
    Surface* picture = d.SceneSurface.get();
    const bool drawable = back && work && picture;

    if (direction != 0 && v.StripComposed == 0) {
        // Once per slide, not per frame: the model already holds the result,
        // so the WorkSurface shows it and a cut-short animation leaves the
        // screen right.
        v.StripComposed = 1;
        v.SlideOffset = b.cellSize;
        DrawPanels(game);
        DrawSlidingBlank(game);
        v.StripRect = stripBetween(b, previousBlank);
    }

    const Rect last = CellRect(b, b.rows - 1, b.columns - 1);
    if (drawable) {
        if (state & kSolved) {
            back->BltFast(last.left, last.top, *picture, &b.BlankRect, false);
        } else {
            gfx::FillSurfaceRect(*back, &b.BlankRect, 0);
            gfx::DrawFrameRect(*back, b.BlankRect, kBlankFrame);
        }
        drawPictureName(game, *back);
        if (d.AtlasSurface) drawButtonFaces(game, *back, *d.AtlasSurface);
    }

    if (direction == 0) return state & 0x3F;
    if (drawable) drawStrip(*back, *work, v.StripRect, v.SlideOffset, direction);
    v.SlideOffset -= 12;
    if (state & kShuffling) v.SlideOffset -= 8;
    if (state & kSolving) v.SlideOffset -= 8;
    if (v.SlideOffset >= 0) return state & 0x3F;

    v.SlideOffset = b.cellSize;
    v.StripComposed = 0;
    // Only a player's slide can complete the game; a shuffle slide that
    // happens to restore the picture does not count.
    if (state & 0xF0) return state & 0x30;
    if (!IsSolved(b)) return 0;
    if (drawable) back->BltFast(last.left, last.top, *picture, &last, false);
    return kSolved;
}

}  // namespace puzzle
