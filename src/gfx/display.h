// The display device and the surface slots every scene draws with.
#pragma once

#include <cstdint>

#include "shared/trace.h"
#include "platform/frontend.h"
#include "platform/surface.h"

namespace gfx {

using platform::Rect;
using platform::Surface;
using platform::SurfacePtr;

inline constexpr int32_t kScreenWidth = 640;
inline constexpr int32_t kScreenHeight = 480;

// Display mode byte: 0 full screen (RGB565), 1 window (the desktop's format).
inline constexpr uint8_t kFullScreen = 0;
inline constexpr uint8_t kWindowMode = 1;

// InitDisplay set-up flags.
inline constexpr uint32_t kCreateDevice = 1;
inline constexpr uint32_t kClipperInFullScreen = 2;
inline constexpr uint32_t kFlipToGdi = 4;
inline constexpr uint32_t kEmulationOnly = 8;

// What the device stands for here: the front end to present through and
// the pixel format every surface shares.
struct Device {
    platform::FrontEnd* frontEnd = nullptr;
    platform::PixelFormat format = platform::PixelFormat::Xrgb8888;
    bool emulationOnly = false;
};

struct Clipper {
    bool attached = false;
};

struct Display {
    std::unique_ptr<Device> DisplayDevice;
    SurfacePtr PrimarySurface;
    SurfacePtr BackBuffer;
    std::unique_ptr<Clipper> DisplayClipper;
    SurfacePtr SceneSurface;
    SurfacePtr AtlasSurface;
    SurfacePtr WorkSurface;
    // Lets tests stand in for a driver that refuses surfaces: after
    // granting grantBeforeRefusing requests it refuses the next
    // refuseSurfaces attempts (each surface gets two).
    int32_t grantBeforeRefusing = 0;
    int32_t refuseSurfaces = 0;
    // Where the drawing code reports failures; InitDisplay sets it.
    shared::Trace* trace = nullptr;
};

bool InitDisplay(Display& display, platform::FrontEnd& frontEnd, uint8_t displayMode, uint32_t flags,
                 shared::Trace& trace);
void ReleaseDisplay(Display& display, bool releaseAll);
// 1 when the frame reached the screen or failed for any other reason than a
// lost surface; 0 when the primary surface was lost (it is restored here in
// window mode, as the device did).
int PresentFrame(Display& display, uint8_t displayMode);

SurfacePtr CreatePlainSurface(Display& display, int32_t width, int32_t height,
                              platform::MemoryPlacement placement);
SurfacePtr CreateOffscreenSurface(Display& display, platform::MemoryPlacement placement);
// A surface of the display's format in the program's own memory, for a
// picture the game keeps for itself: the device never refuses it, so it
// takes none of the refusals a test stages. None without a device.
SurfacePtr CreateScratchSurface(const Display& display, int32_t width, int32_t height);
void SetSourceColorKey(Surface& surface, int32_t pixelIndex);

}  // namespace gfx
