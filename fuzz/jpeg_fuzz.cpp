// The picture loader on arbitrary bytes saved as a JPEG file: every input
// must end in a 640 x 480 surface or in none, without a crash or a leak.
#include <string>

#include "fuzz/picture_load.h"
#include "fuzz/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzing::ScratchFile scratch(".jpg");
    const std::string& path = fuzzing::WriteScratch(scratch, data, size);

    fuzzing::PictureScreen screen;
    screen.Load(path);
    return 0;
}
