#pragma once
// Adaptive display quality: a render dpi (never above the screen's), an MSAA sample count (1, 2
// or 4) and a shadow-cascade flag, applied to the display and the active render pipeline, and
// re-evaluated from each level's average frame time by a weighted random choice between one step
// down, staying and one step up. The system service owns it and forwards its members.
#include <cstdint>
#include <functional>

#include "services/hypercasual/resolution_settings.h"

namespace Zenlo::HyperCasual {

/// The quality triple and the adaptation memory, persisted in the system service's record.
struct DisplayQualityRecord {
    float urpDpi = 0;
    int32_t msaa = 1;
    bool shadowCascadeEnabled = false;
    float prevFps = 0;
    float prevUrpDpi = 0;
    int32_t prevMsaa = 0;
    bool prevShadowCascadeEnabled = false;
    /// Learned frames per second per unit of score dpi.
    float dFpsPerReso = 0;
    bool operator==(const DisplayQualityRecord&) const = default;
};

class DisplayQuality {
public:
    /// `save` writes the record after a change; `random(max)` is uniform in [0, max] (the engine's
    /// random source by default).
    DisplayQuality(const ResolutionSettings& settings, std::function<void()> save,
                   std::function<float(float)> random = {});

    /// Reads the screen's native pixel size and dpi (once, at start).
    void ReadScreen();

    /// Sets the screen resolution and the pipeline for `dpi`; returns the effective dpi.
    float ApplyResolution(float dpi, int32_t msaa, bool shadowCascadeEnabled);
    /// One quality check; `avgFrameTime` in milliseconds. `downOnly` never steps up.
    void TryChangeResolution(DisplayQualityRecord& record, double avgFrameTime, bool downOnly);
    void TryApplyResolution(DisplayQualityRecord& record, float newDpi, int32_t newMsaa,
                            bool newShadowCascadeEnabled, double fps);
    /// One step up or down, in place (first applicable rule only).
    void UpResolution(float& dpi, int32_t& msaa, bool& shadowCascadeEnabled) const;
    void DownResolution(float& dpi, int32_t& msaa, bool& shadowCascadeEnabled) const;
    float CalcScoreDpi(float dpi, int32_t msaa, bool shadowCascaded) const;
    float CalcResoScore(float fps, float dpi, int32_t msaa, bool shadowCascaded, float maxFps) const;
    /// (x + 3) with the two low bits cleared.
    static int RoundUp4(int x) { return (x + 3) & ~3; }

    /// World units; 0 or less clears the override. `shadowCascadeEnabled` is the current flag.
    void SetShadowDistanceOverride(float value, bool shadowCascadeEnabled);
    void ClearShadowDistanceOverride(bool shadowCascadeEnabled) {
        SetShadowDistanceOverride(0, shadowCascadeEnabled);
    }

    bool HasHighPerformance(const DisplayQualityRecord& record) const { return record.urpDpi >= physicalDpi; }

    int physicalWidth = 0;
    int physicalHeight = 0;
    float physicalDpi = 0;
    float shadowDistanceOverride = 0;

private:
    float CascadeFactor(bool cascaded) const { return cascaded ? settings_.resoScoreCascadeFactor : 1.0f; }

    const ResolutionSettings& settings_;
    std::function<void()> save_;
    std::function<float(float)> random_;
};

}  // namespace Zenlo::HyperCasual
