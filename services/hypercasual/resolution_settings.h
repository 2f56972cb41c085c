#pragma once
// The scene's settings of the adaptive display quality (SystemService::ResolutionSettings).
#include <cstdint>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/resources.h"
#include "engine/render/render_quality.h"

class FieldVisitor;

namespace Zenlo::HyperCasual {

struct ResolutionSettings {
    /// Candidate pipelines; the one whose shadow map best fits the render size becomes active.
    std::vector<AssetRef<RenderQuality>> urpAssets;
    /// Render dpi of a new save record.
    float defaultUrpDpi = 250;
    /// Exponent of the quality term of a score.
    float resolutionPremium = 0.1f;
    /// Shadow distances in world units with cascades on and off.
    float shadowDistanceCasceded = 256;
    float shadowDistanceNonCasceded = 64;
    /// Smallest pixel length of the shorter render side.
    int32_t minVmin = 480;
    /// Whether a step up may switch shadow cascades on.
    bool shadowCascadeEnabled = false;
    /// Seconds of level play before a quality check.
    float resolutionUpdateTimeThreshold = 8;
    /// Smoothing factor of the learned frame-rate slope.
    float fpsResoRatioUpdate = 0.5f;
    /// Sharpness exponent of the candidate weights.
    float resoScorePower = 16;
    /// Exponent of the sample count in the score dpi.
    float resoScoreMsaaPower = 0.125f;
    /// Score multiplier with cascades on.
    float resoScoreCascadeFactor = 1.05f;

    float GetShadowDistance(bool cascaded) const {
        return cascaded ? shadowDistanceCasceded : shadowDistanceNonCasceded;
    }
    void Fields(FieldVisitor& v);
};

}  // namespace Zenlo::HyperCasual
