#include "engine/platform/desktop/attribution_stand_in.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/desktop/json_lines_file.h"
#include "engine/platform/desktop/recent_entries.h"
#include "engine/platform/main_thread_queue.h"

namespace {
struct AttributionState {
    AttributionStandIn::Settings settings;
    bool started = false;
    uint64_t session = 0;  // a Reset invalidates attribution reports still in the queue
    std::vector<AttributionStandIn::Entry> entries;
    JsonLinesFile file{"attribution.jsonl"};
};
AttributionState& State() {
    static AttributionState state;
    return state;
}

bool IsToken(std::string_view token, size_t length) {
    if (token.size() != length) return false;
    for (char c : token)
        if (!std::islower(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

void Record(AttributionStandIn::Entry entry, nlohmann::ordered_json line) {
    AttributionState& s = State();
    line["t"] = entry.time;
    s.file.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    AppendRecent(s.entries, std::move(entry));
}
}  // namespace

AttributionRecord OrganicAttribution() {
    AttributionRecord record;
    record.trackerToken = "abc123";
    record.trackerName = "Organic";
    record.network = "Organic";
    record.adid = "0f6c1a2b3c4d5e6f7a8b9c0d1e2f3a4b";
    return record;
}

void AttributionSdk::Start(const AttributionConfig& config) {
    AttributionState& s = State();
    if (s.started) {
        Log::Warning("[Attribution] already started");
        return;
    }
    if (!IsToken(config.appToken, 12)) {
        Log::Error("[Attribution] malformed app token \"" + config.appToken +
                   "\": expected 12 lowercase letters or digits");
        return;
    }
    s.started = true;
    const double now = Time::UnscaledSinceStart();
    Record({now, "start", config.appToken, 0}, {{"kind", "start"},
                                                {"app_token", config.appToken},
                                                {"environment", config.environment},
                                                {"needs_cost", config.needsCost}});
    if (s.settings.attributionSeconds >= 0 && config.attributionChanged) {
        AttributionRecord record = s.settings.attribution;
        if (!config.needsCost) {
            record.costType.clear();
            record.costAmount.reset();
            record.costCurrency.clear();
        }
        MainThreadQueue::Post(
            [callback = config.attributionChanged, record, session = s.session] {
                if (State().session == session) callback(record);
            },
            s.settings.attributionSeconds);
    }
}

bool AttributionSdk::IsStarted() {
    return State().started;
}

void AttributionSdk::TrackEvent(std::string_view eventToken) {
    if (!State().started) {
        Log::Warning("[Attribution] event before start ignored");
        return;
    }
    if (!IsToken(eventToken, 6)) {
        Log::Error("[Attribution] malformed event token \"" + std::string(eventToken) +
                   "\": expected 6 lowercase letters or digits");
        return;
    }
    Record({Time::UnscaledSinceStart(), "event", std::string(eventToken), 0},
           {{"kind", "event"}, {"token", eventToken}});
}

void AttributionSdk::TrackAdRevenue(const AdRevenueRecord& record) {
    if (!State().started) {
        Log::Warning("[Attribution] ad revenue before start ignored");
        return;
    }
    Record({Time::UnscaledSinceStart(), "ad_revenue", record.source, record.amount},
           {{"kind", "ad_revenue"},
            {"source", record.source},
            {"amount", record.amount},
            {"currency", record.currency},
            {"network", record.adRevenueNetwork},
            {"ad_unit", record.adRevenueUnit},
            {"placement", record.adRevenuePlacement}});
}

void AttributionSdk::CheckForNewAttStatus() {
    // Desktop has no tracking-consent dialog; the check is only recorded.
    Record({Time::UnscaledSinceStart(), "att_check", {}, 0}, {{"kind", "att_check"}});
}

void AttributionStandIn::Configure(const AttributionStandIn::Settings& settings) {
    State().settings = settings;
}
const AttributionStandIn::Settings& AttributionStandIn::CurrentSettings() {
    return State().settings;
}
const std::vector<AttributionStandIn::Entry>& AttributionStandIn::Entries() {
    return State().entries;
}

void AttributionStandIn::Reset() {
    AttributionState& s = State();
    s.started = false;
    ++s.session;
    s.entries.clear();
}
