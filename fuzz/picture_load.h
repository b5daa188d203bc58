// What every picture loader's fuzz target checks of a load: a 640 x 480
// surface or none, whatever the bytes.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "gfx/display.h"
#include "gfx/image.h"

namespace fuzzing {

// A display of the 16-bit kind, with a quiet trace.
struct PictureScreen {
    PictureScreen() {
        trace.echo = false;
        display.DisplayDevice = std::make_unique<gfx::Device>();
        display.DisplayDevice->format = platform::PixelFormat::Rgb565;
    }
    gfx::SurfacePtr Load(const std::string& path) {
        trace.lines.clear();
        gfx::SurfacePtr surface = gfx::LoadImageToSurface(display, path, platform::MemoryPlacement::Video, trace);
        if (surface && (surface->Width() != gfx::kScreenWidth || surface->Height() != gfx::kScreenHeight))
            std::abort();
        return surface;
    }
    shared::Trace trace;
    gfx::Display display;
};

}  // namespace fuzzing
