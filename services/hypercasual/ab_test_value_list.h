#pragma once
// Read side of the stored AB-test values ("prefix_value" texts by slot, Zenlo's save record).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "services/hypercasual/ab_test_entry.h"

namespace Zenlo::HyperCasual {

class AbTestValueList {
public:
    /// Shares the stored list (later draws are seen); null reads as an absent list.
    explicit AbTestValueList(std::shared_ptr<const std::vector<std::string>> values)
        : values_(std::move(values)) {}

    const std::vector<std::string>* Values() const { return values_.get(); }

    /// The stored text at `index`; none when the list is absent or shorter.
    std::optional<std::string> GetTestGroupRawValue(int index) const;
    /// True when the text at `index` starts with prefix + "_"; `value` is then the rest.
    bool TryGetTestGroupStringValue(std::string& value, int index, std::string_view prefix) const;
    bool HasTestGroupValue(const AbTestEntry& entry) const;

    std::string GetTestGroupStringValue(int index, std::string_view prefix,
                                        std::string_view defaultValue) const;
    std::string GetTestGroupStringValue(const AbTestEntry& entry) const;
    std::string GetTestGroupStringValue(const AbTestEntry* entry, std::string_view defaultValue) const;

    bool GetTestGroupBoolValue(int index, std::string_view prefix, bool defaultValue) const;
    bool GetTestGroupBoolValue(const AbTestEntry& entry) const;
    bool GetTestGroupBoolValue(const AbTestEntry* entry, bool defaultValue) const;
    int GetTestGroupIntValue(int index, std::string_view prefix, int defaultValue) const;
    int GetTestGroupIntValue(const AbTestEntry& entry) const;
    int GetTestGroupIntValue(const AbTestEntry* entry, int defaultValue) const;
    float GetTestGroupFloatValue(int index, std::string_view prefix, float defaultValue) const;
    float GetTestGroupFloatValue(const AbTestEntry& entry) const;
    float GetTestGroupFloatValue(const AbTestEntry* entry, float defaultValue) const;

    /// The value parsed as a member name of TEnum; an absent entry gives `defaultValue`, a stored text
    /// that names no member the enumeration's zero value.
    template <class TEnum>
    TEnum GetTestGroupEnumValue(const AbTestEntry* entry, TEnum defaultValue) const {
        if (!entry) return defaultValue;
        constexpr auto& names = EnumNames<TEnum>::names;
        std::string text = GetTestGroupStringValue(entry, names[static_cast<size_t>(defaultValue)]);
        for (size_t i = 0; i < std::size(names); ++i)
            if (text == names[i]) return static_cast<TEnum>(i);
        return static_cast<TEnum>(0);
    }

    /// Empty or absent: the default; otherwise "on" is true and "off" false in any letter case, anything
    /// else the default.
    static bool ToBool(const std::optional<std::string>& value, bool defaultValue);
    /// Empty, absent or not a decimal number: the default.
    static int ToInt(const std::optional<std::string>& value, int defaultValue);
    static float ToFloat(const std::optional<std::string>& value, float defaultValue);

private:
    std::shared_ptr<const std::vector<std::string>> values_;
};

}  // namespace Zenlo::HyperCasual
