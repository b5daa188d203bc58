/*
 * Turns words into cairo paths and paints them in layers, one clipped cell at a time. DrawCells
 * settles a shared squeeze and passes its strings on to DrawOneCell, which measures the ink with
 * MakeLayout and InkOf, works out scale and position, and traces the glyphs. DrawPenCell builds
 * its path from written strokes with TracePen instead. Both copy the finished path and hand it to
 * PaintLetters, which replays it for every layer. DrawPlate goes its own way and fills the glyphs
 * straight onto a plate it has drawn.
 */
#include "lettering.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace atlas {

namespace {

// Bounds in pixels of the marks themselves, measured from the layout's origin. x and y are often
// not zero, so code that places a glyph has to subtract them.
struct InkBox {
    double x, y, w, h;
};

// The caller owns the returned layout and must release it with g_object_unref. Hinting is off so
// that outlines and measurements are not snapped to whole pixels before they are scaled.
PangoLayout* MakeLayout(cairo_t* cr, const LetterStyle& style, const std::string& text) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    // The font options went into the context after the layout was made, so the layout has to be
    // told to drop anything worked out with the old ones.
    pango_layout_context_changed(layout);

    PangoFontDescription* desc = pango_font_description_from_string(style.family);
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(style.weight));
    // An absolute size is in device units, not points, so 26 means 26 pixels whatever the
    // resolution; Pango wants it times 1024, here 26624.
    pango_font_description_set_absolute_size(desc, style.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

InkBox InkOf(PangoLayout* layout) {
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    // The ink box is used because the logical one includes the font's spacing. Pango counts in
    // 1/1024 units: a width of 20480 is 20 pixels.
    return {ink.x / double(PANGO_SCALE), ink.y / double(PANGO_SCALE), ink.width / double(PANGO_SCALE),
            ink.height / double(PANGO_SCALE)};
}

// The caller destroys the pattern. Above top and below bottom the end colours carry on, as cairo
// pads gradients by default.
cairo_pattern_t* FillPattern(const LetterStyle& style, double top, double bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    for (const GradientStop& s : style.fill) AddStop(p, s.at, s.c);
    return p;
}

// Steps through the UTF-8 by code point and stops at the first one in the range, so one kanji
// among kana is enough. Kana lie below 0x4E00 and do not count.
bool HasKanji(const std::string& text) {
    const char* p = text.c_str();
    while (*p) {
        const gunichar c = g_utf8_get_char(p);
        if (c >= 0x4E00 && c <= 0x9FFF) return true;
        p = g_utf8_next_char(p);
    }
    return false;
}

// Paints the letters traced by `path` in a cell: the rim with its shadow,
// the bevel, the body filled with the style's gradient, and the gloss.
// `pen` widens every line of the path by that much either side first (for
// letters traced as strokes); `closed` fills the path's inside as well (for
// glyph outlines). The gradient runs from letterTop to letterBottom.
void PaintLetters(cairo_t* cr, Box cell, cairo_path_t* path, const LetterStyle& style, double pen, bool closed,
                  double letterTop, double letterBottom) {
    const double grow = style.body + style.outline + pen;
    const double cx = cell.x + cell.w / 2;
    // Uses up the current path, which is why every layer appends the path again. Open strokes are
    // not filled, since a fill would join their ends and flood the bend between them.
    auto inkIn = [&](double halfWidth) {
        cairo_set_line_width(cr, 2 * halfWidth);
        if (closed) {
            cairo_stroke_preserve(cr);
            cairo_fill(cr);
        } else {
            cairo_stroke(cr);
        }
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // With the winding rule, strokes or glyphs that overlap in the same direction stay solid;
    // even-odd would punch holes where they cross.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);

    // Rim, with a heavier lower right edge so the letters stand off the picture.
    for (auto [dx, dy] : {std::pair{0.45 * style.outline, 0.65 * style.outline}, std::pair{0.0, 0.0}}) {
        // The shifted copy goes down first and the centred one over it. An outline of 2.0 puts the
        // shadow 0.9 right and 1.3 down.
        cairo_save(cr);
        cairo_translate(cr, dx, dy);
        cairo_append_path(cr, path);
        cairo_restore(cr);
        SetRgb(cr, style.ink);
        inkIn(grow);
    }

    if (style.bevel > 0) {
        cairo_append_path(cr, path);
        SetRgb(cr, style.bevelColour);
        // Wider than the body but narrower than the rim as long as bevel is below outline: 0.5 +
        // 1.0 against 0.5 + 1.9 leaves 0.9 of rim showing.
        inkIn(style.body + style.bevel + pen);
    }

    // The letter body, used as a mask for the fill and its gloss.
    cairo_push_group(cr);
    cairo_append_path(cr, path);
    // Just the alpha of this group is used by cairo_mask, so the white never shows. The mask is
    // kept until the gloss is done.
    cairo_set_source_rgb(cr, 1, 1, 1);
    inkIn(style.body + pen);
    cairo_pattern_t* body = cairo_pop_group(cr);
    cairo_pattern_t* fill = FillPattern(style, letterTop, letterBottom);
    cairo_set_source(cr, fill);
    cairo_mask(cr, body);
    cairo_pattern_destroy(fill);

    if (style.gloss > 0) {
        // The band is drawn in a group of its own because it has a shape and a fading alpha, and
        // must then be cut to the letters by the body mask. Its wavy lower edge lies near 42% of
        // the letter height: 12.6 down a letter 30 tall.
        cairo_push_group(cr);
        const double mid = letterTop + (letterBottom - letterTop) * 0.42;
        cairo_move_to(cr, cell.x - 2, cell.y - 2);
        cairo_line_to(cr, cell.right() + 2, cell.y - 2);
        cairo_line_to(cr, cell.right() + 2, mid - 2);
        cairo_curve_to(cr, cx + 6, mid + 1.5, cx - 6, mid - 3, cell.x - 2, mid + 1);
        cairo_close_path(cr);
        cairo_pattern_t* sheen = cairo_pattern_create_linear(0, letterTop, 0, mid + 2);
        cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, style.gloss);
        cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 1, style.gloss * 0.35);
        cairo_set_source(cr, sheen);
        cairo_fill(cr);
        cairo_pattern_destroy(sheen);
        cairo_pattern_t* gloss = cairo_pop_group(cr);
        cairo_set_source(cr, gloss);
        cairo_mask(cr, body);
        cairo_pattern_destroy(gloss);
    }
    cairo_pattern_destroy(body);
}

