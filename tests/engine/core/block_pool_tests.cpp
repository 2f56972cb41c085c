#include "engine/core/block_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#if !defined(__SANITIZE_ADDRESS__)
// What reaches the heap while a test watches: the count of news and the blocks given back.
namespace {
std::atomic<bool> gWatching{false};
std::atomic<int> gNews{0};
std::atomic<int> gDeleteCount{0};
void* gDeleted[4096];

// Out of line: inlined after operator new, GCC would take the free() for a mismatch.
[[gnu::noinline]] void Release(void* p) {
    if (gWatching && p) {
        const int i = gDeleteCount++;
        if (i < 4096) gDeleted[i] = p;
    }
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
    if (gWatching) ++gNews;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
#endif

// A freed block comes back for any size of its class, and is big enough for all of them (the
// sanitizer build catches a block that is too small).
TEST(BlockPool, FreedBlockServesEverySizeOfItsClass) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer build does not pool";
#endif
    struct Case {
        size_t freed, asked;
    };
    const Case cases[] = {{1, 64}, {65, 128}, {2048, 2000}, {2049, 4096}, {5000, 8192}, {40000, 65536}};
    for (const Case& c : cases) {
        void* block = BlockPool::Allocate(c.freed);
        std::memset(block, 1, c.freed);
        BlockPool::Free(block, c.freed);
        void* again = BlockPool::Allocate(c.asked);
        EXPECT_EQ(again, block) << c.freed << " then " << c.asked;
        std::memset(again, 2, c.asked);
        BlockPool::Free(again, c.asked);
    }
}

TEST(BlockPool, BlocksBeyondTheLargestClassGoToTheHeap) {
    constexpr size_t kSize = 200000;
    void* block = BlockPool::Allocate(kSize);
    std::memset(block, 3, kSize);
    BlockPool::Free(block, kSize);
    PooledVector<int> list(kSize);  // grows through the classes and past them
    list.resize(2 * kSize);
    EXPECT_EQ(list.size(), 2 * kSize);
}

// A new peak asks the heap once for a whole chunk of small blocks, and the thread gives the chunk
// back when it ends with all its blocks free.
TEST(BlockPool, SmallBlocksComeInChunksThatTheirThreadGivesBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer build does not pool";
#else
    constexpr int kBlocks = 200;
    int news = 0;
    unsigned char* chunk = nullptr;
    gDeleteCount = 0;
    gWatching = true;
    std::thread([&] {
        void* blocks[kBlocks];
        const int before = gNews;
        for (void*& b : blocks) b = BlockPool::Allocate(64);
        news = gNews - before;
        chunk = static_cast<unsigned char*>(blocks[0]) - 64;
        for (int i = 1; i < kBlocks; ++i)
            EXPECT_EQ(blocks[i], static_cast<unsigned char*>(blocks[i - 1]) + 64);
        for (void* b : blocks) BlockPool::Free(b, 64);
    }).join();
    gWatching = false;
    EXPECT_EQ(news, 1) << kBlocks << " small blocks from one chunk";
    const int deleted = std::min(gDeleteCount.load(), 4096);
    EXPECT_NE(std::find(gDeleted, gDeleted + deleted, chunk), gDeleted + deleted) << "the chunk went back";
#endif
}
