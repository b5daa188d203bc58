// Picture loading and fitting. The image module owns this file.
#pragma once

#include <string>

#include "gfx/display.h"

namespace gfx {

// A new 640 x 480 surface holding the picture at path fitted and centred on
// black, or none.
SurfacePtr LoadImageToSurface(Display& display, const std::string& path, platform::MemoryPlacement placement);
// The built-in bitmap resource (112, the sprite atlas) on a new surface, or none.
SurfacePtr LoadResourceToSurface(Display& display, int resourceId, platform::MemoryPlacement placement);

}  // namespace gfx