// lean: 0 centred, 1 against the right edge, -1 against the left edge.
void DrawOneCell(cairo_t* cr, Box cell, const std::string& text, const LetterStyle& baseStyle, double squeeze,
                 int lean) {
    // A copy, so the kanji figures do not leak into the caller's style. A kanjiSize of 0 turns the
    // switch off.
    LetterStyle style = baseStyle;
    if (style.kanjiSize > 0 && HasKanji(text)) {
        style.size = style.kanjiSize;
        style.body = style.kanjiBody;
        style.outline = style.kanjiOutline;
    }
    cairo_save(cr);
    // Cell coordinates are taken as device pixels whatever scale the caller had set; the restore
    // at the end brings that back.
    cairo_identity_matrix(cr);

    // One layout per glyph, so glyphs squeezed into a cell keep a gap.
    std::vector<PangoLayout*> layouts;
    std::vector<InkBox> inks;
    for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p)) {
        const std::string glyph(p, g_utf8_next_char(p) - p);
        layouts.push_back(MakeLayout(cr, style, glyph));
        inks.push_back(InkOf(layouts.back()));
    }
    // Without splitGlyphs, several characters become one run with the font's own spacing. That
    // leaves a single layout, so the gap total below comes to zero.
    if (layouts.size() > 1 && !style.splitGlyphs) {
        for (PangoLayout* l : layouts) g_object_unref(l);
        layouts = {MakeLayout(cr, style, text)};
        inks = {InkOf(layouts[0])};
    }
    // The reference glyph, not the text, sets height and middle, so neighbouring cells with
    // different letters share a baseline.
    PangoLayout* refLayout = MakeLayout(cr, style, style.reference);
    const InkBox ref = InkOf(refLayout);
    g_object_unref(refLayout);

    // Room for the glyphs once the body and rim have grown round them.
    const double grow = style.body + style.outline;
    const double shadow = 0.45 * style.outline;
    // For a 32-pixel cell, the candy kana figures leave 32 - 6.3 - 1 = 24.7; the digit figures
    // leave 32 - 9.2 - 1.08 - 3.6 = 18.12.
    const double availW =
        style.sideMargin > 0 ? cell.w - 2 * grow - shadow - 2 * style.sideMargin : cell.w - 2 * grow - 1.0;
    const double availH = cell.h - 2 * grow - 1.5;
    // Both neighbours grow by body into the gap, so the default leaves 0.8 pixels between their
    // bodies.
    const double gap = style.glyphGap >= 0 ? style.glyphGap : 2 * style.body + 0.8;
    double sumW = 0, top = ref.y, bottom = ref.y + ref.h;
    for (const InkBox& i : inks) {
        sumW += i.w;
        top = std::min(top, i.y);
        bottom = std::max(bottom, i.y + i.h);
    }
    const double gaps = gap * static_cast<double>(inks.size() - 1);
    double sx = squeeze;
    // Glyphs narrow but gaps do not. Two glyphs 48 wide together with a gap of 3.1 in 24.7 pixels
    // give 21.6 / 48 = 0.45. This can lower the requested squeeze, never raise it.
    if (sumW * sx + gaps > availW) sx = (availW - gaps) / sumW;
    double sy = 1.0;
    const double refH = std::max(ref.h, 1.0);
    if (refH > availH) sy = availH / refH;
    // Letters taller than the reference (descenders, ascenders) must still fit.
    const double span = bottom - top;
    if (span * sy > cell.h - 2 * grow - 0.5) sy = (cell.h - 2 * grow - 0.5) / span;

    const double cx = cell.x + cell.w / 2, cy = cell.y + cell.h / 2;
    const double refMid = ref.y + ref.h / 2;
    // Puts the middle of the reference ink on the middle of the cell; an ink height y then lands
    // at ty + y * sy.
    double ty = cy - refMid * sy;
    // Keep the whole ink inside the cell when the reference centring pushes it out.
    const double inkTop = ty + top * sy - grow, inkBottom = ty + bottom * sy + grow;
    // The top is tested first, so at most one edge is corrected.
    if (inkTop < cell.y + 0.25) ty += cell.y + 0.25 - inkTop;
    else if (inkBottom > cell.bottom() - 1.25) ty -= inkBottom - (cell.bottom() - 1.25);
    const double width = sumW * sx + gaps;
    // This is where the ink starts, not the layout's origin. With a side margin the shadow's width
    // is held back on the right.
    double left = style.sideMargin > 0 ? cell.x + style.sideMargin + grow + (availW - width) / 2
                                        : cx - width / 2 - 0.5;
    // A lean replaces the centring, and the side margin with it.
    if (lean > 0) left = cell.right() - grow - 1.5 - width;
    if (lean < 0) left = cell.x + grow + 0.5;

    cairo_rectangle(cr, cell.x, cell.y, cell.w, cell.h);
    cairo_clip(cr);

    cairo_new_path(cr);
    for (size_t i = 0; i < layouts.size(); ++i) {
        cairo_save(cr);
        // Taking off the ink's own offset puts its edge on left: with ink x 2, sx 0.5 and left 5
        // the origin goes to 4 and the ink starts at 5.
        cairo_translate(cr, left - inks[i].x * sx, ty);
        cairo_scale(cr, sx, sy);
        pango_cairo_layout_path(cr, layouts[i]);
        cairo_restore(cr);
        left += inks[i].w * sx + gap;
        g_object_unref(layouts[i]);
    }
    // Copied after the glyph scale is restored, so the lines PaintLetters draws round the letters
    // keep an even width even when the glyphs are squeezed.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    // The gradient follows the reference, widened by the body, so a colour sits at the same height
    // in cells with the same scale and placing.
    const double letterTop = ty + ref.y * sy - style.body, letterBottom = ty + (ref.y + ref.h) * sy + style.body;
    PaintLetters(cr, cell, path, style, 0, true, letterTop, letterBottom);
    cairo_path_destroy(path);
    cairo_restore(cr);
}

}  // namespace

