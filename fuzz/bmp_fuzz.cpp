// The picture loader on arbitrary bytes saved as a bitmap file, and the
// same bytes loaded from memory as the built-in atlas is: every input must
// end in a 640 x 480 surface or in none, without a crash or a leak.
#include <string>

#include "fuzz/scratch_file.h"
#include "gfx/display.h"
#include "gfx/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzing::ScratchFile scratch(".bmp");
    const std::string& path = fuzzing::WriteScratch(scratch, data, size);

    static shared::Trace trace;
    trace.echo = false;
    trace.lines.clear();
    gfx::Display display;
    display.DisplayDevice = std::make_unique<gfx::Device>();
    display.DisplayDevice->format = platform::PixelFormat::Rgb565;
    const gfx::SurfacePtr surface = gfx::LoadImageToSurface(display, path, platform::MemoryPlacement::Video, trace);
    if (surface && (surface->Width() != gfx::kScreenWidth || surface->Height() != gfx::kScreenHeight)) std::abort();
    const gfx::SurfacePtr fromMemory =
        gfx::LoadBitmapBytesToSurface(display, {data, size}, platform::MemoryPlacement::Video, trace);
    // The file and the memory roads share one decoder.
    if ((fromMemory != nullptr) != (surface != nullptr)) std::abort();
    return 0;
}
