#include "engine/core/block_pool.h"

#include <array>
#include <utility>

namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // blocks up to 2 KiB; larger ones go to the heap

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

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}
}  // namespace

namespace BlockPool {

void* Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses || !pool.alive) return ::operator new((c + 1) * kGranule);
    if (FreeBlock* block = pool.free[c]) {
        pool.free[c] = block->next;
        return block;
    }
    return ::operator new((c + 1) * kGranule);
}

void Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(size);
    // After the thread's pool is gone (static teardown) blocks simply go back to the heap.
    if (c >= kClasses || !pool.alive) {
        ::operator delete(block);
        return;
    }
    pool.free[c] = new (block) FreeBlock{pool.free[c]};
}

}  // namespace BlockPool
