/*
 * Queues analytics events until a Firebase gateway can take them, then hands them on in order.
 * Every add method ends in the same queue and calls TrySend, which SetFirebase and ManualUpdate
 * also call, so events added before the gateway is set or while it initialises go out later. Two
 * running counts, events added and events handed on, tell the waiting callbacks when their turn
 * has come. Revenue is also passed to the attribution wrapper straight away, without queuing.
 */
#include "services/hypercasual/analytics.h"

#include "engine/platform/app_info.h"
#include "services/hypercasual/adjust_wrapper.h"
#include "services/hypercasual/i_firebase_wrapper.h"

namespace Zenlo::HyperCasual {
namespace {
// The first MaxStringLength characters (UTF-8 code points, so a character is never split).
std::string Limit(std::string_view text) {
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 gives 0x80 for
        // them. The two bytes of "é", 0xC3 and 0xA9, therefore count as one character, and the cut
        // falls just before the first character over the limit.
        const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (startsCharacter && ++characters > Analytics::MaxStringLength)
            return std::string(text.substr(0, i));
    }
    return std::string(text);
}
}  // namespace

Analytics::Param::Param(Analytics::ParamType type, Analytics::ValueType valueType)
    : type_(type), valueType_(valueType) {}
Analytics::Param::Param(std::string customName, Analytics::ValueType valueType)
    : type_(Analytics::ParamType::Custom), valueType_(valueType), customName_(std::move(customName)) {}

Analytics::Param::Param(Analytics::ParamType type, double value) : Param(type, Analytics::ValueType::Float) {
    floatValue_ = value;
}
Analytics::Param::Param(Analytics::ParamType type, std::string_view value)
    : Param(type, Analytics::ValueType::String) {
    stringValue_ = Limit(value);
}
Analytics::Param::Param(std::string customName, double value)
    : Param(std::move(customName), Analytics::ValueType::Float) {
    floatValue_ = value;
}
Analytics::Param::Param(std::string customName, std::string_view value)
    : Param(std::move(customName), Analytics::ValueType::String) {
    stringValue_ = Limit(value);
}

Analytics::Event::Event(Analytics::EventType type, std::string customName, std::vector<Param> parameters)
    : type_(type),
      customName_(type == Analytics::EventType::Custom ? std::move(customName) : std::string()),
      parameters_(std::move(parameters)) {}

Analytics::Analytics(AdjustWrapper* adjust) : adjust(adjust) {
    spareParams_.reserve(4);  // a revenue event's, before any event has been sent
}

void Analytics::SetFirebase(std::shared_ptr<IFirebaseWrapper> gateway) {
    firebase = std::move(gateway);
    TrySend();
}

// The first-open event is added first, so it also goes out ahead of the session start.
void Analytics::Initialize(bool firstOpen) {
    const std::string version = AppInfo::Version();
    if (firstOpen) AddEvent("zl_first_open", {Param("version", version)});
    AddEvent("zl_session_start", {Param("version", version)});
}

void Analytics::AddEvent(EventType eventType, std::vector<Param> parameters) {
    AddEvent(eventType, std::string(), std::move(parameters));
}

void Analytics::AddEvent(std::string customEventName, std::vector<Param> parameters) {
    AddEvent(EventType::Custom, std::move(customEventName), std::move(parameters));
}

void Analytics::AddEvent(EventType eventType, std::string customName, std::vector<Param> parameters) {
    eventQueue.emplace_back(eventType, std::move(customName), std::move(parameters));
    // Counted before TrySend, so the handed-on count cannot overtake the added count during the
    // send.
    ++addedCount_;
    TrySend();
}

void Analytics::AddErrorEvent(std::string_view message) {
    AddEvent("zl_error", {Param("arg", message)});
}

void Analytics::AddRevenueEvent(std::string_view userPlacement, double revenue,
                                const std::string& networkName, const std::string& adUnitId,
                                const std::string& maxPlacement) {
    // Takes over storage that TrySend saved from an earlier event, so frequent revenue events need
    // not allocate a new vector each time.
    std::vector<Param> params = std::move(spareParams_);
    params.clear();
    params.emplace_back("placement", userPlacement);
    params.emplace_back("revenue", revenue);
    AddEvent("zl_revenue", std::move(params));
    if (AdjustWrapper* wrapper = adjust.Get())
        wrapper->SendMaxRevenueEvent(revenue, networkName, adUnitId, maxPlacement);
}

void Analytics::SetUserProperty(std::vector<std::pair<std::string, std::string>> properties) {
    userProperty = UserProperty{std::move(properties)};
    TrySend();
}

// Runs the callback at once when nothing is outstanding. With 3 events added and 1 handed on it is
// stored under 3 and runs after the third; events added later do not delay it.
void Analytics::WhenLastEventHandedOn(std::function<void()> done) {
    if (handedOnCount_ >= addedCount_) {
        done();
        return;
    }
    handedOnWaiters_.emplace_back(addedCount_, std::move(done));
}

void Analytics::ManualUpdate() {
    TrySend();
}

void Analytics::TrySend() {
    // Nothing is lost while the gateway is missing or initialising. Once initialising has ended
    // without success, Ready is false and events are discarded, yet still counted as handed on so
    // that waiters are released.
    if (!firebase || firebase->Initializing()) return;
    // Keep the gateway alive even if a send replaces it.
    const std::shared_ptr<IFirebaseWrapper> gateway = firebase;
    if (userProperty && !userPropertySent) {
        // Set before the send, so a nested TrySend started by it does not send the properties
        // twice.
        userPropertySent = true;
        if (gateway->Ready()) gateway->SendUserProperty(*userProperty);
    }
    // A send may log an exception that queues a further event; it is sent by this same loop.
    while (sentCount_ < eventQueue.size()) {
        // The event is moved out and the index advanced before sending, because a send can add to
        // the queue and reallocate it.
        Event event = std::move(eventQueue[sentCount_++]);
        // Emptying the queue only after its last event avoids shifting elements, and clear keeps
        // the storage for later events.
        if (sentCount_ == eventQueue.size()) {
            eventQueue.clear();
            sentCount_ = 0;
        }
        if (gateway->Ready()) gateway->SendEvent(event);
        if (event.Parameters().capacity() > spareParams_.capacity()) spareParams_ = event.TakeParameters();
        ++handedOnCount_;
        // Waiters are stored with rising counts, so checking the front is enough. Each is removed
        // before it runs, so a callback may add events or register another waiter.
        while (!handedOnWaiters_.empty() && handedOnWaiters_.front().first <= handedOnCount_) {
            std::function<void()> done = std::move(handedOnWaiters_.front().second);
            handedOnWaiters_.pop_front();
            done();
        }
    }
}

}  // namespace Zenlo::HyperCasual
