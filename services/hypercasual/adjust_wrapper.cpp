/*
 * Translates game and advert events into calls on the attribution SDK. ManualStart loads the keys,
 * registers the attribution callback, starts the SDK and sends the first event; until it has run
 * there are no keys, so the level and engagement methods send nothing. Those methods share
 * SendEvent, while advert revenue goes to the SDK directly and needs no keys.
 */
#include "services/hypercasual/adjust_wrapper.h"

#include <fmt/format.h>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/attribution_sdk.h"

namespace Zenlo::HyperCasual {

std::string AdjustWrapper::AttributionInfo::ToString() const {
    std::string text = "[AttributeionInfo]";
    auto line = [&text](const char* name, const std::string& value) {
        text += fmt::format("\n\t{}: {}", name, value);
    };
    line("AdId", AdId);
    line("Network", Network);
    line("AdGroup", AdGroup);
    line("Campaign", Campaign);
    line("Creative", Creative);
    line("ClickLabel", ClickLabel);
    line("TrackerName", TrackerName);
    line("TrackerToken", TrackerToken);
    line("CostType", CostType);
    // An unknown cost still gets its line, with an empty value, so it can be told apart from a
    // cost of 0.
    line("CostAmount", CostAmount ? fmt::format("{}", *CostAmount) : std::string());
    line("CostCurrency", CostCurrency);
    line("FbInstallReferrer", FbInstallReferrer);
    return text;
}

void AdjustWrapper::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("engagementEventInterval", engagementEventInterval);
}

void AdjustWrapper::ManualStart() {
    if (state_ != State::NotStarted) return;
    // Leaving NotStarted is what makes later calls return; it happens before anything is created
    // or sent.
    state_ = State::SdkInitializing;
    adKeys = AdKeys::Instantiate();

    AttributionConfig config;
    config.appToken = adKeys->AdjustAppToken();
    config.environment = "production";
    config.needsCost = true;
    // The callback may come long after start-up, so it holds a Ref and checks it instead of
    // capturing this.
    Ref<AdjustWrapper> self(this);
    config.attributionChanged = [self](const AttributionRecord& record) {
        AdjustWrapper* wrapper = self.Get();
        if (!wrapper) return;
        AttributionInfo info;
        info.AdId = record.adid;
        info.Network = record.network;
        info.AdGroup = record.adgroup;
        info.Campaign = record.campaign;
        info.Creative = record.creative;
        info.ClickLabel = record.clickLabel;
        info.TrackerName = record.trackerName;
        info.TrackerToken = record.trackerToken;
        info.CostType = record.costType;
        info.CostAmount = record.costAmount;
        info.CostCurrency = record.costCurrency;
        info.FbInstallReferrer = record.fbInstallReferrer;
        // Each report replaces the previous one whole, so fields from two reports never mix.
        wrapper->attribution_ = std::move(info);
        Log::Info(wrapper->attribution_->ToString());
    };
    AttributionSdk::Start(config);
    SendEvent(adKeys->AdjustSessionStartEventToken());
}

// The timer runs even without keys; only the sending depends on them. One call sends at most one
// event, however long the frame was.
void AdjustWrapper::ManualUpdate() {
    time += Time::DeltaTime();
    if (time >= engagementEventInterval) {
        if (adKeys) SendEvent(adKeys->AdjustEngagementEventToken());
        // Subtracting the interval keeps the remainder: at 30.02 s the timer restarts at 0.02, so
        // events do not drift later.
        time -= engagementEventInterval;
    }
}

void AdjustWrapper::OnLevelStart() {
    if (adKeys) SendEvent(adKeys->AdjustLevelStartEventToken());
}

void AdjustWrapper::OnLevelEnd(bool justLooped) {
    if (!adKeys) return;
    SendEvent(adKeys->AdjustLevelEndEventToken());
    if (justLooped) SendEvent(adKeys->AdjustLevelLoopEventToken());
}

void AdjustWrapper::OnLevelLoop() {
    if (adKeys) SendEvent(adKeys->AdjustLevelLoopEventToken());
}

void AdjustWrapper::SendMaxRevenueEvent(double revenue, const std::string& networkName,
                                        const std::string& adUnitId, const std::string& placement) {
    revenue_.amount = revenue;
    revenue_.adRevenueNetwork = networkName;
    revenue_.adRevenueUnit = adUnitId;
    revenue_.adRevenuePlacement = placement;
    AttributionSdk::TrackAdRevenue(revenue_);
}

void AdjustWrapper::CheckNewAttStatus() {
    AttributionSdk::CheckForNewAttStatus();
    Log::Info("AdjustWrapper.CheckNewAttStatus()");
}

// An empty token switches its event off.
void AdjustWrapper::SendEvent(const std::string& token) {
    if (token.empty()) return;
    AttributionSdk::TrackEvent(token);
}

}  // namespace Zenlo::HyperCasual