LetterStyle CandyStyle() {
    return {.family = "MotoyaLMaru",
            .weight = PANGO_WEIGHT_NORMAL,
            .size = 26.0,
            .body = 1.15,
            .outline = 2.0,
            .ink = palette::kInk,
            .fill = {{0.0, palette::kCream}, {0.35, palette::kYellow}, {0.7, palette::kOrange}, {1.0, palette::kDeepOrange}},
            .gloss = 0.55,
            .reference = "田",
            .kanjiSize = 29.0,
            .kanjiBody = 0.62,
            .kanjiOutline = 1.5};
}

// The stops at 0.49 and 0.52 are close together on purpose of effect: the grey drops sharply
// there, like a horizon in polished metal.
LetterStyle MetalStyle() {
    return {.family = "DejaVu Sans",
            .weight = PANGO_WEIGHT_BOLD,
            .size = 34.0,
            .body = 0.5,
            .outline = 1.9,
            .ink = {24, 26, 40},
            .fill = {{0.0, {250, 252, 255}},
                     {0.30, {200, 208, 224}},
                     {0.49, {130, 138, 158}},
                     {0.52, {92, 100, 120}},
                     {0.75, {176, 184, 202}},
                     {1.0, {232, 236, 246}}},
            .gloss = 0.2,
            .reference = "E",
            .bevel = 1.0,
            .bevelColour = {250, 252, 255}};
}

