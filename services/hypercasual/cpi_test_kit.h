#pragma once
// Starts analytics and attribution as early as possible, counts play time, and hands both services
// to the system service, which takes them over at its start. Lives on a persistent node.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"

class FieldVisitor;

namespace Zenlo::HyperCasual {

class AdjustWrapper;
class Analytics;

class CpiTestKit : public Component {
public:
    enum class State { NotStarted, Ready, Released };

    /// The kit's own record.
    struct SaveData {
        double totalPlayTime = 0;
        int32_t levelIndex = 0;
        void Fields(FieldVisitor& v);
    };
    static constexpr const char* SaveDataKey = "Zenlo.HyperCasual.CpiTestKit.SaveData";
    /// Present from the first start until its "zl_first_open" has left the analytics sink.
    static constexpr const char* FirstOpenPendingKey = "Zenlo.HyperCasual.CpiTestKit.FirstOpenPending";

    /// The attribution wrapper on the kit's template (set in the scene).
    Ref<AdjustWrapper> adjust;

    CpiTestKit();
    ~CpiTestKit() override;
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Loads the record and starts both services; does nothing once started.
    void ManualStart();
    /// Hands out both services (starting first if needed) and forgets them.
    void ReleaseInnerServices(std::shared_ptr<Analytics>& outAnalytics, Ref<AdjustWrapper>& outAdjust);
    void OnLevelStart();
    void OnLevelEnd(bool justLooped);
    /// The application was paused (true) or resumed (false); raised through ApplicationPause.
    void OnApplicationPause(bool paused);

    State state() const { return state_; }
    const SaveData* Record() const { return saveData_.get(); }
    Analytics* analytics() const { return analytics_.get(); }

private:
    void Save();

    std::shared_ptr<Analytics> analytics_;
    std::unique_ptr<SaveData> saveData_;
    State state_ = State::NotStarted;
    bool inSuspend = false;
    int pauseListener_ = 0;
    /// Unscaled seconds since start.
    double levelStartTime = 0;
    double suspendStartTime = 0;
};

/// Creates the CPI kit from "Zenlo/HyperCasual/Prefabs/CpiKit" on its first frame unless one exists.
class CpiTestKitLauncher : public Component {
public:
    void Start() override;
};

}  // namespace Zenlo::HyperCasual
