/*
 * Builds small objects through JsonLine's chained calls and compares the text with nlohmann's dump
 * of the same data. Numbers and strings go through one at a time, then a nested object checks how
 * members and closings combine.
 */
#include "engine/platform/desktop/json_line.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace {
// Indent -1 keeps the dump on one line, and the replace handler substitutes U+FFFD for invalid
// UTF-8, where the default would throw. The ordered type keeps members in insertion order.
std::string Dumped(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

// The stand-ins' files were written by nlohmann's dump: the lines must stay byte for byte the same.
TEST(JsonLine, WritesWhatTheJsonLibraryDumps) {
    // These straddle the switch to exponents: 1e-4 dumps as 0.0001 but 1.5e-5 as 1.5e-05. Infinity
    // and NaN become null.
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              -2.5,
                              0.1,
                              1e-4,
                              1.5e-5,
                              123456789012345.0,
                              1e15,
                              1e16,
                              1.25e300,
                              3e-300,
                              0.30000000000000004,
                              2.0 / 3.0,
                              44.123456,
                              1e21,
                              5e-324,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    for (double d : doubles) {
        JsonLine line;
        line.Open().Double("t", d).Close();
        EXPECT_EQ(line.Text(), Dumped({{"t", d}})) << d;
    }
    const std::string strings[] = {
        "",
        "plain",
        "quote \" backslash \\ slash /",
        "\b\f\n\r\t\x01\x1f\x7f",
        "日本語 ✓ \xF0\x9F\x98\x80",
        "bad lead \xFF\x80 end",
        "cut \xE6\x97 short",
        "overlong \xC0\xAF \xE0\x80\xAF surrogate \xED\xA0\x80 too big \xF4\x90\x80\x80",
        "broken at the end \xF0\x9F\x98"};
    for (const std::string& s : strings) {
        JsonLine line;
        // Used as key and value, so both must be escaped alike.
        line.Open().String(s, s).Close();
        EXPECT_EQ(line.Text(), Dumped({{s, s}})) << s;
    }
    JsonLine line;
    // The integer is -(2^53 + 1), which a detour through double would round. The first Close ends
    // params, the second the line.
    line.Open()
        .Integer("n", -9007199254740993)
        .Bool("b", true)
        .OpenObject("params")
        .Bool("f", false)
        .Close()
        .Close();
    EXPECT_EQ(line.Text(), Dumped({{"n", -9007199254740993}, {"b", true}, {"params", {{"f", false}}}}));
}
