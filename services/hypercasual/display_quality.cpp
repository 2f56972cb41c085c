/*
 * Turns a wanted dpi, sample count and cascade flag into a screen size and a render quality asset,
 * and adjusts those three from measured frame times. A check in TryChangeResolution learns how
 * frame rate reacts to render cost, weighs one step down, staying and one step up, and draws one
 * at random. TryApplyResolution then applies a changed choice through ApplyResolution, writes the
 * result into the record and saves it. ReadScreen has to run before any of this, since the
 * screen's size and dpi enter nearly every formula.
 */
#include "services/hypercasual/display_quality.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/display.h"

namespace Zenlo::HyperCasual {
namespace {
const char* BoolText(bool value) {
    return value ? "True" : "False";
}
}  // namespace

void ResolutionSettings::Fields(FieldVisitor& v) {
    v("urpAssets", urpAssets);
    v("defaultUrpDpi", defaultUrpDpi);
    v("resolutionPremium", resolutionPremium);
    v("shadowDistanceCasceded", shadowDistanceCasceded);
    v("shadowDistanceNonCasceded", shadowDistanceNonCasceded);
    v("minVmin", minVmin);
    v("shadowCascadeEnabled", shadowCascadeEnabled);
    v("resolutionUpdateTimeThreshold", resolutionUpdateTimeThreshold);
    v("fpsResoRatioUpdate", fpsResoRatioUpdate);
    v("resoScorePower", resoScorePower);
    v("resoScoreMsaaPower", resoScoreMsaaPower);
    v("resoScoreCascadeFactor", resoScoreCascadeFactor);
}

// Settings are kept by reference and must outlive this object. An empty random function is
// replaced by the engine's source; passing one makes the draws repeatable.
DisplayQuality::DisplayQuality(const ResolutionSettings& settings, std::function<void()> save,
                               std::function<float(float)> random)
    : settings_(settings), save_(std::move(save)), random_(std::move(random)) {
    if (!random_) random_ = [](float max) { return Random::Range(0.0f, max); };
}

void DisplayQuality::ReadScreen() {
    physicalWidth = Display::NativeWidth();
    physicalHeight = Display::NativeHeight();
    physicalDpi = Display::Dpi();
}

// Puts the three settings on one scale of render cost, expressed as a dpi. With a sample power of
// 0.5, 200 dpi at 4 samples without cascades scores 200 * 2 = 400.
float DisplayQuality::CalcScoreDpi(float dpi, int32_t msaa, bool shadowCascaded) const {
    return dpi * std::pow(static_cast<float>(msaa), settings_.resoScoreMsaaPower) *
           CascadeFactor(shadowCascaded);
}

// Share of the top frame rate times relative sharpness raised to resolutionPremium. A score dpi
// equal to the screen's at 30 of 60 fps gives 0.5 whatever the premium.
float DisplayQuality::CalcResoScore(float fps, float dpi, int32_t msaa, bool shadowCascaded,
                                    float maxFps) const {
    return fps / maxFps *
           std::pow(CalcScoreDpi(dpi, msaa, shadowCascaded) / physicalDpi, settings_.resolutionPremium);
}

// Gives up cascades first, then samples (4, 2, 1), and only then dpi, which falls by a factor of
// 1.1 per step: 440 becomes 400. There is no lower bound here; ApplyResolution enforces the
// minimum size.
void DisplayQuality::DownResolution(float& dpi, int32_t& msaa, bool& shadowCascadeEnabled) const {
    if (shadowCascadeEnabled)
        shadowCascadeEnabled = false;
    else if (msaa > 1)
        msaa /= 2;
    else
        dpi /= 1.1f;
}

// Takes the opposite order: dpi up to the screen's own, then samples up to 4, then cascades if the
// settings allow them. On a 400 dpi screen, 380 would become 418 and is held at 400.
void DisplayQuality::UpResolution(float& dpi, int32_t& msaa, bool& shadowCascadeEnabled) const {
    if (dpi < physicalDpi)
        dpi = std::min(dpi * 1.1f, physicalDpi);
    else if (msaa < 4)
        msaa *= 2;
    else if (!shadowCascadeEnabled && settings_.shadowCascadeEnabled)
        shadowCascadeEnabled = true;
}

float DisplayQuality::ApplyResolution(float dpi, int32_t msaa, bool shadowCascadeEnabled) {
    const float W = static_cast<float>(physicalWidth);
    const float H = static_cast<float>(physicalHeight);
    // The same as (diagonal / physicalDpi) * dpi / diagonal, without the rounding that would move
    // a stored dpi a little on every start.
    float scale = dpi / physicalDpi;
    float w = scale * W, h = scale * H;
    const float minVmin = static_cast<float>(settings_.minVmin);
    // Keeps the short side at minVmin or more. A 1080 x 1920 screen at scale 0.25 would give 270 x
    // 480; with a minimum of 540 the scale becomes 0.5 and the size 540 x 960.
    if (std::min(w, h) < minVmin) {
        scale = w < h ? minVmin / W : minVmin / H;
        w = scale * W;
        h = scale * H;
    }
    const float longest = std::max(w, h);
    // The minimum can push the scale above 1 on a small screen: a short side of 480 with a minimum
    // of 540 gives 1.125. The cap keeps the render size from exceeding the native one by more than
    // the rounding below.
    const float s = std::min(scale, 1.0f);

    // The selection below dereferences each entry, so one that failed to load stops the change
    // before the display or an asset is touched. The caller still gets a usable dpi.
    if (settings_.urpAssets.empty() || std::any_of(settings_.urpAssets.begin(), settings_.urpAssets.end(),
                                                   [](const AssetRef<RenderQuality>& a) { return !a; })) {
        Log::Error(
            "SystemService.ApplyResolution: resolutionSettings.urpAssets must list at least one render "
            "quality asset, and every entry must load");
        return physicalDpi * s;
    }
    // The smallest shadow map larger than the render's long side, else the largest one.
    int index = -1;
    for (size_t i = 0; i < settings_.urpAssets.size(); ++i) {
        const int resolution = settings_.urpAssets[i]->mainLightShadowmapResolution;
        if (resolution > longest &&
            (index < 0 ||
             resolution < settings_.urpAssets[static_cast<size_t>(index)]->mainLightShadowmapResolution))
            index = static_cast<int>(i);
    }
    // With maps of 1024, 2048 and 4096, a long side of 1920 picks 2048. A long side of 4096 finds
    // nothing strictly larger and falls back to 4096, the largest.
    size_t chosen = index >= 0 ? static_cast<size_t>(index) : 0;
    if (index < 0) {
        for (size_t i = 1; i < settings_.urpAssets.size(); ++i)
            if (settings_.urpAssets[i]->mainLightShadowmapResolution >
                settings_.urpAssets[chosen]->mainLightShadowmapResolution)
                chosen = i;
    }
    const std::shared_ptr<RenderQuality>& asset = settings_.urpAssets[chosen].Shared();

    if (msaa != 1 && msaa != 2 && msaa != 4) msaa = 1;
    asset->msaaSamples = msaa;
    asset->shadowCascades = shadowCascadeEnabled ? 2 : 1;
    // A positive override wins over the settings here too, so it survives later resolution
    // changes.
    asset->shadowDistance = shadowDistanceOverride > 0 ? shadowDistanceOverride
                                                       : settings_.GetShadowDistance(shadowCascadeEnabled);

    // Rounded up to a pixel, then to a multiple of 4: half of 1082 is 541, which becomes 544.
    const int width = RoundUp4(static_cast<int>(std::ceil(s * W)));
    const int height = RoundUp4(static_cast<int>(std::ceil(s * H)));
    Log::Info(
        "SetReso: {}x{} physicalDpi={} settingDpi={} {}x{} scale={} shadow={} msaa={} index={} cascadeS={}",
        width, height, physicalDpi, dpi, physicalWidth, physicalHeight, s,
        asset->mainLightShadowmapResolution, msaa, index, BoolText(shadowCascadeEnabled));

    Display::SetResolution(width, height, true);
    asset->renderScale = 1;
    RenderQuality::SetCurrent(asset);
    // The effective dpi can differ from the one asked for, raised by the minimum size or lowered
    // to the screen's. With a 400 dpi screen and a final scale of 0.5 it is 200.
    return physicalDpi * s;
}

void DisplayQuality::TryChangeResolution(DisplayQualityRecord& record, double avgFrameTime, bool downOnly) {
    // Without a positive average there is no measurement, and the division below needs one.
    if (avgFrameTime <= 0) return;
    const float d0 = record.urpDpi;
    const int32_t m0 = record.msaa;
    const bool s0 = record.shadowCascadeEnabled;
    const float maxFps = static_cast<float>(Display::RefreshRate().Value());
    // No earlier check is recorded yet, so the display's refresh rate and the current dpi stand in
    // for it.
    if (record.prevFps <= 0) record.prevFps = maxFps;
    if (record.prevUrpDpi <= 0) record.prevUrpDpi = d0;

    const double fps = 1000.0 / avgFrameTime;
    const float p = settings_.resoScoreMsaaPower, P = settings_.resolutionPremium,
                K = settings_.resoScorePower;
    const float score0 = CalcScoreDpi(d0, m0, s0);
    const float scorePrev = CalcScoreDpi(record.prevUrpDpi, record.prevMsaa, record.prevShadowCascadeEnabled);

    // A running average of fps change per unit of score. The old value fades at each check, and a
    // new sample is mixed in only when the score has risen since the last one. With a ratio of 0.5
    // and an old value of -0.2, going from 60 to 50 fps while the score rises from 200 to 300
    // gives -0.1 - 0.05 = -0.15.
    record.dFpsPerReso *= 1 - settings_.fpsResoRatioUpdate;
    if (score0 - scorePrev > 0)
        record.dFpsPerReso +=
            settings_.fpsResoRatioUpdate * static_cast<float>(fps - record.prevFps) / (score0 - scorePrev);

    float dDown = d0, dUp = d0;
    int32_t mDown = m0, mUp = m0;
    bool sDown = s0, sUp = s0;
    DownResolution(dDown, mDown, sDown);
    UpResolution(dUp, mUp, sUp);
    const float scoreDown = dDown * std::pow(static_cast<float>(mDown), p);
    const float scoreUp = CalcScoreDpi(dUp, mUp, sUp);

    const float f = static_cast<float>(fps);
    // A straight-line forecast from the learned slope: at -0.1 fps per unit, a step that raises
    // the score by 20 is expected to cost 2 fps.
    const float fpsDown = f + record.dFpsPerReso * (scoreDown - score0);
    const float fpsUp = f + record.dFpsPerReso * (scoreUp - score0);
    // Same shape as CalcResoScore, raised to resoScorePower to sharpen the preference. With a
    // power of 2, scores of 0.8 and 0.4 weigh 0.64 and 0.16, so 4 to 1 instead of 2 to 1.
    const float w0 = std::pow(
        f / maxFps * std::pow(d0 * std::pow(static_cast<float>(m0), p) * CascadeFactor(s0) / physicalDpi, P),
        K);
    const float wDown = std::pow(
        fpsDown / maxFps * std::pow(scoreDown * std::pow(static_cast<float>(mDown), p) / physicalDpi, P), K);
    const float wUp = std::pow(
        fpsUp / maxFps *
            std::pow(scoreUp * std::pow(static_cast<float>(mUp), p) * CascadeFactor(sUp) / physicalDpi, P),
        K);

    // The draw falls into one of three stretches laid end to end: down, stay, up. With weights 1,
    // 2 and 1, a draw of 0.5 steps down, 2 stays and 3.5 steps up. Under downOnly the last stretch
    // also means staying.
    const float r = random_(wDown + w0 + wUp);
    float newDpi = d0;
    int32_t newMsaa = m0;
    bool newCascade = s0;
    if (r < wDown) {
        newDpi = scoreDown;
        newMsaa = mDown;
        newCascade = false;
    } else if (!(r < wDown + w0 || downOnly)) {
        newDpi = scoreUp;
        newMsaa = mUp;
        newCascade = sUp;
    }

    // Stored before applying, because TryApplyResolution overwrites the current values and then
    // saves the whole record. When the choice is to stay, no save happens here.
    record.prevFps = f;
    record.prevUrpDpi = d0;
    record.prevMsaa = m0;
    record.prevShadowCascadeEnabled = s0;
    TryApplyResolution(record, newDpi, newMsaa, newCascade, fps);
}

void DisplayQuality::TryApplyResolution(DisplayQualityRecord& record, float newDpi, int32_t newMsaa,
                                        bool newShadowCascadeEnabled, double fps) {
    // Exact comparison works because a decision to stay passes the record's own values back
    // unchanged.
    if (newDpi == record.urpDpi && newMsaa == record.msaa &&
        newShadowCascadeEnabled == record.shadowCascadeEnabled)
        return;
    const float oldDpi = record.urpDpi;
    const int32_t oldMsaa = record.msaa;
    const bool oldCascade = record.shadowCascadeEnabled;
    // The record takes the effective dpi, not the requested one, so the next check starts from
    // what is really shown.
    record.urpDpi = ApplyResolution(newDpi, newMsaa, newShadowCascadeEnabled);
    Log::Info("TryApplyResolution: fps={:.2f} dpi: {} -> {} aa: {} -> {} shadow: {} -> {}", fps, oldDpi,
              record.urpDpi, oldMsaa, newMsaa, BoolText(oldCascade), BoolText(newShadowCascadeEnabled));
    record.msaa = newMsaa;
    record.shadowCascadeEnabled = newShadowCascadeEnabled;
    if (save_) save_();
}

// Acts at once on the active quality asset and also keeps the value for later ApplyResolution
// calls. With 0 or less, the distance from the settings for the given cascade flag returns.
void DisplayQuality::SetShadowDistanceOverride(float value, bool shadowCascadeEnabled) {
    shadowDistanceOverride = value;
    std::shared_ptr<RenderQuality> active = RenderQuality::Current();
    active->shadowDistance = shadowDistanceOverride > 0 ? shadowDistanceOverride
                                                        : settings_.GetShadowDistance(shadowCascadeEnabled);
    RenderQuality::SetCurrent(std::move(active));
}

}  // namespace Zenlo::HyperCasual
