#include "engine/core/block_pool.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kFineClasses = 32;  // 64-byte steps up to 2 KiB
// Then doubling up to 64 KiB (particle buffers, Bullet's arrays, mesh cuts); larger blocks go to
// the heap.
constexpr std::size_t kClasses = kFineClasses + 5;
// The small classes grow by whole chunks: a pool that reaches a new peak in play (a catch adds
// bodies to the broadphase, a hit starts routines) then asks the heap once for many blocks.
constexpr std::size_t kChunkBytes = 32 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

/// At the start of each chunk, one granule long so that the blocks after it stay aligned.
struct Chunk {
    Chunk* next;
    std::size_t blockSize;
};

std::size_t BlockSize(std::size_t c) {
    return c < kFineClasses ? (c + 1) * kGranule : (2 * kFineClasses * kGranule) << (c - kFineClasses);
}

struct Pool {
    std::array<FreeBlock*, kClasses> free{};
    Chunk* chunks = nullptr;
    bool alive = true;

    FreeBlock* Carve(std::size_t c) {
        auto* base = static_cast<unsigned char*>(::operator new(kChunkBytes));
        const std::size_t size = BlockSize(c);
        chunks = new (base) Chunk{chunks, size};
        // Linked back to front, so the blocks go out in address order.
        for (std::size_t offset = kGranule + (kChunkBytes - kGranule) / size * size; offset > kGranule;) {
            offset -= size;
            free[c] = new (base + offset) FreeBlock{free[c]};
        }
        return free[c];
    }

    ~Pool() {
        alive = false;
        for (std::size_t c = kFineClasses; c < kClasses; ++c)
            for (FreeBlock*& head = free[c]; head;) ::operator delete(std::exchange(head, head->next));
        // A chunk goes back to the heap once all its blocks are free; one still in use (an object
        // outliving the thread's pool) keeps its chunk, and its later free is dropped.
        std::vector<std::uintptr_t> freeBlocks;
        for (std::size_t c = 0; c < kFineClasses; ++c)
            for (FreeBlock* b = free[c]; b; b = b->next)
                freeBlocks.push_back(reinterpret_cast<std::uintptr_t>(b));
        std::sort(freeBlocks.begin(), freeBlocks.end());
        for (Chunk* chunk = chunks; chunk;) {
            Chunk* next = chunk->next;
            const auto start = reinterpret_cast<std::uintptr_t>(chunk) + kGranule;
            const auto end = reinterpret_cast<std::uintptr_t>(chunk) + kChunkBytes;
            const auto freeInChunk = std::lower_bound(freeBlocks.begin(), freeBlocks.end(), end) -
                                     std::lower_bound(freeBlocks.begin(), freeBlocks.end(), start);
            if (static_cast<std::size_t>(freeInChunk) == (kChunkBytes - kGranule) / chunk->blockSize)
                ::operator delete(chunk);
            chunk = next;
        }
        free = {};
        chunks = nullptr;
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
    if (c < kFineClasses) {
        FreeBlock* block = pool.Carve(c);
        pool.free[c] = block->next;
        return block;
    }
    return ::operator new(BlockSize(c));
}

void Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(size);
    if (!kPooled || c >= kClasses) {
        ::operator delete(block);
        return;
    }
    if (!pool.alive) {
        // After the thread's pool is gone (static teardown) a small block may lie in a chunk that
        // was kept: it is dropped. Larger blocks were always the heap's own.
        if (c >= kFineClasses) ::operator delete(block);
        return;
    }
    pool.free[c] = new (block) FreeBlock{pool.free[c]};
}

}  // namespace BlockPool
