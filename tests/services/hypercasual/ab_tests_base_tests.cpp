/*
 * Drives AbTestsBase through a small subclass whose declarations come from two vectors, then
 * compares the slot list that CreateEntries returns. The vectors must be filled before that call,
 * because OnCreateEntries reads them while it runs. Slots are flattened to prefixes so that a
 * whole layout compares as one list of strings. Conflicts and bad declarations are looked for in a
 * LogCapture, which each test creates before its tests object.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "services/hypercasual/ab_tests_base.h"
#include "tests/services/log_capture.h"

using Zenlo::HyperCasual::AbTestEntries;
using Zenlo::HyperCasual::AbTestEntry;
using Zenlo::HyperCasual::AbTestsBase;

namespace {
enum class Slot { A, B, C, D };
}  // namespace
// Stands outside the unnamed namespace, because a specialisation must be declared in a namespace
// that encloses the primary template. It also has to come before Set<Slot> is used below.
template <>
struct EnumNames<Slot> {
    // Position gives the slot: "D" is fourth here and lands at index 3 in the first test, so the
    // order must match the enumerators.
    static constexpr std::array names{"A", "B", "C", "D"};
};

namespace {
/// Declares by enumeration member (`named`) and at raw indices (`raw`), in that order.
class TestTests : public AbTestsBase {
public:
    std::vector<std::pair<std::string, std::vector<std::string>>> named;
    std::vector<AbTestEntry> raw;
    void FetchAssigned(const Zenlo::HyperCasual::AbTestValueList&) override {}

protected:
    void OnCreateEntries() override {
        for (auto& [prefix, values] : named) Set<Slot>(prefix, values);
        for (auto& e : raw) Set(e);
    }
};

// A hole becomes "-" instead of being skipped, so both the position of each test and the length of
// the list take part in the comparison.
std::vector<std::string> Prefixes(const AbTestEntries& slots) {
    std::vector<std::string> out;
    for (auto& s : slots) out.push_back(s ? s->prefix : "-");
    return out;
}
}  // namespace

TEST(AbTestsBase, SlotsFollowTheEnumerationAndHolesStayEmpty) {
    LogCapture log;
    TestTests tests;
    tests.named = {{"A", {"x", "y"}}, {"B", {"x", "y"}}, {"D", {"x", "y"}}};
    EXPECT_EQ(Prefixes(tests.CreateEntries()), (std::vector<std::string>{"A", "B", "-", "D"}));
    // C was not declared, so the log still prints its index 2, with nothing after the tab.
    EXPECT_EQ(log.Count(LogLevel::Info, "[Active AB Tests]\n0\tA\n1\tB\n2\t\n3\tD"), 1);
}

TEST(AbTestsBase, SlotConflictsAndIndexLimits) {
    struct Case {
        const char* name;
        std::vector<AbTestEntry> raw;
        std::vector<std::string> slots;
        int duplicationErrors = 0;
        bool over100 = false;
    };
    // 99 holes for indices 0 to 98, then the test at index 99: 100 slots in all.
    std::vector<std::string> upTo99(99, "-");
    upTo99.push_back("Last");
    const std::vector<Case> cases = {
        {"a drawn test takes the slot of a single-value test",
         {{2, "Single", {"A"}}, {2, "Drawn", {"x", "y"}}},
         {"-", "-", "Drawn"}},
        {"a single-value test never displaces a drawn one",
         {{2, "Drawn", {"x", "y"}}, {2, "Single", {"A"}}},
         {"-", "-", "Drawn"}},
        {"two drawn tests: the first declared keeps the slot",
         {{1, "First", {"x", "y"}}, {1, "Second", {"p", "q", "r"}}},
         {"-", "First"},
         1},
        {"negative indices are ignored", {{-1, "Negative", {"x", "y"}}, {0, "Zero", {"x", "y"}}}, {"Zero"}},
        {"index 99 is the last slot", {{99, "Last", {"x", "y"}}}, upTo99},
        {"an index of 100 disables every test",
         {{0, "Zero", {"x", "y"}}, {100, "Hundred", {"x", "y"}}},
         {},
         0,
         true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        TestTests tests;
        tests.raw = c.raw;
        EXPECT_EQ(Prefixes(tests.CreateEntries()), c.slots) << c.name;
        // The 3 matches Second, which has the values p, q and r, and not First, which has two. The
        // message is looked for in every case, so the others prove its absence.
        EXPECT_EQ(log.Count(LogLevel::Exception, "AB Test Index Duplication: 1: First and Second values:3"),
                  c.duplicationErrors)
            << c.name;
        EXPECT_EQ(log.Count(LogLevel::Exception, "AB Test index over 100. BUG!"), c.over100 ? 1 : 0)
            << c.name;
    }
}

TEST(AbTestsBase, BadDeclarationsAreLoggedAndLeftOut) {
    LogCapture log;
    TestTests tests;
    // "Nope" is no Slot name and the second "A" repeats a prefix. Both are dropped with an error,
    // and the values x and y of the first "A" survive.
    tests.named = {{"Nope", {"x", "y"}}, {"A", {"x", "y"}}, {"A", {"p", "q"}}};
    EXPECT_EQ(Prefixes(tests.CreateEntries()), (std::vector<std::string>{"A"}));
    EXPECT_EQ(tests.Find("A")->values, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(log.Count(LogLevel::Error, "\"Nope\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "declared twice"), 1);
}

TEST(AbTestsBase, CreateEntriesStartsAfresh) {
    LogCapture log;
    TestTests tests;
    tests.named = {{"B", {"x", "y"}}};
    tests.CreateEntries();
    EXPECT_EQ(Prefixes(tests.CreateEntries()), (std::vector<std::string>{"-", "B"}));
    // Entries holds no holes: the slot list above has two elements, Entries just one. A second B
    // left from the first call would make it two.
    EXPECT_EQ(tests.Entries().size(), 1u);
}

TEST(AbTestEntry, CreateBoolDefaultsToOn) {
    AbTestEntry e = AbTestEntry::CreateBool(3, "Flag");
    EXPECT_EQ(e.index, 3);
    EXPECT_EQ(e.values, (std::vector<std::string>{"on", "off"}));
}
