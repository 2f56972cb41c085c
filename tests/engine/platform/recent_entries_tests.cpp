// The stand-ins' record of recent calls: the newest kept in order, however often it wraps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/desktop/recent_entries.h"

namespace {
// Copies through the iterators, so the tests see the order the ring presents and not the order of
// its slots.
std::vector<std::string> Contents(const RecentEntries<std::string>& ring) {
    return {ring.begin(), ring.end()};
}

TEST(RecentEntries, KeepsTheLastInOrderAcrossWrapAround) {
    RecentEntries<std::string> ring(3, [](std::string& s) { s.reserve(32); });
    EXPECT_TRUE(ring.empty());
    for (const char* e : {"a", "b"}) ring.Add() = e;
    EXPECT_EQ(Contents(ring), (std::vector<std::string>{"a", "b"}));
    // With room for three, "c" fills the ring, then "d" to "g" overwrite "a" to "d", leaving the
    // oldest entry away from the first slot.
    for (const char* e : {"c", "d", "e", "f", "g"}) ring.Add() = e;
    EXPECT_EQ(Contents(ring), (std::vector<std::string>{"e", "f", "g"}));
    EXPECT_EQ(ring.front(), "e");
    EXPECT_EQ(ring[1], "f");
    EXPECT_EQ(ring.back(), "g");

    // Clearing while wrapped checks that the old start position does not leak into what is added
    // next.
    ring.clear();
    EXPECT_TRUE(ring.empty());
    ring.Add() = "h";
    EXPECT_EQ(Contents(ring), std::vector<std::string>{"h"});
}

TEST(RecentEntries, ANewEntryReusesTheOldestSlotsStorage) {
    RecentEntries<std::string> ring(2, [](std::string& s) { s.reserve(64); });
    const std::string* slots[2] = {&ring.Add(), &ring.Add()};
    for (int i = 0; i < 5; ++i) {
        std::string& slot = ring.Add();
        // Slots are taken in turn, and comparing addresses proves that no string was moved or
        // reallocated.
        EXPECT_EQ(&slot, slots[i % 2]);
        EXPECT_GE(slot.capacity(), 64u);
    }
}
}  // namespace
