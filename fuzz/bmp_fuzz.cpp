// The picture loader on arbitrary bytes saved as a bitmap file, and the
// same bytes loaded from memory as the built-in atlas is: every input must
// end in a 640 x 480 surface or in none, without a crash or a leak.
#include <string>

#include "fuzz/picture_load.h"
#include "fuzz/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzing::ScratchFile scratch(".bmp");
    const std::string& path = fuzzing::WriteScratch(scratch, data, size);

    fuzzing::PictureScreen screen;
    const gfx::SurfacePtr surface = screen.Load(path);
    const gfx::SurfacePtr fromMemory =
        gfx::LoadBitmapBytesToSurface(screen.display, {data, size}, platform::MemoryPlacement::Video, screen.trace);
    // The file and the memory roads share one decoder.
    if ((fromMemory != nullptr) != (surface != nullptr)) std::abort();
    return 0;
}
