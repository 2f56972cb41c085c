/*
 * Keeps two smoothed frame times and prints them, with display and quality figures, into a debug
 * text. Update feeds the averages even while the text is hidden, so Show reveals settled numbers
 * instead of a fresh start. The text's enabled flag is the only visibility state.
 */
#include "services/hypercasual/fps_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/time.h"
#include "engine/platform/display.h"
#include "services/hypercasual/debug_text.h"
#include "services/hypercasual/system_service.h"

namespace Zenlo::HyperCasual {

void FpsView::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("text", text);
    v("spikePower", spikePower);
    v("interpolation", interpolation);
}

void FpsView::Update() {
    const float t = std::clamp(interpolation, 0.0f, 1.0f);
    const float dt = Time::UnscaledDeltaTime();
    frameTime += (dt - frameTime) * t;
    // Averages dt to the power spikePower and takes the root when printing, so long frames
    // dominate. With power 8, smoothing 0.05 and a steady 1/60 s, a single 0.1 s frame drops SPK
    // to about 14.5 while AVG still reads about 48.
    frameTimePowered += (std::pow(dt, spikePower) - frameTimePowered) * t;

    DebugText* label = text.Get();
    if (!label || !label->Enabled()) return;
    // Without a service the figures fall back to 0, one sample and no cascades.
    const SystemService* service = systemService.Get();
    buffer_.clear();
    fmt::format_to(std::back_inserter(buffer_),
                   "AVG: {:.1f}\nSPK: {:.1f}\n{:.0f}x{:.0f}({})\nadT: {:.1f}\naa{} cs{}", 1.0f / frameTime,
                   1.0f / std::pow(frameTimePowered, 1.0f / spikePower), static_cast<float>(Display::Width()),
                   static_cast<float>(Display::Height()), service ? service->ScreenDpi() : 0.0f,
                   service ? service->InterstitialTimer() : 0.0f, service ? service->MsaaSamples() : 1,
                   service && service->ShadowCascaded() ? "1" : "0");
    label->SetText(std::string_view(buffer_.data(), buffer_.size()));
}

void FpsView::Show(SystemService* service) {
    systemService = service;
    if (DebugText* label = text.Get()) label->SetEnabled(true);
}

void FpsView::Hide() {
    if (DebugText* label = text.Get()) label->SetEnabled(false);
}

bool FpsView::Visible() const {
    const DebugText* label = text.Get();
    return label && label->Enabled();
}

}  // namespace Zenlo::HyperCasual
