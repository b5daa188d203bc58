// The picture loader on arbitrary bytes saved as a JPEG file: every input
// must end in a 640 x 480 surface or in none, without a crash or a leak.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gfx/display.h"
#include "gfx/image.h"

namespace {

// One scratch file per process, so that parallel fuzzing jobs do not share,
// removed when the process ends.
struct ScratchFile {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("pomuru_jpeg_fuzz_" + std::to_string(::getpid()) + ".jpg"))
                           .string();
    ~ScratchFile() { std::remove(path.c_str()); }
};

const std::string& ScratchPath() {
    static const ScratchFile file;
    return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = ScratchPath();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);

    gfx::Display display;
    display.DisplayDevice = std::make_unique<gfx::Device>();
    display.DisplayDevice->format = platform::PixelFormat::Rgb565;
    const gfx::SurfacePtr surface = gfx::LoadImageToSurface(display, path, platform::MemoryPlacement::Video);
    if (surface && (surface->Width() != gfx::kScreenWidth || surface->Height() != gfx::kScreenHeight)) std::abort();
    return 0;
}
