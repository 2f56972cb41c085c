/*
 * Turns the component's settings into impulses for the world's manager. The shorter overloads fill
 * in the node's position or the default velocity and end in the last one, which hands over copies,
 * so later changes to the fields leave running shakes alone.
 */
#include "engine/camera/impulse_source.h"

#include "engine/camera/impulse_manager.h"
#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/world.h"

void ImpulseSource::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("duration", duration);
    v("amplitude", amplitude);
    v("frequency", frequency);
    v("defaultVelocity", defaultVelocity);
    v("impactRadius", impactRadius);
    v("dissipationDistance", dissipationDistance);
}

void ImpulseSource::Awake() {
    world().System<ImpulseManager>();
}

void ImpulseSource::GenerateImpulse() {
    GenerateImpulse(node()->Position(), defaultVelocity);
}

void ImpulseSource::GenerateImpulse(Vec3 velocity) {
    GenerateImpulse(node()->Position(), velocity);
}

void ImpulseSource::GenerateImpulse(Vec3 position, Vec3 velocity) {
    // An impulse without duration would show nothing, yet could push out a running one when the
    // manager is full.
    if (duration <= 0.0f) return;
    world().System<ImpulseManager>().Add(
        {position, velocity * amplitude, duration, frequency, impactRadius, dissipationDistance});
}
