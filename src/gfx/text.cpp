/*
 * Creates fonts whose family list ends in Japanese fallbacks, and draws the frame rate onto the
 * back buffer, doing nothing when the buffer or its text context is missing.
 */
#include "gfx/text.h"

#include <cstdio>

namespace gfx {

namespace {
constexpr const char* kJapaneseFallback = ", Noto Sans CJK JP, IPAGothic";
}

platform::FontPtr CreateGameFont(Text& text, int32_t height, int32_t /*width*/, int32_t weight,
                                 std::string_view face) {
    std::string family(face);
    // The fallback string brings its own leading comma, so face and fallbacks form one list.
    family += kJapaneseFallback;
    return text.engine.CreateFont({family, height, weight});
}

std::string FpsText(float rate) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "FPS : %3.3f", static_cast<double>(rate));
    return buffer;
}

float DrawFpsCounter(Text& text, Display& display, float rate) {
    if (!display.BackBuffer) return rate;
    platform::TextContext dc(text.engine, *display.BackBuffer);
    if (!dc) return rate;
    dc.SetTextColor(0xFFFFFF);
    dc.SetBkMode(platform::BkMode::Transparent);
    dc.TextOut(5, 5, FpsText(rate));
    return rate;
}

}  // namespace gfx
