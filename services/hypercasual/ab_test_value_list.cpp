/*
 * Looks up a test's stored text by slot, checks that it belongs to the test and converts the rest
 * to the wanted type. All typed getters pass through TryGetTestGroupStringValue, so slot and
 * prefix rules live in one place. Each type has three forms: by index and prefix, by entry with
 * the entry's first value as default, and by entry pointer with the caller's default, where null
 * is allowed. The list is shared and read anew on each call, and nothing here changes it.
 */
#include "services/hypercasual/ab_test_value_list.h"

#include <cctype>

#include "engine/core/char_conv.h"

namespace Zenlo::HyperCasual {
namespace {
// Number texts may carry surrounding blanks and a leading '+'.
std::string_view NumberText(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // The plus is dropped because the from_chars style of parsing does not accept it. "+-5" keeps
    // its plus and so fails to parse instead of reading as -5.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    return s;
}

// The whole trimmed text must be a number that fits T. As int, " +12 " gives 12, while "12px",
// "1.5", blanks alone and a value out of range give the default.
template <class T>
T ParseNumber(const std::optional<std::string>& value, T defaultValue) {
    if (!value || value->empty()) return defaultValue;
    std::string_view s = NumberText(*value);
    T result{};
    auto [end, ec] = CharConv::FromChars(s.data(), s.data() + s.size(), result);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return defaultValue;
    return result;
}
}  // namespace

std::optional<std::string> AbTestValueList::GetTestGroupRawValue(int index) const {
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (!values_ || index < 0 || static_cast<size_t>(index) >= values_->size()) return std::nullopt;
    return (*values_)[static_cast<size_t>(index)];
}

// The length test comes first so that the character after the prefix exists. For prefix "Speed",
// "Speed_2" gives "2", "Speed2_1" is refused for its missing underscore, and "Speed_" succeeds
// with an empty value. On false `value` is left untouched.
bool AbTestValueList::TryGetTestGroupStringValue(std::string& value, int index,
                                                 std::string_view prefix) const {
    std::optional<std::string> raw = GetTestGroupRawValue(index);
    if (!raw || raw->size() <= prefix.size() || raw->compare(0, prefix.size(), prefix) != 0 ||
        (*raw)[prefix.size()] != '_')
        return false;
    value = raw->substr(prefix.size() + 1);
    return true;
}

// True also for an empty or unparsable value: only slot and prefix count.
bool AbTestValueList::HasTestGroupValue(const AbTestEntry& entry) const {
    std::string value;
    return TryGetTestGroupStringValue(value, entry.index, entry.prefix);
}

std::string AbTestValueList::GetTestGroupStringValue(int index, std::string_view prefix,
                                                     std::string_view defaultValue) const {
    std::string value;
    return TryGetTestGroupStringValue(value, index, prefix) ? value : std::string(defaultValue);
}

std::string AbTestValueList::GetTestGroupStringValue(const AbTestEntry& entry) const {
    // An entry without values falls back to the empty string.
    return GetTestGroupStringValue(entry.index, entry.prefix, entry.values.empty() ? "" : entry.values[0]);
}

// Uses the caller's default even when the entry has values of its own.
std::string AbTestValueList::GetTestGroupStringValue(const AbTestEntry* entry,
                                                     std::string_view defaultValue) const {
    return entry ? GetTestGroupStringValue(entry->index, entry->prefix, defaultValue)
                 : std::string(defaultValue);
}

namespace {
// None, rather than an empty text, for an entry without values; the converters then use their own
// fallback.
std::optional<std::string> FirstValue(const AbTestEntry& entry) {
    if (entry.values.empty()) return std::nullopt;
    return entry.values[0];
}
}  // namespace

// The default serves two cases: no matching text in the slot, and a text that is neither on nor
// off.
bool AbTestValueList::GetTestGroupBoolValue(int index, std::string_view prefix, bool defaultValue) const {
    std::string value;
    return TryGetTestGroupStringValue(value, index, prefix) ? ToBool(value, defaultValue) : defaultValue;
}
bool AbTestValueList::GetTestGroupBoolValue(const AbTestEntry& entry) const {
    // The entry's first value is parsed into the default. For values {"off", "on"} an empty slot
    // reads as false; an entry without a usable first value also reads as false.
    return GetTestGroupBoolValue(entry.index, entry.prefix, ToBool(FirstValue(entry), false));
}
bool AbTestValueList::GetTestGroupBoolValue(const AbTestEntry* entry, bool defaultValue) const {
    return entry ? GetTestGroupBoolValue(entry->index, entry->prefix, defaultValue) : defaultValue;
}

int AbTestValueList::GetTestGroupIntValue(int index, std::string_view prefix, int defaultValue) const {
    std::string value;
    return TryGetTestGroupStringValue(value, index, prefix) ? ToInt(value, defaultValue) : defaultValue;
}
int AbTestValueList::GetTestGroupIntValue(const AbTestEntry& entry) const {
    // With values {"3", "5"} and prefix "Speed", a stored "Speed_5" gives 5, while an empty slot
    // or "Speed_fast" gives 3. If the first value is no number either, the result is 0.
    return GetTestGroupIntValue(entry.index, entry.prefix, ToInt(FirstValue(entry), 0));
}
int AbTestValueList::GetTestGroupIntValue(const AbTestEntry* entry, int defaultValue) const {
    return entry ? GetTestGroupIntValue(entry->index, entry->prefix, defaultValue) : defaultValue;
}

float AbTestValueList::GetTestGroupFloatValue(int index, std::string_view prefix, float defaultValue) const {
    std::string value;
    return TryGetTestGroupStringValue(value, index, prefix) ? ToFloat(value, defaultValue) : defaultValue;
}
float AbTestValueList::GetTestGroupFloatValue(const AbTestEntry& entry) const {
    // Falls back in the same two steps as the int form: first value, then 0.
    return GetTestGroupFloatValue(entry.index, entry.prefix, ToFloat(FirstValue(entry), 0.0f));
}
float AbTestValueList::GetTestGroupFloatValue(const AbTestEntry* entry, float defaultValue) const {
    return entry ? GetTestGroupFloatValue(entry->index, entry->prefix, defaultValue) : defaultValue;
}

bool AbTestValueList::ToBool(const std::optional<std::string>& value, bool defaultValue) {
    if (!value || value->empty()) return defaultValue;
    std::string lower = *value;
    // tolower is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "on") return true;
    if (lower == "off") return false;
    // Texts such as "true" or "1" are not recognised and end here.
    return defaultValue;
}

int AbTestValueList::ToInt(const std::optional<std::string>& value, int defaultValue) {
    return ParseNumber<int>(value, defaultValue);
}

float AbTestValueList::ToFloat(const std::optional<std::string>& value, float defaultValue) {
    return ParseNumber<float>(value, defaultValue);
}

}  // namespace Zenlo::HyperCasual
