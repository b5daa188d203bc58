/*
 * Draws and measures UTF-8 text on a Surface with pango and cairo. A TextEngine holds what
 * outlasts one drawing: the font map, the default font, a cache of laid-out texts and a scratch
 * buffer. A TextContext locks the surface for its lifetime; its calls clean up the text, fetch a
 * layout from the engine and, when drawing, hand Paint a region and a function that draws into it.
 * Lines are placed by the ascent and cell height worked out in CreateFont, not by pango's line
 * spacing.
 */
#include "platform/text.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// Pango reads this as a list and takes the first family it can find.
constexpr const char* kDefaultFamily = "IPAGothic, Noto Sans CJK JP";
// Negative, so CreateFont takes it as an em of 16 pixels and not as a cell height.
constexpr int32_t kDefaultHeight = -16;
// The em used when a font is asked for with height 0.
constexpr int32_t kDefaultEm = 16;
// Metrics are read at a large size so that rounding does not skew a font's
// proportions.
constexpr double kReferenceEm = 256.0;
// Enough for every label of the busiest screen plus the hints and the
// frame-rate text, which changes every frame.
constexpr size_t kLayoutCacheSize = 128;
constexpr char kZeroWidthSpace[] = "\xE2\x80\x8B";

bool IsWide(gunichar c) {
    // Symbols of ambiguous width (Greek, arrows, ♪, ...) are full width in a
    // Japanese font; accented Latin letters are not. Of the Latin-1 signs,
    // those that Japanese character sets hold as double-byte characters are
    // drawn full width too.
    switch (c) {
    case 0xA7: case 0xA8: case 0xB0: case 0xB1: case 0xB4: case 0xB6: case 0xD7: case 0xF7:  // § ¨ ° ± ´ ¶ × ÷
        return true;
    }
    // The bound keeps é (U+00E9) narrow, although it is of ambiguous width, while α (U+03B1)
    // passes and counts as wide.
    return g_unichar_iswide(c) || (c >= 0x370 && g_unichar_iswide_cjk(c));
}

// Cuts the text at its first NUL and replaces malformed bytes, because pango and the character
// loops here need valid UTF-8.
std::string ValidText(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::string(text);
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string out(valid);
    g_free(valid);
    return out;
}

// Pango follows the Unicode line-break rules, which keep a symbol and the
// spaces after it together and move the whole run to the next line. The
// balloon texts are padded with full-width spaces on the understanding that
// a line may end after any full-width character, so every such character is
// given a break opportunity of its own.
std::string WithBreaksAfterWideCharacters(const std::string& text) {
    std::string out;
    // Twice the size fits the common case: a three-byte character followed by a three-byte space.
    out.reserve(text.size() * 2);
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end) {
        const gunichar c = g_utf8_get_char(p);
        const char* next = g_utf8_next_char(p);
        out.append(p, next);
        // No break goes before a zero-width character, since that would part a combining mark from
        // its letter, and none at the end of the text, where nothing follows.
        if (IsWide(c) && next < end && !g_unichar_iszerowidth(g_utf8_get_char(next))) out += kZeroWidthSpace;
        p = next;
    }
    return out;
}

