#include "platform/large_block.h"

#include <sys/mman.h>

#include <new>

namespace platform {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// Below this the heap's own blocks are as good.
constexpr size_t kMapFrom = size_t{4} << 20;

}  // namespace

void LargeBlockRelease::operator()(uint8_t* block) const {
    if (mappedBytes == 0) {
        delete[] block;
    } else {
        ::munmap(block, mappedBytes);
    }
}

LargeBlock AllocateLargeBlock(size_t bytes) {
    if (bytes < kMapFrom) return LargeBlock(new (std::nothrow) uint8_t[bytes], LargeBlockRelease{0});
    const size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    if (rounded < bytes) return LargeBlock(nullptr, LargeBlockRelease{0});
    // Over-map by one huge page so that the block can start on a huge-page
    // boundary, then hand the slack back.
    void* mapped = ::mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return LargeBlock(nullptr, LargeBlockRelease{0});
    auto* base = static_cast<uint8_t*>(mapped);
    const size_t lead = (kHugePage - reinterpret_cast<uintptr_t>(base) % kHugePage) % kHugePage;
    if (lead > 0) ::munmap(base, lead);
    if (kHugePage - lead > 0) ::munmap(base + lead + rounded, kHugePage - lead);
    uint8_t* block = base + lead;
#ifdef MADV_HUGEPAGE
    ::madvise(block, rounded, MADV_HUGEPAGE);
#endif
    return LargeBlock(block, LargeBlockRelease{rounded});
}

}  // namespace platform
