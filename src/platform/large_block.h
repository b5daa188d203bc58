// Memory for picture-sized pixel blocks. A block of tens of megabytes costs
// thousands of page faults on first touch when it comes in small pages;
// where the system offers huge pages the block is backed by them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

struct LargeBlockRelease {
    size_t mappedBytes = 0;  // 0: an ordinary heap block
    void operator()(uint8_t* block) const;
};

using LargeBlock = std::unique_ptr<uint8_t[], LargeBlockRelease>;

// Uninitialised; null when the memory cannot be had.
LargeBlock AllocateLargeBlock(size_t bytes);

}  // namespace platform
