/*
 * Runs two independent clocks each frame: one counts down and becomes the `_Ratio` of the enemy's
 * material, the other loops and switches the enemy's `look` on and off.
 */
#include "game/levelscripts/device_ratio_shader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/enemies/enemy.h"

float RatioShaderController::RatioFor(float remaining) {
    // The clamps hold the share left between 0 and 1: 5 seconds left give 0.5 * 3.5 - 2 = -0.25,
    // and a negative time stays at -2.
    return std::min(std::max(remaining, 0.0f) / kFadeDuration, 1.0f) * 3.5f - 2.0f;
}

void RatioShaderController::SetRatio(float ratio) {
    if (!enemy) return;
    if (auto* renderer = enemy->node()->GetComponentInChildren<Renderer>(true))
        if (Material* m = renderer->material()) m->SetFloat("_Ratio", ratio);
}

void RatioShaderController::Start() {
    SetRatio(1);
}

void RatioShaderController::Update() {
    remaining_ = std::max(0.0f, remaining_ - Time::DeltaTime());
    SetRatio(RatioFor(remaining_));
    cycle_ = std::fmod(cycle_ + Time::DeltaTime(), kLookCycle);
    // A dead enemy keeps its head still.
    if (enemy && !enemy->killed) enemy->look = cycle_ < kLookCycle / 2;
}

void RatioShaderController::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemy", enemy);
}
