#include "game/player/aim_marker.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/player/player.h"

void AimMarker::LateUpdate() {
    const Camera* camera = Camera::Main();
    if (!visual || !camera) return;
    const Vec3 eye = camera->node()->Position(), point = node()->Position();
    const float distance = Math::Distance(eye, point);
    RaycastHit hit;
    // The ray runs on a little past the point: the sphere the player casts touches the surface
    // there, the ray meets it at or just beyond.
    if (distance > 1e-4f &&
        Physics::Raycast(eye, (point - eye) / distance, hit, distance + reach, Player::AimMask()) &&
        Math::Distance(hit.point, point) <= reach) {
        visual->SetPositionAndRotation(hit.point + hit.normal * lift,
                                       Math::LookRotation(hit.normal, camera->node()->Up()));
        return;
    }
    // Nothing under it (aiming into the air): it keeps facing the camera.
    visual->SetLocalPosition(Vec3(0.0f));
    visual->SetLocalRotation(Quat(1, 0, 0, 0));
}

void AimMarker::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("visual", visual);
    v("lift", lift);
    v("reach", reach);
}
