#pragma once
// The gateway to the analytics service. A dummy (the device is in China) is neither initialising
// nor ready, so the sink drops everything; otherwise it checks the service's dependencies first
// and is ready only when they are available.
#include <memory>
#include <vector>

#include "engine/platform/analytics_sdk.h"
#include "services/hypercasual/i_firebase_wrapper.h"

namespace Zenlo::HyperCasual {

class FirebaseWrapper final : public IFirebaseWrapper {
public:
    /// Real seconds the dependency check may take; then the wrapper gives up, not ready, so the
    /// sink stops holding events for it.
    static constexpr double DependencyCheckTimeout = 10;

    explicit FirebaseWrapper(bool isDummy);
    ~FirebaseWrapper() override;

    bool Initializing() const override;
    bool Ready() const override;
    void SendEvent(const Analytics::Event& data) override;
    void SendUserProperty(const Analytics::UserProperty& data) override;

private:
    struct Flags {
        bool initializing = false;
        bool ready = false;
    };
    // Shared with the dependency check's completion, which may arrive after this wrapper is gone.
    std::shared_ptr<Flags> flags_ = std::make_shared<Flags>();
    /// Kept between events, which come all through play; an event uses the first ones it needs.
    std::vector<AnalyticsParameter> parameters_;
};

}  // namespace Zenlo::HyperCasual
