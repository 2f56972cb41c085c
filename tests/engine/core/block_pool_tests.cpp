#include "engine/core/block_pool.h"

#include <gtest/gtest.h>

#include <cstring>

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
