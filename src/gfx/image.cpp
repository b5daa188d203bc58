// Placeholder until picture loading lands: the image module replaces it.
#include "gfx/image.h"

namespace gfx {

SurfacePtr LoadImageToSurface(Display&, const std::string&, platform::MemoryPlacement) { return nullptr; }
SurfacePtr LoadResourceToSurface(Display&, int, platform::MemoryPlacement) { return nullptr; }

}  // namespace gfx
