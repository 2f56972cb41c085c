/*
 * Gives each registered body an acceleration made of a pull of fixed size towards the fan and a
 * pull towards the axis that ramps up between two radii. The velocity check comes before the
 * force, so a body that has just been stopped still starts towards the fan in the same step.
 */
#include "game/gimmicks/forces/pull_in_fan.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/physics/rigidbody.h"

namespace {
constexpr float kTiny = 1e-5f;

// Vectors shorter than kTiny become zero, which avoids dividing by almost nothing. A body exactly
// at the fan therefore gets no direction, and the dot product of 0 stops it.
Vec3 UnitOrZero(Vec3 v) {
    float length = Math::Length(v);
    return length < kTiny ? Vec3(0.0f) : v / length;
}
}  // namespace

void PullInFan::Implementation() {
    const Vec3 fan = node()->Position();
    const float axisLength = Math::Length(pullDirection);
    for (const Ref<Rigidbody>& ref : influencedRigidbodySet) {
        // Cannot be null, because FixedUpdate removes destroyed bodies just before this runs.
        Rigidbody* body = ref.Get();
        const Vec3 offset = body->Position() - fan;
        const float along = axisLength < kTiny ? 0.0f : Math::Dot(offset, pullDirection) / axisLength;
        const Vec3 toAxis = pullDirection * along - offset;

        float strength = 0;
        // Equal radii would divide by zero, so they switch the pull to the axis off. With radii 1
        // and 5, a body 3 away gets t = 0.5, half strength.
        if (pullToCenterMinRadius != pullToCenterMaxRadius) {
            float t = (Math::Length(toAxis) - pullToCenterMinRadius) /
                      (pullToCenterMaxRadius - pullToCenterMinRadius);
            strength = t < 0 ? 0.0f : std::min(t, 1.0f);
        }

        const Vec3 toFan = UnitOrZero(-offset);
        // At 90 degrees or more (and at rest) the body is not heading for the fan: stop it.
        if (Math::Dot(toFan, UnitOrZero(body->Velocity())) <= 0) body->SetVelocity(Vec3(0.0f));
        body->AddForce(toAxis * (pullToCenterForce * strength) + toFan * mainPullForce,
                       ForceMode::Acceleration);
    }
}

void PullInFan::Fields(FieldVisitor& v) {
    ForceField::Fields(v);
    v("pullDirection", pullDirection);
    v("mainPullForce", mainPullForce);
    v("pullToCenterForce", pullToCenterForce);
    v("pullToCenterMaxRadius", pullToCenterMaxRadius);
    v("pullToCenterMinRadius", pullToCenterMinRadius);
}
