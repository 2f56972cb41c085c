#pragma once
// The analytics gateway as the sink sees it.
#include "services/hypercasual/analytics.h"

namespace Zenlo::HyperCasual {

class IFirebaseWrapper {
public:
    virtual ~IFirebaseWrapper() = default;
    /// The service is still starting; the sink keeps everything queued meanwhile.
    virtual bool Initializing() const = 0;
    /// The service takes events; when false (a dummy, a failed start) they are dropped.
    virtual bool Ready() const = 0;
    virtual void SendEvent(const Analytics::Event& data) = 0;
    virtual void SendUserProperty(const Analytics::UserProperty& data) = 0;
};

}  // namespace Zenlo::HyperCasual
