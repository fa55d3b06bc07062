#include "engine/RowBlockMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::size_t RoundedToHugePages(std::size_t bytes) {
    return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
}

// Maps one huge page more than asked and gives back the ends, so the block starts on a huge
// page boundary, where the kernel can back it with whole huge pages.
void* MapAligned(std::size_t bytes) {
    const std::size_t mapped = bytes + kHugePageBytes;
    void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    if (aligned > start) {
        ::munmap(raw, aligned - start);
    }
    const std::uintptr_t end = start + mapped;
    if (end > aligned + bytes) {
        ::munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    }
    void* block = reinterpret_cast<void*>(aligned);
    ::madvise(block, bytes, MADV_HUGEPAGE);  // a hint: refused where huge pages are off
    return block;
}

}  // namespace

void* AllocateRowBlock(std::size_t bytes) {
    if (bytes < kHugePageBytes) {
        if (void* p = std::malloc(bytes == 0 ? 1 : bytes)) {
            return p;
        }
        throw std::bad_alloc();
    }
    return MapAligned(RoundedToHugePages(bytes));
}

void FreeRowBlock(void* block, std::size_t bytes) noexcept {
    if (bytes < kHugePageBytes) {
        std::free(block);
    } else {
        ::munmap(block, RoundedToHugePages(bytes));
    }
}