// Rectangles that do not meet give an inverted result, such as left 6 and right 4, so callers test
// it with IsEmpty.
Rect Intersect(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// An empty rectangle is left out, so that its position does not stretch the result.
Rect Union(const Rect& a, const Rect& b) {
    if (a.left >= a.right || a.top >= a.bottom) return b;
    if (b.left >= b.right || b.top >= b.bottom) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool IsEmpty(const Rect& r) { return r.left >= r.right || r.top >= r.bottom; }

// Text colours hold red in the low byte, the reverse of an Xrgb8888 pixel: 0x0000FF is red here.
void SetSource(cairo_t* cr, uint32_t colour) {
    cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         ((colour >> 16) & 0xFF) / 255.0);
}

void FillBox(cairo_t* cr, const Rect& box, uint32_t colour) {
    if (IsEmpty(box)) return;
    SetSource(cr, colour);
    cairo_rectangle(cr, box.left, box.top, box.Width(), box.Height());
    cairo_fill(cr);
}

// 5-bit channels widen with their top bits repeated, so that narrowing back
// by a shift gives every untouched pixel its old value.
uint32_t Widen555(uint16_t p) {
    const uint32_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
    return (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
}

// Drops the low three bits of each channel. A 5-bit 16 widens to 128 | 4 = 132, and 132 >> 3 is 16
// again.
uint16_t Narrow555(uint32_t p) {
    return static_cast<uint16_t>(((p >> 19) & 31) << 10 | ((p >> 11) & 31) << 5 | ((p >> 3) & 31));
}

// The values go into the layout cache's key as one byte, so they must differ from each other.
enum class Mode : char { SingleLine = 's', Paragraphs = 'p', Wrapped = 'w' };

}  // namespace

struct Font::Data {
    PangoFontDescription* description = nullptr;
    int32_t ascent = 0;
    int32_t cellHeight = 0;
    // Names the font in the layout cache's key. A number, unlike an address, is not taken over by
    // a later font, which would then be given the old one's layouts.
    uint32_t id = 0;
    ~Data() {
        if (description) pango_font_description_free(description);
    }
};

Font::Font(std::unique_ptr<Data> data) : data_(std::move(data)) {}
// Defined here because deleting a Data needs its full type.
Font::~Font() = default;
int32_t Font::Ascent() const { return data_->ascent; }
int32_t Font::CellHeight() const { return data_->cellHeight; }

struct TextEngine::State {
    struct Cached {
        PangoLayout* layout = nullptr;
        // The value of uses at the latest request; the smallest one is evicted first.
        uint64_t lastUse = 0;
    };

    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    FontPtr defaultFont;
    std::unordered_map<std::string, Cached> layouts;
    uint64_t uses = 0;
    uint32_t nextFontId = 1;
    // Kept between calls so that Paint does not allocate a buffer for each 5-5-5 text.
    std::vector<uint32_t> scratch;

    State() {
        // A font map of our own, not pango's per-thread default, so that the
        // engine's owner holds everything it draws with.
        fontMap = pango_cairo_font_map_new();
        context = pango_font_map_create_context(fontMap);
        pango_context_set_language(context, pango_language_from_string("ja"));
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
        // Whole-pixel advances, so that widths add up the way the layouts of
        // the screens expect.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
    }

    ~State() {
        // The cache owns one reference to each layout.
        for (auto& entry : layouts) g_object_unref(entry.second.layout);
        defaultFont.reset();
        g_object_unref(context);
        g_object_unref(fontMap);
    }

    // Returns the layout for this font, text, mode and width, making it on a miss. The cache keeps
    // ownership, and a later call may evict the layout, so callers finish with the pointer before
    // asking for another.
    PangoLayout* Layout(const Font& font, const std::string& text, Mode mode, int32_t width) {
        // The key is 4 bytes of font id, 1 of mode and 4 of width, then the text. With the
        // fixed-size parts first, two different requests cannot run together into the same key.
        // Unwrapped modes pass a width of -1, so one entry serves them for any rectangle.
        std::string key;
        key.reserve(text.size() + 10);
        const uint32_t id = font.data().id;
        key.append(reinterpret_cast<const char*>(&id), sizeof id);
        key.push_back(static_cast<char>(mode));
        key.append(reinterpret_cast<const char*>(&width), sizeof width);
        key.append(text);
        ++uses;
        if (auto it = layouts.find(key); it != layouts.end()) {
            it->second.lastUse = uses;
            return it->second.layout;
        }
        // Only a miss on a full cache pays for this scan over its entries.
        if (layouts.size() >= kLayoutCacheSize) {
            auto oldest = std::min_element(layouts.begin(), layouts.end(), [](const auto& a, const auto& b) {
                return a.second.lastUse < b.second.lastUse;
            });
            g_object_unref(oldest->second.layout);
            layouts.erase(oldest);
        }
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, font.data().description);
        if (mode == Mode::SingleLine) pango_layout_set_single_paragraph_mode(layout, TRUE);
        if (mode == Mode::Wrapped) {
            // A negative width would tell pango not to wrap at all, so an inverted rectangle
            // counts as width 0. Pango counts in units of 1/PANGO_SCALE pixel.
            pango_layout_set_width(layout, std::max(width, 0) * PANGO_SCALE);
            // Breaks between words where it can, and inside a word that is too long for a line of
            // its own.
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
            const std::string breakable = WithBreaksAfterWideCharacters(text);
            pango_layout_set_text(layout, breakable.data(), static_cast<int>(breakable.size()));
        } else {
            pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        }
        layouts.emplace(std::move(key), Cached{layout, uses});
        return layout;
    }
};

