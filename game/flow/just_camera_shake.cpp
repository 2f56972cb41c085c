#include "game/flow/just_camera_shake.h"

#include "engine/camera/impulse_source.h"
#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/time.h"

void JustCameraShake::OnEnable() {
    if (cameraShake) cameraShake->GenerateImpulse(node()->Position(), cameraShake->defaultVelocity);
}

void JustCameraShake::Update() {
    time += Time::DeltaTime();
    const float duration = cameraShake ? cameraShake->duration : 0.0f;
    if (time > duration + 0.1f) {
        time = 0;
        node()->SetActive(false);
    }
}

void JustCameraShake::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("cameraShake", cameraShake);
}