LetterStyle DigitStyle() {
    return {.family = "MotoyaLMaru",
            .weight = PANGO_WEIGHT_NORMAL,
            .size = 62.0,
            .body = 2.2,
            .outline = 2.4,
            .ink = palette::kInk,
            .fill = {{0.0, {255, 252, 200}}, {0.3, {255, 226, 80}}, {0.65, {255, 166, 30}}, {1.0, {232, 96, 20}}},
            .gloss = 0.5,
            .reference = "0",
            .sideMargin = 1.8};
}

void DrawCell(cairo_t* cr, Box cell, const std::string& text, const LetterStyle& style, double squeeze, int lean) {
    DrawOneCell(cr, cell, text, style, squeeze, lean);
}

namespace {

// Traces a pen letter's strokes into the current path, mapping its 0..1 box
// onto (x, y, w, h).
void TracePen(cairo_t* cr, const char* path, double x, double y, double w, double h) {
    // Every command needs its own letter. A number that cannot be read puts the stream in a failed
    // state and ends the trace there.
    std::istringstream in(path);
    char op = 0;
    while (in >> op) {
        double a = 0, b = 0, c = 0, d = 0;
        if (op == 'M' && in >> a >> b) cairo_move_to(cr, x + a * w, y + b * h);
        if (op == 'L' && in >> a >> b) cairo_line_to(cr, x + a * w, y + b * h);
        if (op == 'Q' && in >> a >> b >> c >> d) {
            // A quadratic curve, as the cubic cairo draws.
            double px = 0, py = 0;
            // The curve starts from the current point, so a Q has to follow an M or another drawn
            // piece.
            cairo_get_current_point(cr, &px, &py);
            const double qx = x + a * w, qy = y + b * h, ex = x + c * w, ey = y + d * h;
            // Both cubic handles lie two thirds of the way to the quadratic one: from (0, 0) by
            // (3, 3) to (6, 0) they are (2, 2) and (4, 2).
            cairo_curve_to(cr, px + (qx - px) * 2 / 3, py + (qy - py) * 2 / 3, ex + (qx - ex) * 2 / 3,
                           ey + (qy - ey) * 2 / 3, ex, ey);
        }
    }
}

}  // namespace

// Nothing is squeezed here: widths and gap are used as given, and what does not fit is cut off by
// the clip.
void DrawPenCell(cairo_t* cr, Box cell, const std::vector<PenGlyph>& glyphs, const LetterStyle& style, double pen,
                 double gap, int lean) {
    const double grow = style.body + style.outline + pen;
    const double shadow = 0.45 * style.outline;
    // The height leaves room for the rim at both ends and the shadow's drop below.
    const double top = cell.y + grow + 0.4, height = cell.h - 2 * grow - 0.65 * style.outline - 1.0;
    double width = gap * static_cast<double>(glyphs.size() - 1);
    for (const PenGlyph& g : glyphs) width += g.width;
    double left = cell.x + (cell.w - shadow - width) / 2;
    if (lean > 0) left = cell.right() - grow - shadow - 1.0 - width;
    if (lean < 0) left = cell.x + grow + 0.5;

    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, cell.x, cell.y, cell.w, cell.h);
    cairo_clip(cr);
    cairo_new_path(cr);
    for (const PenGlyph& g : glyphs) {
        const double h = height * g.height;
        // Lower letters are moved down to stand on the baseline: with a height of 20, a letter of
        // 0.7 is 14 tall and starts 6 lower.
        TracePen(cr, g.path, left, top + height - h, g.width, h);
        left += g.width + gap;
    }
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    // The traced line is the middle of the stroke, so the gradient is widened by pen as well as
    // body.
    PaintLetters(cr, cell, path, style, pen, false, top - style.body - pen, top + height + style.body + pen);
    cairo_path_destroy(path);
    cairo_restore(cr);
}

