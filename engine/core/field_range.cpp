/*
 * Words a range for error messages, leaving out a bound that is infinite.
 */
#include "engine/core/field_range.h"

#include <fmt/format.h>

#include <cmath>

std::string FieldRange::Describe() const {
    const bool low = std::isfinite(min), high = std::isfinite(max);
    // Only two inclusive bounds read as "0 to 1"; with the lower one exclusive it is "> 0 and <=
    // 1".
    if (low && high && !minExclusive && !maxExclusive) return fmt::format("{} to {}", min, max);
    std::string lower = low ? fmt::format("{} {}", minExclusive ? ">" : ">=", min) : "";
    std::string upper = high ? fmt::format("{} {}", maxExclusive ? "<" : "<=", max) : "";
    if (!low) return upper.empty() ? "any number" : upper;
    return high ? lower + " and " + upper : lower;
}