TextEngine::TextEngine() = default;
// Defined after State, whose full type its deletion needs.
TextEngine::~TextEngine() = default;

// Makes the state on first use, so an engine that never handles text loads no fonts.
TextEngine::State& TextEngine::state() {
    if (!state_) state_ = std::make_unique<State>();
    return *state_;
}

// Measures the font at the reference size and scales the result. A positive height is the whole
// cell, a negative one the em. With an ascent of 256 and a descent of 64 at the reference size,
// height 20 gives em 20 * 256 / 320 = 16 and ascent 16, while height -20 gives em 20, cell 25 and
// ascent 20.
FontPtr TextEngine::CreateFont(const FontSpec& spec) {
    State& s = state();
    auto data = std::make_unique<Font::Data>();
    data->id = s.nextFontId++;
    data->description = pango_font_description_new();
    pango_font_description_set_family(data->description,
                                      spec.family.empty() ? kDefaultFamily : spec.family.c_str());
    // Weight 0 means normal, 400; others are held to the range 100 to 1000.
    pango_font_description_set_weight(data->description,
                                      static_cast<PangoWeight>(std::clamp(spec.weight == 0 ? 400 : spec.weight, 100, 1000)));
    // Absolute sizes are in device units, so the screen's resolution does not change them.
    pango_font_description_set_absolute_size(data->description, kReferenceEm * PANGO_SCALE);

    // Proportions of the first family that fontconfig finds; a font that
    // cannot be loaded at all is taken as 0.8 em above the baseline and 0.2
    // below.
    double ascent = 0.8 * kReferenceEm, descent = 0.2 * kReferenceEm;
    if (PangoFont* font = pango_font_map_load_font(s.fontMap, s.context, data->description)) {
        PangoFontMetrics* metrics = pango_font_get_metrics(font, nullptr);
        const double a = pango_font_metrics_get_ascent(metrics) / static_cast<double>(PANGO_SCALE);
        const double d = pango_font_metrics_get_descent(metrics) / static_cast<double>(PANGO_SCALE);
        // Unusable metrics leave the assumed proportions in place, which also keeps cell above
        // zero for the division below.
        if (a > 0 && d >= 0) {
            ascent = a;
            descent = d;
        }
        pango_font_metrics_unref(metrics);
        g_object_unref(font);
    }
    const double cell = ascent + descent;
    double em;
    if (spec.height > 0) {
        em = spec.height * kReferenceEm / cell;
        data->cellHeight = spec.height;
    } else {
        em = spec.height < 0 ? -spec.height : kDefaultEm;
        data->cellHeight = static_cast<int32_t>(std::lround(cell * em / kReferenceEm));
    }
    data->ascent = static_cast<int32_t>(std::lround(ascent * em / kReferenceEm));
    // Replaces the reference size with the real one, as layouts are made from this same
    // description.
    pango_font_description_set_absolute_size(data->description, em * PANGO_SCALE);
    return std::make_unique<Font>(std::move(data));
}

// The font belongs to the engine's state, so the reference is good for as long as the engine
// lives.
const Font& TextEngine::DefaultFont() {
    State& s = state();
    if (!s.defaultFont) s.defaultFont = CreateFont({kDefaultFamily, kDefaultHeight, 400});
    return *s.defaultFont;
}

// Cairo draws RGB24 and RGB16_565 in place; 5-5-5 has no cairo format and
// goes through a scratch image.
struct TextContext::Target {
    // Made by the first Paint that needs it and kept, so that later texts in the same context
    // reuse it.
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    ~Target() {
        if (cr) cairo_destroy(cr);
        if (surface) cairo_surface_destroy(surface);
    }
};

