// The game's fonts and text engine, and the frame-rate counter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gfx/display.h"
#include "platform/text.h"

namespace gfx {

// Stands in for the rounded comic face the screens were laid out with; its
// Japanese glyphs come from a bold gothic.
inline constexpr const char* kGameFontFace = "Comic Neue";

struct Text {
    platform::TextEngine engine;
    platform::FontPtr GameFont;  // empty until start-up creates it
};

// height > 0 is the cell height in pixels (< 0 the em); a width other than 0
// is not supported and ignored; weight 700 is bold.
platform::FontPtr CreateGameFont(Text& text, int32_t height, int32_t width, int32_t weight, std::string_view face);

std::string FpsText(float rate);
// White, no background, at (5, 5) of the back buffer; gives the rate back.
float DrawFpsCounter(Text& text, Display& display, float rate);

using platform::DisplayWidth;

}  // namespace gfx
