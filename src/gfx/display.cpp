/*
 * Builds, presents and releases the screen's surfaces on top of a front end. InitDisplay has to
 * come first, since it sets the device's pixel format and front end, which surface creation and
 * PresentFrame then read. The device can outlive the primary surface and back buffer, which lets
 * the display be set up again around it.
 */
#include "gfx/display.h"

namespace gfx {

// Without kCreateDevice the device already in display is reused, along with its emulationOnly
// setting. If there is none, the main window is destroyed. A false return after a refused surface
// leaves whatever was already built in display; nothing is rolled back here.
bool InitDisplay(Display& display, platform::FrontEnd& frontEnd, uint8_t displayMode, uint32_t flags,
                 shared::Trace& trace) {
    display.trace = &trace;
    if ((flags & kCreateDevice) != 0) {
        display.DisplayDevice = std::make_unique<Device>();
        display.DisplayDevice->emulationOnly = (flags & kEmulationOnly) != 0;
        shared::DiagnosticTrace(trace, "DirectDrawCreateEx:DirectDraw生成");
    }
    if (!display.DisplayDevice) {
        frontEnd.DestroyMainWindow();
        return false;
    }
    Device& device = *display.DisplayDevice;
    device.frontEnd = &frontEnd;
    shared::DiagnosticTrace(trace, "協調レベル設定");

    frontEnd.SetFullScreen(displayMode == kFullScreen);
    // This must be set before the first surface is created, because CreatePlainSurface copies the
    // device's format into each new surface.
    device.format = displayMode == kFullScreen ? platform::PixelFormat::Rgb565 : frontEnd.WindowFormat();
    shared::DiagnosticTrace(trace, "ディスプレイモード設定");

    display.PrimarySurface = CreatePlainSurface(display, kScreenWidth, kScreenHeight,
                                                platform::MemoryPlacement::Video);
    if (!display.PrimarySurface) return false;
    shared::DiagnosticTrace(trace, "サーフェイスデスク設定:プライマリサーフェイス作成");

    display.BackBuffer = CreatePlainSurface(display, kScreenWidth, kScreenHeight,
                                            platform::MemoryPlacement::Video);
    if (!display.BackBuffer) return false;
    shared::DiagnosticTrace(trace, "サーフェイスデスク設定:バックバッファ作成");

    if (displayMode == kWindowMode || (flags & kClipperInFullScreen) != 0) {
        display.DisplayClipper = std::make_unique<Clipper>();
        display.DisplayClipper->attached = true;
        shared::DiagnosticTrace(trace, "クリッパー設定");
    }
    return true;
}

// With releaseAll false, the device and the scene, atlas and work surfaces survive, so InitDisplay
// can follow without kCreateDevice.
void ReleaseDisplay(Display& display, bool releaseAll) {
    display.DisplayClipper.reset();
    display.BackBuffer.reset();
    display.PrimarySurface.reset();
    if (!releaseAll) return;
    display.SceneSurface.reset();
    display.AtlasSurface.reset();
    display.WorkSurface.reset();
    display.DisplayDevice.reset();
}

// Returns 0 when the screen was lost and the frame was not shown, else 1. A display with parts
// missing also gives 1, so 1 does not prove that something was presented.
int PresentFrame(Display& display, uint8_t displayMode) {
    if (!display.PrimarySurface || !display.BackBuffer || !display.DisplayDevice) return 1;
    // The front end's window is the screen: the back buffer goes straight
    // to it, and the primary surface only carries the screen's lost state.
    if (display.PrimarySurface->IsLost() || display.BackBuffer->IsLost()) {
        if (displayMode == kWindowMode) display.PrimarySurface->Restore();
        return 0;
    }
    if (display.DisplayDevice->frontEnd->Present(*display.BackBuffer) == platform::Result::SurfaceLost) {
        // The loss is recorded on the primary surface. In window mode it is restored at once and
        // the next call can present again; in full screen it stays lost, and later calls return 0
        // until it is restored elsewhere.
        display.PrimarySurface->MarkLost();
        if (displayMode == kWindowMode) display.PrimarySurface->Restore();
        return 0;
    }
    return 1;
}

SurfacePtr CreatePlainSurface(Display& display, int32_t width, int32_t height,
                              platform::MemoryPlacement placement) {
    (void)placement;
    if (!display.DisplayDevice || width <= 0 || height <= 0) return nullptr;
    // The device refuses video memory first, then system memory; each
    // refusal costs one of the test's allotted failures.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Grants are used up before refusals. With 1 grant and 2 refusals, the first call
        // succeeds, the second loses both attempts and returns null, and the third succeeds. A
        // single refusal is hidden from the caller by the second attempt.
        if (display.grantBeforeRefusing > 0) {
            --display.grantBeforeRefusing;
        } else if (display.refuseSurfaces > 0) {
            --display.refuseSurfaces;
            continue;
        }
        return std::make_unique<Surface>(width, height, display.DisplayDevice->format);
    }
    return nullptr;
}

SurfacePtr CreateOffscreenSurface(Display& display, platform::MemoryPlacement placement) {
    return CreatePlainSurface(display, kScreenWidth, kScreenHeight, placement);
}

// Leaves the grant and refusal counters alone, so scratch surfaces do not shift which creation a
// test makes fail.
SurfacePtr CreateScratchSurface(const Display& display, int32_t width, int32_t height) {
    if (!display.DisplayDevice || width <= 0 || height <= 0) return nullptr;
    return std::make_unique<Surface>(width, height, display.DisplayDevice->format);
}

// Takes the key from a pixel of the top row, with pixelIndex as its x. Each path that locked the
// surface unlocks it before setting the key.
void SetSourceColorKey(Surface& surface, int32_t pixelIndex) {
    platform::Lock lock;
    if (surface.LockRect(nullptr, lock) != platform::Result::Ok) {
        // Without a readable pixel the conventional key is black.
        surface.SetColorKey(0u);
        return;
    }
    if (pixelIndex < 0 || pixelIndex >= lock.width) {
        surface.Unlock();
        surface.SetColorKey(0u);
        return;
    }
    uint32_t value = surface.PixelAt(pixelIndex, 0);
    // Keeps only the bits a pixel really has: 16 bits give the mask 0xFFFF. At 32 bits the shift
    // would be undefined, and no mask is needed.
    if (lock.masks.bitCount < 32) value &= (1u << lock.masks.bitCount) - 1;
    surface.Unlock();
    surface.SetColorKey(value);
}

}  // namespace gfx
