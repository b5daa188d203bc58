// Text on software surfaces, in place of the desktop's drawing contexts: a
// context opens on a surface, keeps a font, colours, a background mode and an
// alignment, and draws with cairo and pango straight into the surface's own
// pixels. Strings are UTF-8.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/surface.h"

namespace platform {

struct FontSpec {
    // A fontconfig family list; glyphs the first family lacks come from the
    // next ones, then from whatever fontconfig finds for Japanese.
    std::string family;
    // > 0: cell height (ascent + descent) in pixels; < 0: character height,
    // the em, in pixels; 0: a 16-pixel em.
    int32_t height = 0;
    int32_t weight = 400;  // 400 regular, 700 bold
};

class Font {
public:
    struct Data;
    explicit Font(std::unique_ptr<Data> data);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Baseline below the top of a line, and the line pitch, in pixels.
    int32_t Ascent() const;
    int32_t CellHeight() const;
    const Data& data() const { return *data_; }

private:
    std::unique_ptr<Data> data_;
};

using FontPtr = std::unique_ptr<Font>;

// The font map, the pango context, the default font and a cache of laid-out
// strings. Looking fonts up and shaping text on every call costs far more than
// a frame can spare, and the same hints and labels are drawn frame after
// frame, so whoever owns text keeps one engine for the life of the game. It
// starts on first use.
class TextEngine {
public:
    TextEngine();
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    FontPtr CreateFont(const FontSpec& spec);
    // A 16-pixel Japanese gothic: full-width characters 16 pixels wide,
    // half-width ones 8, lines 16 apart.
    const Font& DefaultFont();

    struct State;
    State& state();

private:
    std::unique_ptr<State> state_;
};

enum class BkMode : uint8_t { Transparent = 1, Opaque = 2 };
enum class TextAlign : uint8_t { Left, Right };

// DrawText format bits.
inline constexpr uint32_t kDtWordBreak = 0x10;

struct TextSize {
    int32_t width = 0, height = 0;
    friend bool operator==(const TextSize&, const TextSize&) = default;
};

// A drawing context on one surface for the span of a few text calls. It
// cannot be had for a lost surface. A fresh context draws black text on an
// opaque white background, left-aligned, in the default font; (x, y) of a
// text is the top of its line, and its left end, or its right end when
// right-aligned.
class TextContext {
public:
    TextContext(TextEngine& engine, Surface& surface);
    ~TextContext();
    TextContext(const TextContext&) = delete;
    TextContext& operator=(const TextContext&) = delete;

    explicit operator bool() const { return ok_; }

    // Null selects the default font again. The font must outlive its use.
    void SelectFont(const Font* font) { font_ = font; }
    // Colours are blue << 16 | green << 8 | red.
    void SetTextColor(uint32_t colour) { textColour_ = colour; }
    void SetBkColor(uint32_t colour) { bkColour_ = colour; }
    void SetBkMode(BkMode mode) { bkMode_ = mode; }
    void SetTextAlign(TextAlign align) { align_ = align; }

    // One line; line breaks in the text are not honoured.
    bool TextOut(int32_t x, int32_t y, std::string_view text);
    // Lines one pitch apart from the rectangle's top-left, broken at line
    // breaks and, with kDtWordBreak, to the rectangle's width: between words,
    // after every full-width character, and inside a word too long for a
    // line. Nothing is drawn outside the rectangle. Gives the height of the
    // whole text.
    int32_t DrawText(const Rect& rect, std::string_view text, uint32_t format);
    // Width of the text on one line and the font's line pitch.
    TextSize TextExtent(std::string_view text);

private:
    struct Target;
    const Font& CurrentFont();
    template <typename Draw>
    void Paint(Rect region, Draw&& draw);

    TextEngine& engine_;
    Surface& surface_;
    Lock lock_;
    bool ok_ = false;
    std::unique_ptr<Target> target_;
    const Font* font_ = nullptr;
    uint32_t textColour_ = 0x000000;
    uint32_t bkColour_ = 0xFFFFFF;
    BkMode bkMode_ = BkMode::Opaque;
    TextAlign align_ = TextAlign::Left;
};

// Columns a text takes on screen: full-width characters 2, combining marks
// 0, everything else 1. Bytes that are not UTF-8 count 1 each.
int32_t DisplayWidth(std::string_view text);

}  // namespace platform
