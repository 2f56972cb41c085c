#include "engine/platform/desktop/analytics_stand_in.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/time.h"
#include "engine/platform/desktop/json_lines_file.h"
#include "engine/platform/desktop/recent_entries.h"
#include "engine/platform/main_thread_queue.h"

namespace {
struct AnalyticsState {
    AnalyticsStandIn::Settings settings;
    std::vector<AnalyticsStandIn::Entry> entries;
    JsonLinesFile file{"analytics.jsonl"};
};
AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

// The service's naming rule: a letter, then letters, digits and underscores, at most `limit` long.
void CheckName(std::string_view what, std::string_view name, size_t limit) {
    bool ok = !name.empty() && name.size() <= limit && std::isalpha(static_cast<unsigned char>(name[0]));
    for (char c : name) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (!ok)
        throw std::invalid_argument(
            std::string(what) + " \"" + std::string(name) +
            "\" must start with a letter, hold only letters, digits and '_', and be at most " +
            std::to_string(limit) + " characters");
}

nlohmann::ordered_json ToJson(const AnalyticsParameter& p) {
    switch (p.kind) {
        case AnalyticsParameter::Kind::String:
            return p.stringValue;
        case AnalyticsParameter::Kind::Double:
            return p.doubleValue;
        case AnalyticsParameter::Kind::Long:
            return p.longValue;
    }
    return nullptr;
}
}  // namespace

void AnalyticsSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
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
    AnalyticsStandIn::Entry entry;
    entry.time = Time::UnscaledSinceStart();
    entry.event = name;
    entry.parameters.assign(parameters.begin(), parameters.end());

    nlohmann::ordered_json line;
    line["t"] = entry.time;
    line["event"] = entry.event;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : parameters) params[p.name] = ToJson(p);
    line["params"] = std::move(params);
    s.file.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    AppendRecent(s.entries, std::move(entry));
}

void AnalyticsSdk::SetUserProperty(std::string_view name, std::string_view value) {
    CheckName("user property name", name, 24);
    AnalyticsState& s = State();
    AnalyticsStandIn::Entry entry;
    entry.time = Time::UnscaledSinceStart();
    entry.userProperty = name;
    entry.value = value;

    nlohmann::ordered_json line;
    line["t"] = entry.time;
    line["user_property"] = entry.userProperty;
    line["value"] = entry.value;
    s.file.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    AppendRecent(s.entries, std::move(entry));
}

void AnalyticsStandIn::Configure(const AnalyticsStandIn::Settings& settings) {
    State().settings = settings;
}
const AnalyticsStandIn::Settings& AnalyticsStandIn::CurrentSettings() {
    return State().settings;
}
const std::vector<AnalyticsStandIn::Entry>& AnalyticsStandIn::Entries() {
    return State().entries;
}
void AnalyticsStandIn::ResetRecord() {
    State().entries.clear();
}
