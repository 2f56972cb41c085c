/*
 * Four independent components that each drive one property: an animator's speed once at start,
 * then a light's intensity, a head's direction and a particle effect on every update. Each does
 * nothing while its component or references are missing.
 */
#include "game/levelscripts/device_animation_helpers.h"

#include "engine/anim/animator.h"
#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "game/enemies/enemy.h"

void AnimatorSpeedSetter::Start() {
    Animator* animator = GetComponent<Animator>();
    if (!animator) animator = node()->GetComponentInChildren<Animator>();
    if (animator) animator->speed = Random::Range(minSpeed, maxSpeed);
}

void AnimatorSpeedSetter::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("minSpeed", minSpeed);
    v("maxSpeed", maxSpeed);
}

void OscillateLightBrightness::Update() {
    // A new value is drawn on every update, so the flicker runs at the frame rate.
    if (Light* light = GetComponent<Light>()) light->intensity = Random::Range(lower, upper);
}

void OscillateLightBrightness::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("lower", lower);
    v("upper", upper);
}

void HeadLookAt::Update() {
    if (head && lookPoint) head->LookAt(lookPoint->Position());
}

void HeadLookAt::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("head", head);
    v("lookPoint", lookPoint);
}

void blood::Update() {
    // The IsPlaying test keeps a running effect from being restarted every frame; an effect that
    // ends is played again while the enemy stays killed.
    if (enemy && enemy->killed && particle && !particle->IsPlaying()) particle->Play();
}

void blood::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemy", enemy);
    v("particle", particle);
}
