#pragma once
// A render-pipeline quality asset: how the frame is rendered. One is current at a time and the GPU
// backend applies it every frame (render scale through an offscreen target, MSAA samples, shadow
// cascades, distance and map size). Asset files ".quality.json" hold the fields by name:
//   { "renderScale": 1, "msaaSamples": 4, "shadowCascades": 2, "shadowDistance": 64,
//     "mainLightShadowmapResolution": 2048 }
#include <cstdint>
#include <memory>

#include "engine/core/asset.h"

class FieldVisitor;

class RenderQuality final : public Asset {
public:
    /// Fraction of the screen resolution the 3D scene renders at, 0.1...2.
    float renderScale = 1;
    /// 1, 2, 4 or 8 (others count as 1).
    int32_t msaaSamples = 1;
    /// 1, 2 or 4 (others count as 1).
    int32_t shadowCascades = 1;
    /// World units from the camera beyond which nothing casts a shadow.
    float shadowDistance = 50;
    /// Shadow map side in pixels (read by the quality adaptation to choose an asset).
    int32_t mainLightShadowmapResolution = 2048;

    void Fields(FieldVisitor& v);

    /// The active pipeline (a default one until SetCurrent); never null.
    static std::shared_ptr<RenderQuality> Current();
    /// Makes `quality` the active pipeline; null restores the default.
    static void SetCurrent(std::shared_ptr<RenderQuality> quality);
};
