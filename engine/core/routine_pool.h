#pragma once
// Recycled memory for routine frames and their bookkeeping (nested-routine handles, routine
// stacks): a hit that starts a routine on every enemy must not reach the heap in steady play.
// Blocks are kept per size class and per thread, so worlds on other threads never share them.
#include <cstddef>
#include <new>

namespace RoutinePool {
void* Allocate(std::size_t size);
void Free(void* block, std::size_t size) noexcept;
}  // namespace RoutinePool

/// A standard allocator on the routine pool, for containers of routine bookkeeping.
template <class T>
struct RoutinePoolAllocator {
    using value_type = T;
    RoutinePoolAllocator() = default;
    template <class U>
    RoutinePoolAllocator(const RoutinePoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(RoutinePool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { RoutinePool::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RoutinePoolAllocator<U>&) const noexcept {
        return true;
    }
};
