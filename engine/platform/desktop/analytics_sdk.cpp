/*
 * Records analytics events and user properties locally: each accepted call fills an entry in the
 * recent list and appends one JSON line to a file. Names are checked before either is touched, so
 * a rejected call leaves no record. The list, the file and the line builder sit in one shared
 * state without a lock and are reused from call to call, so calls must not overlap on different
 * threads.
 */
#include "engine/platform/desktop/analytics_stand_in.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/time.h"
#include "engine/platform/desktop/json_line.h"
#include "engine/platform/desktop/json_lines_file.h"
#include "engine/platform/desktop/recent_entries.h"
#include "engine/platform/main_thread_queue.h"

namespace {
struct AnalyticsState {
    AnalyticsStandIn::Settings settings;
    // A revenue event's parameters (two) fit its slot's list without growing it.
    RecentEntries<AnalyticsStandIn::Entry> entries{
        kRecentEntries, [](AnalyticsStandIn::Entry& e) { e.parameters.reserve(2); }};
    JsonLinesFile file{"analytics.jsonl"};
    JsonLine line;
};
AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

// The service's naming rule: a letter, then letters, digits and underscores, at most `limit` long.
void CheckName(std::string_view what, std::string_view name, size_t limit) {
    // The empty test comes first, so name[0] is not read from an empty name. The casts matter
    // because the ctype functions are undefined for negative char values. "level_end" passes,
    // while "2nd_level" and "level-end" fail.
    bool ok = !name.empty() && name.size() <= limit && std::isalpha(static_cast<unsigned char>(name[0]));
    for (char c : name) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (!ok)
        throw std::invalid_argument(
            std::string(what) + " \"" + std::string(name) +
            "\" must start with a letter, hold only letters, digits and '_', and be at most " +
            std::to_string(limit) + " characters");
}

void Write(JsonLine& line, const AnalyticsParameter& p) {
    switch (p.kind) {
        case AnalyticsParameter::Kind::String:
            line.String(p.name, p.stringValue);
            break;
        case AnalyticsParameter::Kind::Double:
            line.Double(p.name, p.doubleValue);
            break;
        case AnalyticsParameter::Kind::Long:
            line.Integer(p.name, p.longValue);
            break;
    }
}
}  // namespace

void AnalyticsSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // The status and delay are taken now, so a later Configure does not change a check already
    // under way.
    const AnalyticsStandIn::Settings settings = State().settings;
    MainThreadQueue::Post(
        [done = std::move(done), status = settings.dependencyStatus] {
            if (done) done(status);
        },
        settings.dependencyCheckSeconds);
}

void AnalyticsSdk::LogEvent(std::string_view name) {
    LogEvent(name, {});
}

void AnalyticsSdk::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
    CheckName("event name", name, 40);
    for (const AnalyticsParameter& p : parameters) CheckName("parameter name", p.name, 40);

    AnalyticsState& s = State();
    AnalyticsStandIn::Entry& entry = s.entries.Add();
    entry.time = Time::UnscaledSinceStart();
    entry.event = name;
    entry.parameters.assign(parameters.begin(), parameters.end());
    // Exactly one of event and userProperty is filled in an entry, as CheckName refuses empty
    // names; that tells the two kinds apart.
    entry.userProperty.clear();
    entry.value.clear();

    s.line.Open().Double("t", entry.time).String("event", entry.event).OpenObject("params");
    // A repeated name keeps its first place and takes its last value.
    for (size_t i = 0; i < parameters.size(); ++i) {
        // For a=1, b=2, a=3 the first a writes 3, b writes 2 and the last a is skipped. The entry
        // above still keeps all three parameters.
        const auto same = [&](const AnalyticsParameter& p) { return p.name == parameters[i].name; };
        if (std::any_of(parameters.begin(), parameters.begin() + static_cast<std::ptrdiff_t>(i), same))
            continue;
        // Searching from the back finds the last value, and the search cannot fail because
        // parameter i matches itself.
        Write(s.line, *std::find_if(parameters.rbegin(), parameters.rend(), same));
    }
    // The first Close ends "params", the second the line's own object.
    s.line.Close().Close();
    s.file.Append(s.line.Text());
}

void AnalyticsSdk::SetUserProperty(std::string_view name, std::string_view value) {
    CheckName("user property name", name, 24);
    AnalyticsState& s = State();
    AnalyticsStandIn::Entry& entry = s.entries.Add();
    entry.time = Time::UnscaledSinceStart();
    entry.event.clear();
    entry.parameters.clear();
    entry.userProperty = name;
    entry.value = value;

    s.line.Open()
        .Double("t", entry.time)
        .String("user_property", entry.userProperty)
        .String("value", entry.value);
    s.file.Append(s.line.Close().Text());
}

void AnalyticsStandIn::Configure(const AnalyticsStandIn::Settings& settings) {
    State().settings = settings;
}
const AnalyticsStandIn::Settings& AnalyticsStandIn::CurrentSettings() {
    return State().settings;
}
const RecentEntries<AnalyticsStandIn::Entry>& AnalyticsStandIn::Entries() {
    return State().entries;
}
void AnalyticsStandIn::ResetRecord() {
    // Only the recent list is emptied; the settings and the lines already appended to the file
    // stay.
    State().entries.clear();
}
