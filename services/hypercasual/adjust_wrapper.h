#pragma once
// The gateway to the attribution service: starts it with the product's app token, sends the
// token-identified events (start of use, engagement, level start, end and loop), forwards advert
// revenue, keeps the install attribution the service reports and asks for the tracking-consent
// status. A component on a persistent node (from the CPI kit's template).
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/platform/attribution_sdk.h"
#include "services/zenlo/ad_keys.h"

namespace Zenlo::HyperCasual {

class AdjustWrapper : public Component {
public:
    enum class State { NotStarted = 0, SdkInitializing = 1, SdkInitialized = 2, Error = 3 };

    struct AttributionInfo {
        std::string AdId;
        std::string Network;
        std::string AdGroup;
        std::string Campaign;
        std::string Creative;
        std::string ClickLabel;
        std::string TrackerName;
        std::string TrackerToken;
        std::string CostType;
        std::optional<double> CostAmount;
        std::string CostCurrency;
        std::string FbInstallReferrer;

        /// "[AttributeionInfo]" and one tab-indented "Field: value" line per field.
        std::string ToString() const;
    };

    /// Seconds of scaled time between engagement events.
    float engagementEventInterval = 30;

    void Fields(FieldVisitor& v) override;

    /// Starts the service once; later calls do nothing.
    void ManualStart();
    /// The engagement timer; called every frame by the CPI kit while it owns the wrapper.
    void ManualUpdate();
    void OnLevelStart();
    /// The level-end token, then the level-loop token when `justLooped`.
    void OnLevelEnd(bool justLooped = false);
    void OnLevelLoop();
    void SendMaxRevenueEvent(double revenue, const std::string& networkName, const std::string& adUnitId,
                             const std::string& placement);
    /// Asks the service to check for a new app-tracking consent status.
    void CheckNewAttStatus();

    State state() const { return state_; }
    /// The last attribution the service reported; none until then.
    const std::optional<AttributionInfo>& Attribution() const { return attribution_; }

private:
    void SendEvent(const std::string& token);

    State state_ = State::NotStarted;
    std::optional<AttributionInfo> attribution_;
    std::unique_ptr<AdKeys> adKeys;
    float time = 0;
    /// Kept between reports, which come all through play: its strings keep their storage.
    AdRevenueRecord revenue_{"applovin_max_sdk", 0, "USD", {}, {}, {}};
};

}  // namespace Zenlo::HyperCasual
