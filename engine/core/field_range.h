#pragma once
// The values a numeric field accepts. A field declares it beside its name
// (`v("mass", mass_, FieldRange::Above(0))`); loaders refuse a value outside it with
// "expected > 0" and the field's setter checks the same range, so loaded and set values obey one rule.
#include <limits>
#include <string>

struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExclusive = false;
    bool maxExclusive = false;

    static constexpr FieldRange Above(double v) { return {.min = v, .minExclusive = true}; }
    static constexpr FieldRange AtLeast(double v) { return {.min = v}; }
    static constexpr FieldRange AtMost(double v) { return {.max = v}; }
    static constexpr FieldRange Between(double lo, double hi) { return {.min = lo, .max = hi}; }

    /// False for NaN.
    constexpr bool Contains(double v) const {
        return (minExclusive ? v > min : v >= min) && (maxExclusive ? v < max : v <= max);
    }
    /// "> 0", ">= 0", "<= 1", "0 to 1", for "expected ..." messages.
    std::string Describe() const;
};
