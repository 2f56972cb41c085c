#pragma once
// Recycled small blocks for what steady play creates and drops all the time: routine frames and
// their bookkeeping, Bullet's proxies, tree nodes and contact arrays. A hit that starts a routine
// on every enemy, or a catch that rebuilds a body, must not reach the heap once play has warmed up.
// Blocks are kept per size class and per thread, so worlds on other threads never share them.
#include <cstddef>
#include <new>
#include <vector>

namespace BlockPool {
void* Allocate(std::size_t size);
void Free(void* block, std::size_t size) noexcept;
}  // namespace BlockPool

/// A standard allocator on the routine pool, for containers of routine bookkeeping.
template <class T>
struct BlockPoolAllocator {
    using value_type = T;
    BlockPoolAllocator() = default;
    template <class U>
    BlockPoolAllocator(const BlockPoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockPoolAllocator<U>&) const noexcept {
        return true;
    }
};

/// A vector on the pool, for lists that are built and dropped all through play.
template <class T>
using PooledVector = std::vector<T, BlockPoolAllocator<T>>;
