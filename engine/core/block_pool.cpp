#include "engine/core/block_pool.h"

#include <array>
#include <utility>

namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kFineClasses = 32;  // 64-byte steps up to 2 KiB
// Then doubling up to 64 KiB (particle buffers, Bullet's arrays, mesh cuts); larger blocks go to
// the heap.
constexpr std::size_t kClasses = kFineClasses + 5;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::array<FreeBlock*, kClasses> free{};
    bool alive = true;
    ~Pool() {
        for (FreeBlock*& head : free)
            while (head) ::operator delete(std::exchange(head, head->next));
        alive = false;
    }
};

thread_local Pool pool;

// The sanitizer build hands every block to the heap, so a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

std::size_t ClassOf(std::size_t size) {
    if (size <= kFineClasses * kGranule) return size == 0 ? 0 : (size + kGranule - 1) / kGranule - 1;
    std::size_t c = kFineClasses, block = 2 * kFineClasses * kGranule;
    while (block < size && c < kClasses) ++c, block *= 2;
    return c;
}

std::size_t BlockSize(std::size_t c) {
    return c < kFineClasses ? (c + 1) * kGranule : (2 * kFineClasses * kGranule) << (c - kFineClasses);
}
}  // namespace

namespace BlockPool {

void* Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    // Outside the pool the block is only as big as asked: it never joins a free list.
    if (!kPooled || c >= kClasses || !pool.alive) return ::operator new(size);
    if (FreeBlock* block = pool.free[c]) {
        pool.free[c] = block->next;
        return block;
    }
    return ::operator new(BlockSize(c));
}

void Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(size);
    // After the thread's pool is gone (static teardown) blocks simply go back to the heap.
    if (!kPooled || c >= kClasses || !pool.alive) {
        ::operator delete(block);
        return;
    }
    pool.free[c] = new (block) FreeBlock{pool.free[c]};
}

}  // namespace BlockPool
