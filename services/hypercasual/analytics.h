#pragma once
// The one sink for every analytics event of the service layer: typed events with typed parameters,
// the user properties, error events and advert revenue. It queues everything until the analytics
// gateway has left its initialising state, then hands it on in order.
#include <concepts>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace Zenlo::HyperCasual {

class AdjustWrapper;
class IFirebaseWrapper;

class Analytics {
public:
    enum class EventType { AppOpen = 0, LevelStart = 1, LevelEnd = 2, Custom = 3 };
    enum class ParamType { LevelName = 0, Index = 1, Custom = 2 };
    enum class ValueType { Int = 0, Float = 1, String = 2 };

    /// Longest string value, in characters; longer ones are cut.
    static constexpr size_t MaxStringLength = 99;

    /// One parameter; only the value field named by ValueType is meaningful.
    class Param {
    public:
        // Any integer is a 64-bit Int value; a null string is the empty string.
        template <std::integral I>
        Param(Analytics::ParamType type, I value) : Param(type, Analytics::ValueType::Int) {
            intValue_ = static_cast<int64_t>(value);
        }
        Param(Analytics::ParamType type, double value);
        Param(Analytics::ParamType type, std::string_view value);
        Param(Analytics::ParamType type, const char* value)
            : Param(type, std::string_view(value ? value : "")) {}
        template <std::integral I>
        Param(std::string customName, I value) : Param(std::move(customName), Analytics::ValueType::Int) {
            intValue_ = static_cast<int64_t>(value);
        }
        Param(std::string customName, double value);
        Param(std::string customName, std::string_view value);
        Param(std::string customName, const char* value)
            : Param(std::move(customName), std::string_view(value ? value : "")) {}

        Analytics::ParamType Type() const { return type_; }
        Analytics::ValueType ValueType() const { return valueType_; }
        const std::string& CustomName() const { return customName_; }
        int64_t IntValue() const { return intValue_; }
        double FloatValue() const { return floatValue_; }
        const std::string& StringValue() const { return stringValue_; }

    private:
        Param(std::string customName, Analytics::ValueType valueType);
        Param(Analytics::ParamType type, Analytics::ValueType valueType);

        Analytics::ParamType type_;
        Analytics::ValueType valueType_;
        std::string customName_;
        int64_t intValue_ = 0;
        double floatValue_ = 0;
        std::string stringValue_;
    };

    class Event {
    public:
        Event(Analytics::EventType type, std::string customName, std::vector<Param> parameters);
        Analytics::EventType Type() const { return type_; }
        /// Set only for Custom events.
        const std::string& CustomName() const { return customName_; }
        const std::vector<Param>& Parameters() const { return parameters_; }
        std::vector<Param> TakeParameters() { return std::move(parameters_); }

    private:
        Analytics::EventType type_;
        std::string customName_;
        std::vector<Param> parameters_;
    };

    struct UserProperty {
        std::vector<std::pair<std::string, std::string>> Pairs;
    };

    /// Keeps the attribution wrapper (revenue goes there too) and starts with an empty queue.
    explicit Analytics(AdjustWrapper* adjust);

    /// Sets the analytics gateway; the system service does it once, after the ad service's start.
    void SetFirebase(std::shared_ptr<IFirebaseWrapper> firebase);
    /// Reports the start of use: "zl_first_open" (when `firstOpen`), then "zl_session_start".
    void Initialize(bool firstOpen);

    void AddEvent(EventType eventType, std::vector<Param> parameters = {});
    void AddEvent(std::string customEventName, std::vector<Param> parameters = {});
    /// "zl_error" with the message as "arg".
    void AddErrorEvent(std::string_view message);
    /// "zl_revenue" with "placement" and "revenue", then the revenue to the attribution wrapper.
    void AddRevenueEvent(std::string_view userPlacement, double revenue, const std::string& networkName,
                         const std::string& adUnitId, const std::string& maxPlacement);
    /// Stores the pairs as the user property (sent at most once per run).
    void SetUserProperty(std::vector<std::pair<std::string, std::string>> properties);
    /// Sends what is queued when the gateway can take it; called every frame by the sink's owner.
    void ManualUpdate();

    size_t QueuedCount() const { return eventQueue.size() - sentCount_; }
    /// Runs `done` once the event added last has left the queue (handed to the gateway, or dropped
    /// by one that is not ready); at once when nothing was added. For facts that may be recorded
    /// only after their event is out, such as "the first open was reported".
    void WhenLastEventHandedOn(std::function<void()> done);
    AdjustWrapper* Adjust() const { return adjust.Get(); }

private:
    void AddEvent(EventType eventType, std::string customName, std::vector<Param> parameters);
    void TrySend();

    /// Sent events stay until the queue empties, so its storage serves events all through play.
    std::vector<Event> eventQueue;
    size_t sentCount_ = 0;
    /// A sent event's parameter list, for the next revenue event (banners pay all through play).
    std::vector<Param> spareParams_;
    std::optional<UserProperty> userProperty;
    bool userPropertySent = false;
    uint64_t addedCount_ = 0;
    uint64_t handedOnCount_ = 0;
    /// By the added count they wait for, in order.
    std::deque<std::pair<uint64_t, std::function<void()>>> handedOnWaiters_;
    Ref<AdjustWrapper> adjust;
    std::shared_ptr<IFirebaseWrapper> firebase;
};

}  // namespace Zenlo::HyperCasual
