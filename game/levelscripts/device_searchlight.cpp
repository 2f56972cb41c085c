/*
 * Aims search lights at the player's target marker and passes the resulting spots to the materials
 * of the target renderers. SearchLight has no Start or Update of its own; SearchLightVisualManager
 * drives it through UpdateStates, snapping in Start and easing in Update. After the lights have
 * moved, ApplySpots reads their Position and Forward and writes them as arrays, so that order must
 * hold for the materials to show the current aim.
 */
#include "game/levelscripts/device_searchlight.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/player/input_manager.h"
#include "game/player/player.h"

namespace {
constexpr float kAimRayLength = 10000;

// Between presses the marker is parked far behind the camera: the light then holds its aim.
Node* AimMarker() {
    const InputManager* input = Main::instance ? Main::instance->input.Get() : nullptr;
    if (!input || !input->pointerDown) return nullptr;
    const Level* level = Main::instance->level.Get();
    return level && level->player ? level->player->Target() : nullptr;
}
}  // namespace

void SearchLight::UpdateStates(bool isJump) {
    if (spotLightConeEffectRenderer && !coneMaterialOwned_) {
        spotLightConeEffectRenderer->material();
        coneMaterialOwned_ = true;
    }
    // Without a marker only the aiming is skipped; the cone's colour and intensity further down
    // are still written.
    if (Node* marker = AimMarker()) {
        Vec3 aim = marker->Position();
        // With the flag off, the light aims at the point where a ray from the camera through the
        // marker hits something; with it on, or when the ray misses, at the marker itself.
        if (!lookRagdollPartsEnabled)
            if (const Camera* cam = Camera::Main()) {
                const Vec3 from = cam->node()->Position();
                RaycastHit hit;
                // Normalizing a vector of almost no length would give unusable components, hence
                // the length test here and the one before the rotation.
                if (glm::length(aim - from) > 1e-4f &&
                    Physics::Raycast(from, glm::normalize(aim - from), hit, kAimRayLength, 1u))
                    aim = hit.point;
            }
        if (rotationAnchor && glm::length(aim - rotationAnchor->Position()) > 1e-4f) {
            const Quat towards = Math::LookRotation(glm::normalize(aim - rotationAnchor->Position()));
            // The rate is a share of the remaining turn per call: at 0.1 a light 50 degrees off
            // turns 5, then 4.5. A jump uses 1 and arrives at once.
            rotationAnchor->SetRotation(
                Math::Slerp(rotationAnchor->Rotation(), towards, isJump ? 1.0f : rotationSlerpRate));
        }
        if (scaleAnchor && spotBottomAnchor) {
            // The distance runs to the marker, not to the ray's hit point. With a minimum of 2, a
            // distance of 5 scales by 2.5 and a distance of 1 stays at 1; the 0.001 floor prevents
            // a division by zero.
            const float d = glm::length(marker->Position() - spotBottomAnchor->Position());
            const float m = minDistanceForAutoScale;
            scaleAnchor->SetLocalScale(Vec3(std::max(std::max(d, m) / std::max(m, 0.001f), 1.0f)));
        }
    }
    if (spotLightConeEffectRenderer)
        if (Material* cone = spotLightConeEffectRenderer->material()) {
            cone->SetColor("_SpotLightColor", spotLightColor);
            cone->SetFloat("_SpotLightIntensity", spotLightIntensity);
        }
}

Vec3 SearchLight::Position() const {
    // ApplySpots reads the position from here, so the lit spot starts at the anchor that
    // UpdateStates turns, or at the node if there is none.
    return rotationAnchor ? rotationAnchor->Position() : node()->Position();
}

Vec3 SearchLight::Forward() const {
    return rotationAnchor ? rotationAnchor->Forward() : node()->Forward();
}

void SearchLight::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("spotLightConeEffectRenderer", spotLightConeEffectRenderer);
    v("rotationAnchor", rotationAnchor);
    v("scaleAnchor", scaleAnchor);
    v("spotBottomAnchor", spotBottomAnchor);
    v("lookRagdollPartsEnabled", lookRagdollPartsEnabled);
    v("rotationSlerpRate", rotationSlerpRate);
    v("minDistanceForAutoScale", minDistanceForAutoScale);
    v("coneCos", coneCos);
    v("penumbraCos", penumbraCos);
    v("spotLightColor", spotLightColor);
    v("spotLightIntensity", spotLightIntensity);
}

void SearchLightVisualManager::ApplySpots() {
    std::vector<Vec4> positions, directions, colors;
    std::vector<float> cones, penumbras, intensities;
    for (const auto& light : searchLights) {
        // An empty slot is left out of all six arrays together, so one index always describes the
        // same light in each of them.
        if (!light) continue;
        // The fourth component marks a point with 1 and a direction with 0, the usual homogeneous
        // convention.
        positions.push_back(Vec4(light->Position(), 1));
        directions.push_back(Vec4(light->Forward(), 0));
        cones.push_back(light->coneCos);
        penumbras.push_back(light->penumbraCos);
        const Color c = light->spotLightColor;
        colors.push_back(Vec4(c.r, c.g, c.b, c.a));
        intensities.push_back(light->spotLightIntensity);
    }
    for (Renderer* r : TargetRenderers()) {
        Material* m = r->material();
        if (!m) continue;
        m->SetVectorArray("_SpotLightPositions", positions);
        m->SetVectorArray("_SpotLightDirections", directions);
        m->SetFloatArray("_SpotLightConeCoses", cones);
        m->SetFloatArray("_SpotLightPenumbraCoses", penumbras);
        m->SetVectorArray("_SpotLightColors", colors);
        m->SetFloatArray("_SpotLightIntensities", intensities);
    }
}

void SearchLightVisualManager::Start() {
    for (const auto& light : searchLights)
        if (light) light->UpdateStates(true);
    ApplySpots();
}

void SearchLightVisualManager::Update() {
    for (const auto& light : searchLights)
        if (light) light->UpdateStates(false);
    ApplySpots();
}

void SearchLightVisualManager::Fields(FieldVisitor& v) {
    VisualEffectTargets::Fields(v);
    v("searchLights", searchLights);
}
