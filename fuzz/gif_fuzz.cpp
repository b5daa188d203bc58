// The picture loader on arbitrary bytes in a file named as a GIF (the
// bytes choose the decoder): every input must end in a 640 x 480 surface
// or in none, without a crash or a leak. The block walk must keep the same
// bytes and find the same end however the input is split into reads.
#include <string>
#include <vector>

#include "fuzz/picture_load.h"
#include "fuzz/scratch_file.h"
#include "platform/picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzing::ScratchFile scratch(".gif");
    const std::string& path = fuzzing::WriteScratch(scratch, data, size);

    fuzzing::PictureScreen screen;
    screen.Load(path);

    std::vector<uint8_t> whole, pieces;
    platform::GifFirstImage once, split;
    once.Take(data, size, whole);
    const size_t step = size > 0 ? 1 + data[size - 1] % 5 : 1;
    for (size_t i = 0; i < size; i += step) split.Take(data + i, std::min(step, size - i), pieces);
    if (whole != pieces || once.done() != split.done() || once.broken() != split.broken()) std::abort();
    if (whole.size() > size) std::abort();
    return 0;
}
