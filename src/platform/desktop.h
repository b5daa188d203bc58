// The real game's front end, without its toolkit showing through.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/frontend.h"

namespace platform {

// paintLog, when given, receives the monotonic time of every paint (a
// measuring aid for the pacing benchmark).
std::unique_ptr<FrontEnd> CreateDesktopFrontEnd(std::vector<uint64_t>* paintLog = nullptr);

}  // namespace platform