void DrawPlate(cairo_t* cr, Box cell, const std::string& text, bool lit) {
    cairo_save(cr);
    cairo_rectangle(cr, cell.x, cell.y, cell.w, cell.h);
    cairo_clip(cr);
    // The plate is 18 high and starts 7 down, whatever the cell's height; with its lower edge it
    // ends 26 down, so a shorter cell clips it.
    const double l = cell.x + 1, t = cell.y + 7, w = cell.w - 2, h = 18;
    // The same shape one pixel lower makes the rim thicker along the bottom.
    RoundedRect(cr, l, t + 1, w, h, 7);
    SetRgb(cr, palette::kRimCool);
    cairo_fill(cr);
    RoundedRect(cr, l, t, w, h, 7);
    SetRgb(cr, palette::kRimCool);
    cairo_fill(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, t + 1, 0, t + h - 1);
    const Rgb top = lit ? Rgb{255, 255, 255} : Rgb{196, 200, 212};
    const Rgb mid = lit ? Rgb{196, 206, 226} : Rgb{130, 136, 152};
    const Rgb low = lit ? Rgb{150, 162, 190} : Rgb{100, 106, 122};
    AddStop(g, 0, top);
    AddStop(g, 0.48, mid);
    AddStop(g, 0.52, Scale(mid, 0.9));
    AddStop(g, 1, low);
    RoundedRect(cr, l + 1.2, t + 1.2, w - 2.4, h - 2.4, 5.8);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);

    LetterStyle style{.family = "DejaVu Sans", .weight = PANGO_WEIGHT_BOLD, .size = 14.5, .reference = "o"};
    cairo_identity_matrix(cr);
    PangoLayout* layout = MakeLayout(cr, style, text);
    const InkBox ink = InkOf(layout);
    // Long words are narrowed to leave 3 pixels each side, and short ones are not widened: on a
    // plate 30 wide, a word of 32 gets 24 / 32 = 0.75.
    const double sx = std::min(1.0, (w - 6) / ink.w);
    // Centred on the word's own ink, not on a reference glyph, so a descender shifts the word up.
    const double tx = cell.x + cell.w / 2 - (ink.x + ink.w / 2) * sx, ty = t + h / 2 - (ink.y + ink.h / 2) - 0.3;
    for (int pass = 0; pass < 2; ++pass) {
        // A light edge below, then the dark letters: pressed into the plate.
        cairo_save(cr);
        cairo_translate(cr, tx, ty + (pass == 0 ? 0.9 : 0));
        cairo_scale(cr, sx, 1);
        pango_cairo_layout_path(cr, layout);
        cairo_restore(cr);
        SetRgb(cr, pass == 0 ? Rgb{255, 255, 255} : (lit ? Rgb{30, 40, 80} : Rgb{52, 56, 72}));
        cairo_fill(cr);
    }
    g_object_unref(layout);
    cairo_restore(cr);
}

// The sideways scale a cell's text needs to fit its cell.
double FitSqueeze(cairo_t* cr, double cellW, const std::string& text, const LetterStyle& style) {
    PangoLayout* layout = MakeLayout(cr, style, text);
    const InkBox ink = InkOf(layout);
    g_object_unref(layout);
    // A run 40 wide with the candy kana figures in a 32-pixel cell gives 24.7 / 40, about 0.62.
    // DrawOneCell may still narrow it further.
    const double availW = cellW - 2 * (style.body + style.outline) - 1.0;
    return ink.w > availW ? availW / ink.w : 1.0;
}

void DrawCells(cairo_t* cr, double x, double y, const std::vector<std::string>& cells, const LetterStyle& style,
               double cellW, double cellH, double squeeze, bool joined) {
    // A word split over cells is condensed alike in all of them, or its
    // halves would read as two words of different type.
    if (joined && !style.splitGlyphs) {
        // The tightest cell decides for the whole word. An empty string has no ink and gives 1.0,
        // so it does not affect the result.
        for (const std::string& c : cells) squeeze = std::min(squeeze, FitSqueeze(cr, cellW, c, style));
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        // An empty string draws nothing but keeps its place, as positions come from the index.
        if (cells[i].empty()) continue;
        int lean = 0;
        // Two cells lean towards the edge they share; with three or more, the middle ones stay
        // centred.
        if (joined && cells.size() > 1) lean = i == 0 ? 1 : i + 1 == cells.size() ? -1 : 0;
        DrawOneCell(cr, {x + cellW * static_cast<double>(i), y, cellW, cellH}, cells[i], style, squeeze, lean);
    }
}

}  // namespace atlas
