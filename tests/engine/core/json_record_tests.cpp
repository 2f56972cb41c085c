/*
 * Checks that records turn into JSON text and back without losing order, precision or shape. A
 * record names its fields once, in Fields, and that one list drives ToJson, FromJson and
 * KeptWriter alike. The tests compare the exact text, read it back into a fresh record, and hold a
 * reused writer to ToJson's result after each change. Hand-written input covers the reading side:
 * absent fields keep what the record held, and a bad value fails with its path.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/core/json_record.h"

namespace {
enum class Tier { Bronze, Silver, Gold };

struct Stage {
    std::string name;
    bool cleared = false;
    float best = 0;
    // Passes the members themselves, not copies, so the same list can be read from when writing
    // and assigned to when parsing. The strings are the JSON keys; renaming one makes stored text
    // under the old key unknown and leaves the member at its default.
    void Fields(FieldVisitor& v) {
        v("name", name);
        v("cleared", cleared);
        v("best", best);
    }
    // Compares floats exactly, so the round trip of the stages tolerates no lost digit.
    bool operator==(const Stage&) const = default;
};

// Declared out of alphabetical order on purpose: the JSON must keep this order.
struct Save {
    int zeta = 0;
    std::string alpha;
    int64_t coins = 0;
    double total = 0;
    Tier tier = Tier::Bronze;
    Vec3 spawn{0.0f};
    Quat facing{1, 0, 0, 0};
    Color tint = Color::White();
    std::vector<int> unlocked;
    std::vector<Stage> stages;
    Stage current;
    void Fields(FieldVisitor& v) {
        v("zeta", zeta);
        v("alpha", alpha);
        v("coins", coins);
        v("total", total);
        v("tier", tier);
        v("spawn", spawn);
        v("facing", facing);
        v("tint", tint);
        v("unlocked", unlocked);
        v("stages", stages);
        v("current", current);
    }
};

// Pins the exact text. 5000000000 needs 64 bits, the enum is written as its number (Gold is 2),
// the rotation takes three numbers rather than four, and 0.1f must come out as 0.1 instead of the
// longer digits it has as a double.
TEST(JsonRecordTest, WritesFieldsInDeclarationOrder) {
    Save s;
    s.zeta = 3;
    s.alpha = "x";
    s.coins = 5000000000;
    s.total = 0.25;
    s.tier = Tier::Gold;
    s.spawn = {1, 0.5f, 0};
    s.tint = {1, 0.5f, 0, 1};
    s.unlocked = {1, 2};
    s.stages = {{"a", true, 0.1f}};
    s.current = {"b", false, 2};
    EXPECT_EQ(
        JsonRecord::ToJson(s),
        R"({"zeta":3,"alpha":"x","coins":5000000000,"total":0.25,"tier":2,"spawn":[1.0,0.5,0.0],)"
        R"("facing":[0.0,0.0,0.0],"tint":[1.0,0.5,0.0,1.0],"unlocked":[1,2],)"
        R"("stages":[{"name":"a","cleared":true,"best":0.1}],"current":{"name":"b","cleared":false,"best":2.0}})");
}

TEST(JsonRecordTest, RoundTrips) {
    Save s;
    s.zeta = -7;
    s.alpha = "quote \" and ユーザー";
    s.coins = -1;
    // One third has no finite decimal form, so the exact comparison below holds only if enough
    // digits are written to restore the same double.
    s.total = 1.0 / 3.0;
    s.tier = Tier::Silver;
    s.spawn = {0.1f, -2, 1e-7f};
    s.facing = Math::Euler(10, 20, 30);
    s.tint = {0.2f, 0.4f, 0.6f, 0.8f};
    s.unlocked = {3, 1, 2};
    // An infinite float (an unbreakable joint's break force) survives as "Infinity".
    s.stages = {
        {"a", true, 0.1f}, {"b", false, 123.456f}, {"c", false, -std::numeric_limits<float>::infinity()}};
    s.current = {"c", true, 9};

    Save r;
    std::string error;
    ASSERT_TRUE(JsonRecord::FromJson(JsonRecord::ToJson(s, true), r, &error)) << error;
    EXPECT_EQ(r.zeta, s.zeta);
    EXPECT_EQ(r.alpha, s.alpha);
    EXPECT_EQ(r.coins, s.coins);
    EXPECT_EQ(r.total, s.total);
    EXPECT_EQ(r.tier, s.tier);
    EXPECT_EQ(r.spawn, s.spawn);
    // The rotation passes through three numbers in the text and is rebuilt from them, so it is
    // compared by the angle between the two and not component by component.
    EXPECT_LT(Math::Angle(r.facing, s.facing), 1e-3f);
    EXPECT_EQ(r.tint, s.tint);
    EXPECT_EQ(r.unlocked, s.unlocked);
    EXPECT_EQ(r.stages, s.stages);
    EXPECT_EQ(r.current, s.current);
}

// Written over its last record in place, the kept writer must still give ToJson's text: old
// members, elements and longer texts must not show through.
TEST(JsonRecordTest, KeptWriterWritesWhatToJsonWritesAsRecordsChange) {
    Save s;
    s.alpha = "a long text that does not fit in a small string";
    s.unlocked = {1, 2, 3};
    s.stages = {{"a", true, 0.1f}, {"b", false, 2}};
    // Each change works on the record the previous one left. The first changes nothing and covers
    // a writer with no earlier record; the next shrinks texts and lists, and the third grows them
    // again.
    const std::function<void(Save&)> changes[] = {
        [](Save&) {},
        [](Save& r) {
            r.alpha = "short";
            r.unlocked = {7};
            r.stages.pop_back();
        },
        [](Save& r) {
            r.unlocked.clear();
            r.stages = {
                {"x", false, -std::numeric_limits<float>::infinity()}, {"y", true, 5}, {"z", true, 6}};
            r.current.name = "grown past the text written before";
            r.spawn = {0.1f, -2, 1e-7f};
        },
        [](Save& r) {
            r.stages[0].best = 3;  // "Infinity" becomes a number again
            r.zeta = -1;
        },
    };
    JsonRecord::KeptWriter writer;
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i](s);
        EXPECT_EQ(writer.Write(s), JsonRecord::ToJson(s)) << "after change " << i;
    }
}

// A record whose fields depend on its values changes shape between writes.
TEST(JsonRecordTest, KeptWriterFollowsARecordThatChangesItsFields) {
    struct Optional {
        bool extra = false;
        int a = 1, b = 2;
        // Visits "a" only while extra is true, so the written object goes from two members to
        // three and back to two, with the new one in the middle.
        void Fields(FieldVisitor& v) {
            v("extra", extra);
            if (extra) v("a", a);
            v("b", b);
        }
    } r;
    JsonRecord::KeptWriter writer;
    for (bool extra : {false, true, false}) {
        r.extra = extra;
        EXPECT_EQ(writer.Write(r), JsonRecord::ToJson(r));
    }
}

// Starting values differ from the defaults, so a reader that reset absent fields would be caught.
// The unknown key holds an object, which must be skipped whole.
TEST(JsonRecordTest, MissingFieldsKeepTheirValuesAndUnknownKeysAreIgnored) {
    Save r;
    r.alpha = "kept";
    r.unlocked = {9};
    std::string error;
    ASSERT_TRUE(JsonRecord::FromJson(R"({"zeta": 4, "extra": {"a": 1}})", r, &error)) << error;
    EXPECT_EQ(r.zeta, 4);
    EXPECT_EQ(r.alpha, "kept");
    EXPECT_EQ(r.unlocked, std::vector<int>{9});
}

// In a path, $ is the record itself, a dot leads to a field and brackets hold an index from zero:
// the second stage's flag is $.stages[1].cleared. 3000000000 is a valid integer but lies above
// 2147483647, the largest 32-bit one.
TEST(JsonRecordTest, WrongValuesNameTheirJsonPath) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"zeta": "3"})", "$.zeta: expected a 32-bit integer, found a string"},
        {R"({"zeta": 3000000000})", "$.zeta: expected a 32-bit integer, found an integer"},
        {R"({"current": {"best": "fast"}})", "$.current.best: expected a number, found a string"},
        {R"({"stages": [{"name": "a"}, {"cleared": 1}]})", "$.stages[1].cleared: expected true or false"},
        {R"({"unlocked": [1, 2.5]})", "$.unlocked[1]: expected a 32-bit integer"},
        {R"({"spawn": [1, 2]})", "$.spawn: expected [x, y, z]"},
        {R"({"stages": {}})", "$.stages: expected an array, found an object"},
        {R"({"tier": "Gold"})", "$.tier: expected an integer, found a string"},  // Tier declares no names
        {R"({"zeta": 1,})", "$: expected valid JSON, parse error at line 1"},
        {R"([1, 2])", "$: expected an object, found an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Save r;
        std::string error;
        EXPECT_FALSE(JsonRecord::FromJson(c.json, r, &error));
        // Looks for the message as a part of the error, so further detail may follow it.
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}
}  // namespace
