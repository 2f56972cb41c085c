/*
 * Stands in for the attribution service on desktop: calls are checked, kept in a list of recent
 * entries and written as JSON lines, all on one shared AttributionState. Start must succeed first,
 * since events and ad revenue are dropped with a warning until then, while the consent check is
 * recorded regardless. Start also posts the configured attribution to the main thread queue, and
 * the session number decides whether that report is still delivered when its turn comes.
 */
#include "engine/platform/desktop/attribution_stand_in.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/desktop/json_line.h"
#include "engine/platform/desktop/json_lines_file.h"
#include "engine/platform/desktop/recent_entries.h"
#include "engine/platform/main_thread_queue.h"

namespace {
struct AttributionState {
    AttributionStandIn::Settings settings;
    bool started = false;
    uint64_t session = 0;  // a Reset invalidates attribution reports still in the queue
    // Room for the longest token recorded in play: a revenue's source ("applovin_max_sdk").
    RecentEntries<AttributionStandIn::Entry> entries{
        kRecentEntries, [](AttributionStandIn::Entry& e) { e.token.reserve(32); }};
    JsonLinesFile file{"attribution.jsonl"};
    JsonLine line;
};
// Built on first use, so a call made during another file's static initialization still finds it
// ready.
AttributionState& State() {
    static AttributionState state;
    return state;
}

// The length is compared first, then the characters: "abc123" passes for length 6, while "ABC123"
// and "abc-12" do not.
bool IsToken(std::string_view token, size_t length) {
    if (token.size() != length) return false;
    // The cast matters because islower and isdigit are undefined for negative char values other
    // than EOF.
    for (char c : token)
        if (!std::islower(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

/// Keeps the entry and writes its line: the kind, what `fill` adds, then the time.
template <class Fill>
void Record(std::string_view kind, std::string_view token, double amount, Fill fill) {
    AttributionState& s = State();
    AttributionStandIn::Entry& entry = s.entries.Add();
    entry.time = Time::UnscaledSinceStart();
    entry.kind = kind;
    entry.token = token;
    entry.amount = amount;
    s.line.Open().String("kind", entry.kind);
    // `fill` runs before Record returns, which is why callers may capture their arguments by
    // reference.
    fill(s.line);
    s.line.Double("t", entry.time).Close();
    s.file.Append(s.line.Text());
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
    // A refused token leaves `started` false, so a later Start with a good token still works.
    if (!IsToken(config.appToken, 12)) {
        Log::Error("[Attribution] malformed app token \"" + config.appToken +
                   "\": expected 12 lowercase letters or digits");
        return;
    }
    s.started = true;
    Record("start", config.appToken, 0, [&config](JsonLine& line) {
        line.String("app_token", config.appToken)
            .String("environment", config.environment)
            .Bool("needs_cost", config.needsCost);
    });
    if (s.settings.attributionSeconds >= 0 && config.attributionChanged) {
        AttributionRecord record = s.settings.attribution;
        // Without needsCost the report carries no cost, even when the settings hold one.
        if (!config.needsCost) {
            record.costType.clear();
            record.costAmount.reset();
            record.costCurrency.clear();
        }
        // The lambda outlives this call, so it holds copies: a later Configure does not alter a
        // report already posted. If session 0 was captured, a Reset makes the state's session 1
        // and the callback is skipped.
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
    Record("event", eventToken, 0, [eventToken](JsonLine& line) { line.String("token", eventToken); });
}

// The source doubles as the entry's token and, unlike an event token, is not checked for its form.
void AttributionSdk::TrackAdRevenue(const AdRevenueRecord& record) {
    if (!State().started) {
        Log::Warning("[Attribution] ad revenue before start ignored");
        return;
    }
    Record("ad_revenue", record.source, record.amount, [&record](JsonLine& line) {
        line.String("source", record.source)
            .Double("amount", record.amount)
            .String("currency", record.currency)
            .String("network", record.adRevenueNetwork)
            .String("ad_unit", record.adRevenueUnit)
            .String("placement", record.adRevenuePlacement);
    });
}

void AttributionSdk::CheckForNewAttStatus() {
    // Desktop has no tracking-consent dialog; the check is only recorded.
    Record("att_check", {}, 0, [](JsonLine&) {});
}

void AttributionStandIn::Configure(const AttributionStandIn::Settings& settings) {
    State().settings = settings;
}
const AttributionStandIn::Settings& AttributionStandIn::CurrentSettings() {
    return State().settings;
}
const RecentEntries<AttributionStandIn::Entry>& AttributionStandIn::Entries() {
    return State().entries;
}

// Settings and the lines already in the file stay. Raising the session drops reports posted before
// the Reset, even if Start is called again before they come due.
void AttributionStandIn::Reset() {
    AttributionState& s = State();
    s.started = false;
    ++s.session;
    s.entries.clear();
}
