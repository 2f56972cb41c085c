/*
 * Keeps one count per object in a map, raised by Register and lowered by Leave.
 */
#include "game/gimmicks/entry_counter.h"

#include "engine/core/node.h"
#include "engine/core/object.h"

// Generation in the high half, slot in the low: generation 2, slot 5 gives 0x0000000200000005, so
// a reused slot gets a new key.
uint64_t EntryCounter::Key(const Object& object) {
    return (static_cast<uint64_t>(object.ObjectGeneration()) << 32) | object.ObjectSlot();
}

bool EntryCounter::Register(const Object& object) {
    int32_t& count = counts_[Key(object)];
    return count++ <= 0;
}

void EntryCounter::Leave(const Object& object) {
    auto it = counts_.find(Key(object));
    if (it != counts_.end() && it->second > 0) --it->second;
}