// If the lock fails, ok_ stays false and the drawing calls do nothing.
TextContext::TextContext(TextEngine& engine, Surface& surface) : engine_(engine), surface_(surface) {
    ok_ = surface_.LockRect(nullptr, lock_) == Result::Ok;
}

TextContext::~TextContext() {
    // The cairo surface points into the locked pixels, so it goes before they are unlocked.
    target_.reset();
    if (ok_) surface_.Unlock();
}

const Font& TextContext::CurrentFont() { return font_ ? *font_ : engine_.DefaultFont(); }

// Runs draw with a cairo context that takes surface coordinates and touches nothing outside
// region, which is first cut to the surface. Any cairo error leaves the text undrawn.
template <typename Draw>
void TextContext::Paint(Rect region, Draw&& draw) {
    region = Intersect(region, {0, 0, lock_.width, lock_.height});
    if (IsEmpty(region)) return;
    const PixelFormat format = surface_.Format();

    if (format != PixelFormat::Rgb555) {
        if (!target_) {
            target_ = std::make_unique<Target>();
            const cairo_format_t cf = format == PixelFormat::Rgb565 ? CAIRO_FORMAT_RGB16_565 : CAIRO_FORMAT_RGB24;
            target_->surface = cairo_image_surface_create_for_data(lock_.bits, cf, lock_.width, lock_.height,
                                                                   lock_.pitch);
            target_->cr = cairo_create(target_->surface);
        }
        if (cairo_status(target_->cr) != CAIRO_STATUS_SUCCESS) return;
        cairo_t* cr = target_->cr;
        // Cairo must be told that the pixels may have changed behind its back since the last call,
        // if only by the masking below.
        cairo_surface_mark_dirty(target_->surface);
        // The clip lasts for this call only; without the restore each later region would be cut by
        // the earlier ones.
        cairo_save(cr);
        cairo_rectangle(cr, region.left, region.top, region.Width(), region.Height());
        cairo_clip(cr);
        draw(cr);
        cairo_restore(cr);
        // Finishes cairo's pending drawing before the pixels are touched directly.
        cairo_surface_flush(target_->surface);
        if (format == PixelFormat::Xrgb8888) {
            // Cairo sets the unused byte; every other drawing keeps it zero,
            // and keyed copies compare whole pixels.
            for (int32_t y = region.top; y < region.bottom; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(lock_.bits + static_cast<size_t>(y) * lock_.pitch);
                for (int32_t x = region.left; x < region.right; ++x) row[x] &= 0x00FFFFFF;
            }
        }
        return;
    }

    // Only the region is copied out, drawn on and copied back. The existing pixels have to come
    // along, because the smoothed edges of the glyphs blend with them.
    const int32_t w = region.Width(), h = region.Height();
    std::vector<uint32_t>& scratch = engine_.state().scratch;
    scratch.resize(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const uint16_t*>(lock_.bits + static_cast<size_t>(region.top + y) * lock_.pitch) + region.left;
        for (int32_t x = 0; x < w; ++x) scratch[static_cast<size_t>(y) * w + x] = Widen555(src[x]);
    }
    cairo_surface_t* image = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(scratch.data()),
                                                                 CAIRO_FORMAT_RGB24, w, h, w * 4);
    cairo_t* cr = cairo_create(image);
    if (cairo_status(cr) == CAIRO_STATUS_SUCCESS) {
        // Shifts surface coordinates to the scratch image: with region.left at 100, a glyph at x
        // 100 lands in column 0.
        cairo_translate(cr, -region.left, -region.top);
        draw(cr);
        cairo_surface_flush(image);
        for (int32_t y = 0; y < h; ++y) {
            auto* dst = reinterpret_cast<uint16_t*>(lock_.bits + static_cast<size_t>(region.top + y) * lock_.pitch) + region.left;
            for (int32_t x = 0; x < w; ++x) dst[x] = Narrow555(scratch[static_cast<size_t>(y) * w + x]);
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(image);
}

bool TextContext::TextOut(int32_t x, int32_t y, std::string_view text) {
    if (!ok_) return false;
    const Font& font = CurrentFont();
    PangoLayout* layout = engine_.state().Layout(font, ValidText(text), Mode::SingleLine, -1);
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    if (!line) return true;
    PangoRectangle ink, logical;
    pango_layout_line_get_pixel_extents(line, &ink, &logical);
    // With right alignment x is the text's right edge: x 300 and a width of 120 start it at 180.
    const int32_t left = align_ == TextAlign::Right ? x - logical.width : x;
    const int32_t originX = left - logical.x;
    const int32_t baseline = y + font.Ascent();
    const Rect box{left, y, left + logical.width, y + font.CellHeight()};
    // Ink is measured from the baseline, upwards negative: baseline 40, ink.y -12 and height 15
    // cover rows 28 to 42. Glyphs can reach outside their cell, so Paint is given this box too;
    // with the cell alone the clip would cut them.
    const Rect inkBox{originX + ink.x, baseline + ink.y, originX + ink.x + ink.width, baseline + ink.y + ink.height};
    const bool opaque = bkMode_ == BkMode::Opaque;
    Paint(opaque ? Union(box, inkBox) : inkBox, [&](cairo_t* cr) {
        if (opaque) FillBox(cr, box, bkColour_);
        SetSource(cr, textColour_);
        cairo_move_to(cr, originX, baseline);
        pango_cairo_show_layout_line(cr, line);
    });
    return true;
}

// Draws the lines one cell height apart, clipped to rect, and returns the height of all lines even
// where some did not fit: three lines of 20 give 60 in a rectangle 50 high. Of the format flags
// only word break is looked at.
int32_t TextContext::DrawText(const Rect& rect, std::string_view text, uint32_t format) {
    if (!ok_) return 0;
    const std::string valid = ValidText(text);
    if (valid.empty()) return 0;
    const Font& font = CurrentFont();
    const bool wrap = (format & kDtWordBreak) != 0;
    PangoLayout* layout =
        engine_.state().Layout(font, valid, wrap ? Mode::Wrapped : Mode::Paragraphs, wrap ? rect.Width() : -1);
    const int32_t lines = pango_layout_get_line_count(layout);
    const int32_t pitch = font.CellHeight();
    const bool opaque = bkMode_ == BkMode::Opaque;
    Paint(rect, [&](cairo_t* cr) {
        for (int32_t i = 0; i < lines; ++i) {
            const int32_t top = rect.top + i * pitch;
            if (top >= rect.bottom) break;
            PangoLayoutLine* line = pango_layout_get_line_readonly(layout, i);
            PangoRectangle logical;
            pango_layout_line_get_pixel_extents(line, nullptr, &logical);
            // The background covers each line's own text, not the whole rectangle.
            if (opaque) FillBox(cr, {rect.left + logical.x, top, rect.left + logical.x + logical.width, top + pitch}, bkColour_);
            // Set for each line, because FillBox leaves the background colour as the source.
            SetSource(cr, textColour_);
            cairo_move_to(cr, rect.left, top + font.Ascent());
            pango_cairo_show_layout_line(cr, line);
        }
    });
    return lines * pitch;
}

// Needs no lock on the surface, so it works where drawing would fail. It asks for the same layout
// as TextOut, so measuring a text and then drawing it lays it out once.
TextSize TextContext::TextExtent(std::string_view text) {
    const Font& font = CurrentFont();
    PangoLayout* layout = engine_.state().Layout(font, ValidText(text), Mode::SingleLine, -1);
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    PangoRectangle logical{};
    if (line) pango_layout_line_get_pixel_extents(line, nullptr, &logical);
    return {logical.width, font.CellHeight()};
}

// Counts columns: two for a wide character, one for others, none for zero-width ones. "aあ" gives
// 3.
int32_t DisplayWidth(std::string_view text) {
    int32_t width = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        // The remaining length keeps a character that is cut off at the end from being read past
        // the view.
        const gunichar c = g_utf8_get_char_validated(p, end - p);
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
            // A malformed or cut-off byte takes one column, and the scan resumes at the next byte.
            ++width;
            ++p;
            continue;
        }
        if (!g_unichar_iszerowidth(c)) width += IsWide(c) ? 2 : 1;
        p = g_utf8_next_char(p);
    }
    return width;
}

}  // namespace platform
