/*
 * Connects the analytics sink to the platform's analytics SDK. Construction starts an asynchronous
 * dependency check, and its answer, a timeout or an exception ends the initialising state that
 * makes the sink hold its events back. After that the sink's events and user properties are
 * translated and passed on, with SDK exceptions logged here instead of reaching the caller. The
 * state sits in a shared flags object, so late callbacks can tell whether the wrapper still
 * exists.
 */
#include "services/hypercasual/firebase_wrapper.h"

#include <fmt/format.h>

#include <exception>
#include <span>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/analytics_sdk.h"
#include "engine/platform/main_thread_queue.h"

namespace Zenlo::HyperCasual {
namespace {
/// Into `out`, whose strings keep their room from earlier events.
void Convert(const Analytics::Param& p, AnalyticsParameter& out) {
    switch (p.Type()) {
        case Analytics::ParamType::LevelName:
            out.name = AnalyticsSdk::ParameterLevelName;
            break;
        case Analytics::ParamType::Index:
            out.name = AnalyticsSdk::ParameterIndex;
            break;
        case Analytics::ParamType::Custom:
            out.name = p.CustomName();
            break;
    }
    // The target is reused from earlier events, so each value is reset before the one that applies
    // is set; otherwise an old string or number would remain beside the new one.
    out.kind = AnalyticsParameter::Kind::String;
    out.stringValue.clear();
    out.doubleValue = 0;
    out.longValue = 0;
    switch (p.ValueType()) {
        case Analytics::ValueType::String:
            out.stringValue = p.StringValue();
            break;
        case Analytics::ValueType::Float:
            out.kind = AnalyticsParameter::Kind::Double;
            out.doubleValue = p.FloatValue();
            break;
        case Analytics::ValueType::Int:
            out.kind = AnalyticsParameter::Kind::Long;
            out.longValue = p.IntValue();
            break;
    }
}
}  // namespace

FirebaseWrapper::FirebaseWrapper(bool isDummy) {
    // A dummy never asks the SDK for anything and keeps its flags as they were created.
    if (isDummy) return;
    parameters_.reserve(8);
    // Raised before the request, so that an answer arriving during the call is not overwritten
    // afterwards.
    flags_->initializing = true;
    try {
        const double started = Time::UnscaledSinceStart();
        // The callbacks hold only a weak reference: if the wrapper is gone when they run, they
        // find no flags and do nothing.
        std::weak_ptr<Flags> weak = flags_;
        AnalyticsSdk::CheckAndFixDependenciesAsync([weak, started](DependencyStatus status) {
            std::shared_ptr<Flags> flags = weak.lock();
            if (!flags) return;
            try {
                Log::Info("FirebaseWrapper: {:.3f}s status={}", Time::UnscaledSinceStart() - started,
                          DependencyStatusName(status));
                // Any answer ends the initialising state, but only Available makes the wrapper
                // ready.
                flags->initializing = false;
                if (status == DependencyStatus::Available)
                    flags->ready = true;
                else
                    Log::Error("Firebase Dependencies error: " + std::string(DependencyStatusName(status)));
            } catch (const std::exception& e) {
                flags->initializing = false;
                Log::Exception(e.what());
            }
        });
        // Guards against a check that never answers, which would leave the sink queueing events
        // for the whole run. If the answer has already come, the posted call finds initializing
        // false and does nothing.
        MainThreadQueue::Post(
            [weak] {
                std::shared_ptr<Flags> flags = weak.lock();
                if (!flags || !flags->initializing) return;
                flags->initializing = false;
                Log::Error(
                    fmt::format("FirebaseWrapper: the dependency check has not answered within {} s; "
                                "no analytics this run",
                                DependencyCheckTimeout));
            },
            DependencyCheckTimeout);
    } catch (const std::exception& e) {
        // The check could not be started, so no answer may ever clear the flag.
        flags_->initializing = false;
        Log::Exception(e.what());
    }
}

FirebaseWrapper::~FirebaseWrapper() = default;

bool FirebaseWrapper::Initializing() const {
    return flags_->initializing;
}
bool FirebaseWrapper::Ready() const {
    return flags_->ready;
}

// Does not consult Ready() itself; that decision belongs to the caller.
void FirebaseWrapper::SendEvent(const Analytics::Event& data) {
    try {
        std::string_view name;
        switch (data.Type()) {
            case Analytics::EventType::AppOpen:
                name = AnalyticsSdk::EventAppOpen;
                break;
            case Analytics::EventType::LevelStart:
                name = AnalyticsSdk::EventLevelStart;
                break;
            case Analytics::EventType::LevelEnd:
                name = AnalyticsSdk::EventLevelEnd;
                break;
            case Analytics::EventType::Custom:
                name = data.CustomName();
                break;
        }
        // Reached by a custom event without a name, which is dropped.
        if (name.empty()) return;
        if (data.Parameters().empty()) {
            AnalyticsSdk::LogEvent(name);
            return;
        }
        const std::vector<Analytics::Param>& params = data.Parameters();
        // The buffer grows but never shrinks, so its strings keep their storage between events.
        if (parameters_.size() < params.size()) parameters_.resize(params.size());
        for (size_t i = 0; i < params.size(); ++i) Convert(params[i], parameters_[i]);
        // Only the leading entries belong to this event: after one with 5 parameters, an event
        // with 2 leaves the size at 5 and sends the first 2.
        AnalyticsSdk::LogEvent(name, std::span<const AnalyticsParameter>(parameters_).first(params.size()));
    } catch (const std::exception& e) {
        Log::Exception(e.what());
    }
}

void FirebaseWrapper::SendUserProperty(const Analytics::UserProperty& data) {
    for (const auto& [key, value] : data.Pairs) {
        // The try sits inside the loop so that one rejected property does not keep the remaining
        // ones from being set.
        try {
            AnalyticsSdk::SetUserProperty(key, value);
        } catch (const std::exception& e) {
            Log::Exception(e.what());
        }
    }
}

}  // namespace Zenlo::HyperCasual
