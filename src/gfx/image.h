// Picture loading and fitting: a bitmap, JPEG, PNG or GIF file, or the built-in
// bitmap resource, on a new 640 x 480 surface. A picture of exactly that
// size is copied as it is; any other is scaled uniformly to touch two
// opposite edges and centred on black.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "gfx/display.h"
#include "platform/file_ops.h"
#include "shared/trace.h"

namespace gfx {

enum class PictureKind : uint8_t { None, Bitmap, Jpeg, Png, Gif };

// Told by the signature a file starts with, whatever its name.
PictureKind PictureKindOf(std::span<const uint8_t> head);

// The part of a width x height target that a w x h picture fills when
// scaled uniformly and centred; the whole target when any size is 0.
void FitRectangle(Rect& out, int32_t width, int32_t height, int32_t w, int32_t h);

// None for a missing, unreadable, undecodable or oversized picture and for
// a file of any other kind (traced). Each kind goes to its own decoder
// only; of a GIF, the first image is shown. A picture is refused when it would need
// more than the memory budget of a load (gfx/jpeg.h) or more pixels than
// the ceiling; the refusal, the JPEG library's complaints and a failed
// stretch go to the trace. When opened is given and the file could be
// opened, it receives what the open found of the file it read from.
SurfacePtr LoadImageToSurface(Display& display, const std::string& path, platform::MemoryPlacement placement,
                              shared::Trace& trace, platform::RegularFileInfo* opened = nullptr);
// The same, reporting to the display's trace.
SurfacePtr LoadImageToSurface(Display& display, const std::string& path, platform::MemoryPlacement placement);
// The bitmap resource with the given number (112, the sprite atlas), or none.
SurfacePtr LoadResourceToSurface(Display& display, int resourceId, platform::MemoryPlacement placement,
                                 shared::Trace& trace);
// A bitmap file held in memory, loaded as a bitmap file would be.
SurfacePtr LoadBitmapBytesToSurface(Display& display, std::span<const uint8_t> bytes,
                                    platform::MemoryPlacement placement, shared::Trace& trace);

}  // namespace gfx
