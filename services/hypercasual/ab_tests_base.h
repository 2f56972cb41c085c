#pragma once
// A game declares its AB tests by subclassing AbTestsBase and calling Set in OnCreateEntries.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "services/hypercasual/ab_test_entry.h"

namespace Zenlo::HyperCasual {

class AbTestValueList;

/// Entries by slot: position i holds the test of index i, or nothing for an unused slot.
using AbTestEntries = std::vector<std::optional<AbTestEntry>>;

class AbTestsBase {
public:
    virtual ~AbTestsBase() = default;

    /// Declares the tests afresh and returns the active ones by slot.
    AbTestEntries CreateEntries();
    /// Reads the values assigned to this installation.
    virtual void FetchAssigned(const AbTestValueList& values) = 0;

    /// The declared tests in declaration order.
    const std::vector<AbTestEntry>& Entries() const { return entries_; }
    const AbTestEntry* Find(std::string_view prefix) const;

protected:
    virtual void OnCreateEntries() = 0;

    /// Declares a test whose slot is the value of TEnum's member named `prefix`.
    template <class TEnum>
    void Set(std::string_view prefix, std::vector<std::string> values) {
        constexpr auto& names = EnumNames<TEnum>::names;
        for (size_t i = 0; i < std::size(names); ++i) {
            if (prefix == names[i]) {
                Set(AbTestEntry(static_cast<int>(i), std::string(prefix), std::move(values)));
                return;
            }
        }
        ReportUnknownPrefix(prefix);
    }
    /// Declares a test at its own index; a prefix declared twice is logged and ignored.
    void Set(AbTestEntry entry);

private:
    void ReportUnknownPrefix(std::string_view prefix);
    AbTestEntries ExtractActiveEntries() const;

    // Declaration order matters for the slot conflicts, so no map.
    std::vector<AbTestEntry> entries_;
};

}  // namespace Zenlo::HyperCasual
