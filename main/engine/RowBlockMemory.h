#pragma once
// Memory for the row store's blocks. A fetch fills tens of megabytes that nothing touched
// before; in 4 KB pages every page is one fault into the kernel, and on a virtual machine those
// faults cost as much as reading the rows. Blocks of a whole huge page (2 MB) are therefore
// mapped aligned and marked for transparent huge pages: one fault per block where the kernel
// allows it (its setting "madvise" or "always"), 4 KB pages as before where it does not.
// Smaller requests (a store's last block trimmed to its rows) come from the heap.
//
//   std::basic_string<char, std::char_traits<char>, RowBlockAllocator<char>> block;
//   block.reserve(kHugePageBytes - 1);  // the string adds one byte for its terminator

#include <cstddef>

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

void* AllocateRowBlock(std::size_t bytes);  // throws std::bad_alloc
void FreeRowBlock(void* block, std::size_t bytes) noexcept;

template <typename T>
struct RowBlockAllocator {
    using value_type = T;
    RowBlockAllocator() = default;
    template <typename U>
    RowBlockAllocator(const RowBlockAllocator<U>&) {}

    T* allocate(std::size_t n) { return static_cast<T*>(AllocateRowBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreeRowBlock(p, n * sizeof(T)); }

    template <typename U>
    bool operator==(const RowBlockAllocator<U>&) const {
        return true;
    }
};
