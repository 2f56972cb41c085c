#pragma once
// A directional light shining along its node's forward axis. The main light (RenderSettings::sun,
// else the brightest enabled light) casts the shadows.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/math/math.h"

enum class LightShadows { None, Hard, Soft };
template <>
struct EnumNames<LightShadows> {
    static constexpr std::array names{"None", "Hard", "Soft"};
};

class Light final : public Component {
public:
    Color color = Color::White();
    /// Multiplies the colour; 0 is off.
    float intensity = 1;
    LightShadows shadows = LightShadows::Soft;
    /// 0 (no darkening) to 1.
    float shadowStrength = 1;
    /// Depth bias in shadow-map texels.
    float shadowBias = 1;
    /// Offset along the surface normal in shadow-map texels, against acne on slopes.
    float shadowNormalBias = 1;

    /// Unit vector the light travels along (world space).
    Vec3 Direction() const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
};
