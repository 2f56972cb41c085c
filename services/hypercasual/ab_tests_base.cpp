/*
 * Collects the declared AB tests and lays them out by slot. CreateEntries lets the derived class
 * declare its tests through OnCreateEntries, where Set refuses a repeated prefix, and then builds
 * the slot list from what was kept.
 */
#include "services/hypercasual/ab_tests_base.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.h"

namespace Zenlo::HyperCasual {

AbTestEntries AbTestsBase::CreateEntries() {
    // Without clearing, a second call would have its tests refused as duplicates of the first.
    entries_.clear();
    OnCreateEntries();
    return ExtractActiveEntries();
}

const AbTestEntry* AbTestsBase::Find(std::string_view prefix) const {
    for (const AbTestEntry& e : entries_)
        if (e.prefix == prefix) return &e;
    return nullptr;
}

void AbTestsBase::Set(AbTestEntry entry) {
    if (Find(entry.prefix)) {
        Log::Error("AbTestsBase.Set: the test \"{}\" is declared twice; the second is ignored", entry.prefix);
        return;
    }
    entries_.push_back(std::move(entry));
}

void AbTestsBase::ReportUnknownPrefix(std::string_view prefix) {
    Log::Error("AbTestsBase.Set: \"{}\" names no member of the test enumeration; the test is ignored",
               prefix);
}

AbTestEntries AbTestsBase::ExtractActiveEntries() const {
    int maxIndex = -1;
    for (const AbTestEntry& e : entries_) maxIndex = std::max(maxIndex, e.index);
    // One index of 100 or more empties the whole result, not just that test's slot.
    if (maxIndex >= 100) {
        Log::Exception("AB Test index over 100. BUG!");
        maxIndex = -1;
    }
    // Unused indices stay as empty slots: tests at 0 and 3 give four slots, with 1 and 2 empty.
    AbTestEntries slots(static_cast<size_t>(maxIndex + 1));
    for (const AbTestEntry& e : entries_) {
        if (e.index < 0 || e.index > maxIndex) continue;
        std::optional<AbTestEntry>& slot = slots[static_cast<size_t>(e.index)];
        // A test with fewer than two values offers no choice, so it yields its slot to a later
        // one. If A has one value and B and C have two each, all at the same index, B replaces A
        // and C is logged and left out.
        if (!slot || slot->values.size() < 2) {
            slot = e;
        } else if (e.values.size() >= 2) {
            Log::Exception(fmt::format("AB Test Index Duplication: {}: {} and {} values:{}", e.index,
                                       slot->prefix, e.prefix, e.values.size()));
        }
    }
    std::string text = "[Active AB Tests]";
    for (size_t i = 0; i < slots.size(); ++i)
        text += fmt::format("\n{}\t{}", i, slots[i] ? slots[i]->prefix : std::string());
    Log::Info(text);
    return slots;
}

}  // namespace Zenlo::HyperCasual
