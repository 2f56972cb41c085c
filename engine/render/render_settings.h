#pragma once
// The scene's environment lighting, one per World: ambient light (a sky and a ground colour
// blended by the surface's facing, times the intensity), the strength of sky reflections, the
// default sky and the sun. `SceneLighting` sets them from a template.
#include <memory>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/math/math.h"

class Light;
class Material;

class RenderSettings final : public WorldSystem {
public:
    explicit RenderSettings(World& world) : world_(&world) {}
    static RenderSettings& Of(World& world) { return world.System<RenderSettings>(); }

    Color ambientSkyColor{0.5f, 0.54f, 0.62f, 1};
    Color ambientGroundColor{0.36f, 0.34f, 0.32f, 1};
    float ambientIntensity = 1;
    /// 0 (none) to 1: how much the sky shows in smooth surfaces.
    float reflectionIntensity = 1;
    /// Sky of cameras without their own Skybox (null: their background colour).
    std::shared_ptr<Material> skybox;
    /// The main light; null picks the brightest enabled light.
    Ref<Light> sun;

    /// `sun` when it is enabled, else the enabled light with the highest intensity, else null.
    Light* MainLight() const;

private:
    World* world_;
};

/// Applies its values to the world's RenderSettings when enabled.
class SceneLighting final : public Component {
public:
    Color ambientSkyColor{0.5f, 0.54f, 0.62f, 1};
    Color ambientGroundColor{0.36f, 0.34f, 0.32f, 1};
    float ambientIntensity = 1;
    float reflectionIntensity = 1;
    AssetRef<Material> skybox;
    Ref<Light> sun;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
};
