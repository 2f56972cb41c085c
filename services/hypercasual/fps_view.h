#pragma once
// The frame-rate overlay: average and spike frame rates, render size and dpi, the interstitial
// timer and the quality switches, drawn with a DebugText.
#include <fmt/format.h>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Zenlo::HyperCasual {

class DebugText;
class SystemService;

class FpsView : public Component {
public:
    Ref<DebugText> text;
    /// Exponent that lets long frames dominate the spike average.
    float spikePower = 8;
    /// Smoothing of both running averages, 0 to 1 (1: none).
    float interpolation = 0.05f;

    void Fields(FieldVisitor& v) override;
    void Update() override;

    void Show(SystemService* systemService);
    void Hide();
    /// The text is enabled.
    bool Visible() const;

    float FrameTime() const { return frameTime; }
    float FrameTimePowered() const { return frameTimePowered; }

private:
    Ref<SystemService> systemService;
    float frameTime = 0;
    float frameTimePowered = 0;
    fmt::memory_buffer buffer_;  // reused, so a shown overlay allocates nothing per frame
};

}  // namespace Zenlo::HyperCasual
