// Words, one glyph (or a squeezed group of glyphs) per cell, so the game's
// hopping-letters effect lifts each cell on its own.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "canvas.h"

namespace atlas {

struct GradientStop {
    double at;
    Rgb c;
};

struct LetterStyle {
    const char* family = "MotoyaLMaru";
    int weight = 400;          // PangoWeight
    double size = 26;          // em size in pixels
    double body = 0;           // extra width added round every stroke of the font
    double outline = 0;        // dark rim beyond the body
    Rgb ink{0, 0, 0};          // colour of the rim
    std::vector<GradientStop> fill{};  // top (0) to bottom (1) of the letter height
    double gloss = 0;          // strength of the light band over the upper half
    const char* reference = "田";  // glyph whose height sets the baseline and the gradient
    // Kanji are dense: they get a thinner body and rim and a larger size so
    // their strokes stay apart.
    double kanjiSize = 0;
    double kanjiBody = 0;
    double kanjiOutline = 0;
    // A light bevel between the rim and the body, of this width (0: none).
    double bevel = 0;
    Rgb bevelColour{255, 255, 255};
    // Lay several glyphs in one cell out one by one with a gap between them
    // (for kana squeezed two to a cell) instead of as one run of text.
    bool splitGlyphs = false;
    // Clear pixels kept either side of the letter, rim and shadow included,
    // so cells laid side by side (the digits of a time) do not run together.
    double sideMargin = 0;
    // Gap between glyphs laid out one by one; below 0, the default.
    double glyphGap = -1;
};

LetterStyle CandyStyle();   // orange-yellow, dark outline: the Japanese words
LetterStyle MetalStyle();   // grey metal: the Latin words
LetterStyle DigitStyle();   // large digits, 32 x 64

// Draws each string centred in its own cellW x cellH cell, left to right from
// (x, y). A string of several glyphs is squeezed sideways to fit its cell;
// `squeeze` (0 < s <= 1) narrows every cell alike, for words that must put
// two glyphs in one cell.
// With `joined`, the first cell's glyphs lean right and the last cell's left,
// so a word split over cells reads as one word.
void DrawCells(cairo_t* cr, double x, double y, const std::vector<std::string>& cells, const LetterStyle& style,
               double cellW = 32, double cellH = 32, double squeeze = 1.0, bool joined = false);

// One cell on its own; lean 0 centres it, 1 pushes it right, -1 left.
void DrawCell(cairo_t* cr, Box cell, const std::string& text, const LetterStyle& style, double squeeze, int lean);

// A letter drawn as pen strokes, for kana that must share a cell and so
// are designed for a narrow box rather than squeezed from the font. `path`
// traces the strokes over the letter's box, 0..1 across and 0..1 down:
// "M x y" starts a stroke, "L x y" draws a line, "Q cx cy x y" a curve.
// The box is `width` pixels wide and `height` of the full letter height
// tall, standing on the baseline (small kana are lower).
struct PenGlyph {
    const char* path;
    double width;
    double height = 1;
};

// Draws pen letters side by side in one cell, `gap` pixels between their
// boxes, with strokes `pen` pixels either side of the traced line and the
// style's body, rim, fill and gloss round them; lean as for DrawCell.
void DrawPenCell(cairo_t* cr, Box cell, const std::vector<PenGlyph>& glyphs, const LetterStyle& style, double pen,
                 double gap, int lean);

// A small metal plate with the word pressed into it (the option marks);
// `lit` gives the brighter plate.
void DrawPlate(cairo_t* cr, Box cell, const std::string& text, bool lit);

}  // namespace atlas
