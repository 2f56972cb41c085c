/*
 * Checks how values of A/B tests are read from a list of strings, where each slot holds a prefix,
 * an underscore and the value. A read picks the slot by index, removes the expected prefix and
 * converts the rest to a bool, number or enum. An empty slot, a foreign prefix, an index past the
 * end or text that does not convert gives a default. Enum names are the exception: an unknown one
 * gives the member with value 0.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/hypercasual/ab_test_value_list.h"

using Zenlo::HyperCasual::AbTestEntry;
using Zenlo::HyperCasual::AbTestValueList;

namespace {
// The order matters: the first member has the value 0 and is the result for an unknown name.
enum class Loop { v036_default_off, v036_update_random, v036_update_skip5Loop };
}  // namespace
// A specialisation cannot be declared inside the unnamed namespace, so that namespace is closed
// before it and opened again after. The names must stand in the order of the enum members.
template <>
struct EnumNames<Loop> {
    static constexpr std::array names{"v036_default_off", "v036_update_random", "v036_update_skip5Loop"};
};

namespace {
AbTestValueList List(std::vector<std::string> values) {
    return AbTestValueList(std::make_shared<const std::vector<std::string>>(std::move(values)));
}
}  // namespace

// Case is ignored, but spaces are not trimmed: " on" is not recognised and gives the default.
// Unrecognised, empty and absent values do the same.
TEST(AbTestValueList, ToBool) {
    struct Case {
        std::optional<std::string> value;
        bool defaultValue;
        bool expected;
    };
    const Case cases[] = {
        {"ON", false, true},  {"On", false, true},          {"off", true, false},
        {"OFF", true, false}, {"maybe", true, true},        {"maybe", false, false},
        {"", true, true},     {std::nullopt, false, false}, {" on", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AbTestValueList::ToBool(c.value, c.defaultValue), c.expected) << c.value.value_or("(none)");
}

TEST(AbTestValueList, ToIntAndToFloat) {
    EXPECT_EQ(AbTestValueList::ToInt("42", 7), 42);
    // Spaces around a number are accepted, unlike in ToBool.
    EXPECT_EQ(AbTestValueList::ToInt(" -3 ", 7), -3);
    EXPECT_EQ(AbTestValueList::ToInt("+5", 7), 5);
    // The whole text has to convert; the leading 4 is not used on its own.
    EXPECT_EQ(AbTestValueList::ToInt("4x", 7), 7);
    // Too large for 32 bits, so the default is returned instead of a clamped value.
    EXPECT_EQ(AbTestValueList::ToInt("99999999999", 7), 7);
    EXPECT_EQ(AbTestValueList::ToInt("", 7), 7);
    EXPECT_EQ(AbTestValueList::ToInt(std::nullopt, 7), 7);
    EXPECT_FLOAT_EQ(AbTestValueList::ToFloat("0.75", 1), 0.75f);
    EXPECT_FLOAT_EQ(AbTestValueList::ToFloat("1e2", 1), 100.0f);
    EXPECT_FLOAT_EQ(AbTestValueList::ToFloat("abc", 1), 1.0f);
    // A leading plus must not hide a second sign behind it.
    EXPECT_FLOAT_EQ(AbTestValueList::ToFloat("+-1", 1), 1.0f);
}

TEST(AbTestValueList, ValuesAreReadOnlyUnderTheirOwnPrefix) {
    AbTestValueList list = List({"LevelTable_Default", "", "", "LevelLoop_v036_update_random"});
    std::string value;
    EXPECT_TRUE(list.TryGetTestGroupStringValue(value, 3, "LevelLoop"));
    EXPECT_EQ(value, "v036_update_random");
    // "Level" does begin the stored text, but the next character is 'L' and not an underscore, so
    // the slot belongs to another test.
    EXPECT_FALSE(list.TryGetTestGroupStringValue(value, 3, "Level"));
    EXPECT_EQ(list.GetTestGroupStringValue(3, "Level", "fallback"), "fallback");
    EXPECT_EQ(list.GetTestGroupStringValue(1, "ColorVariation", "Original"), "Original");  // empty slot
    EXPECT_EQ(list.GetTestGroupStringValue(9, "LevelLoop", "none"), "none");               // beyond the list
    EXPECT_EQ(list.GetTestGroupRawValue(9), std::nullopt);
    // A null list behaves like an empty one.
    EXPECT_EQ(AbTestValueList(nullptr).GetTestGroupStringValue(0, "LevelTable", "d"), "d");
}

// An entry joins a slot index, a prefix and its possible values, the first of which is the
// default. A null entry has none, so the default passed by the caller is used.
TEST(AbTestValueList, EntryForms) {
    AbTestValueList list = List({"Flag_OFF", "Count_12", "Scale_x", "LevelLoop_v036_update_skip5Loop"});
    AbTestEntry flag = AbTestEntry::CreateBool(0, "Flag");
    AbTestEntry count(1, "Count", {"3", "12"});
    AbTestEntry scale(2, "Scale", {"1.5", "2"});
    // Index 7 lies past the four slots, so reads of this entry fall back to "on".
    AbTestEntry unstored(7, "Later", {"on", "off"});
    EXPECT_FALSE(list.GetTestGroupBoolValue(flag));
    EXPECT_TRUE(list.GetTestGroupBoolValue(unstored));  // the conversion of values[0]
    EXPECT_TRUE(list.GetTestGroupBoolValue(nullptr, true));
    // The entry's default is 3, so 12 can only come from the stored "Count_12".
    EXPECT_EQ(list.GetTestGroupIntValue(count), 12);
    EXPECT_EQ(list.GetTestGroupIntValue(nullptr, 5), 5);
    EXPECT_FLOAT_EQ(list.GetTestGroupFloatValue(scale), 1.5f);  // "x" does not convert: the default
    EXPECT_TRUE(list.HasTestGroupValue(count));
    EXPECT_FALSE(list.HasTestGroupValue(unstored));

    AbTestEntry loop(3, "LevelLoop", {"v036_default_off", "v036_update_random", "v036_update_skip5Loop"});
    // The stored name wins over the default passed in, which is a different member on purpose.
    EXPECT_EQ(list.GetTestGroupEnumValue(&loop, Loop::v036_update_random), Loop::v036_update_skip5Loop);
    EXPECT_EQ(list.GetTestGroupEnumValue(nullptr, Loop::v036_update_random), Loop::v036_update_random);
    // A member name of a later version gives the zero member, not the default.
    AbTestValueList later = List({"", "", "", "LevelLoop_v040_update_new"});
    EXPECT_EQ(later.GetTestGroupEnumValue(&loop, Loop::v036_update_random), Loop::v036_default_off);
}

// The list keeps the shared pointer and not a copy, so a value added after construction is visible
// to the next read.
TEST(AbTestValueList, SharesTheStoredList) {
    auto values = std::make_shared<std::vector<std::string>>();
    AbTestValueList list(values);
    values->push_back("LevelTable_Default");
    EXPECT_EQ(list.GetTestGroupStringValue(0, "LevelTable", ""), "Default");
}
