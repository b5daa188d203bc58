// The play clock and the frame limiter's memory, advanced once a frame by
// the frame loop and read by the scenes.
#pragma once

#include <cstdint>

namespace game {

// Play time: milliseconds within the current minute (wrapping only past
// 60000), the count of wraps, and the system time of the last update.
struct FrameClock {
    uint32_t ms = 0;
    uint32_t minutes = 0;
    uint32_t lastTime = 0;  // 0: not started
};

struct FrameLimiter {
    uint32_t previousFrameTime = 0;  // start of the previous frame, before its sleep
    double dueMicros = 0.0;          // when this frame is due, on the monotonic clock
};

}  // namespace game
