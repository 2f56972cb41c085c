/*
 * Gives dependency statuses their printable names and builds analytics parameters. Each factory
 * sets the name, the kind and the one value field that belongs to that kind; the other value
 * fields keep their defaults, so a reader has to look at the kind before it reads a value.
 */
#include "engine/platform/analytics_sdk.h"

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a number outside the enumerators. The switch has no default, so a compiler
    // can warn when a new status is left without a case.
    return "Unknown";
}

AnalyticsParameter AnalyticsParameter::String(std::string name, std::string value) {
    AnalyticsParameter p;
    p.name = std::move(name);
    p.kind = Kind::String;
    p.stringValue = std::move(value);
    return p;
}
AnalyticsParameter AnalyticsParameter::Double(std::string name, double value) {
    AnalyticsParameter p;
    p.name = std::move(name);
    p.kind = Kind::Double;
    p.doubleValue = value;
    return p;
}
AnalyticsParameter AnalyticsParameter::Long(std::string name, int64_t value) {
    AnalyticsParameter p;
    p.name = std::move(name);
    p.kind = Kind::Long;
    p.longValue = value;
    return p;
}
