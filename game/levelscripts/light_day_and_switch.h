#pragma once
// Level lighting switched by time of day or by a light switch; both put the scene's light back
// when they go.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/math/math.h"

class Light;

enum class DayTime { Morning, Noon, Evening, Night };
template <>
struct EnumNames<DayTime> {
    static constexpr std::array names{"Morning", "Noon", "Evening", "Night"};
};

/// Dresses the sun for a time of day.
class DaySetter : public Component {
public:
    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    DayTime dayTime = DayTime::Morning;
    /// The sun; unset: the scene's main light.
    Ref<Light> sunLight;

    struct Look {
        float intensity;
        Color color;
    };
    static Look LookOf(DayTime time);

private:
    Ref<Light> lit_;
    Look before_{};
};

/// Turns the scene's light and ambient off and on.
class LightSwitcher : public Component {
public:
    static constexpr const char* kLightName = "Directional Light";

    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    /// The light node off, no ambient light or reflections, a black sky colour.
    void SetOff();
    /// Everything as it was on the first frame.
    void SetOn();

    bool night = false;

private:
    bool remembered_ = false;
    float ambientIntensity_ = 1;
    float reflectionIntensity_ = 1;
    Color ambientSkyColor_;
    Ref<Node> light_;
};
