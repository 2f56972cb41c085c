#pragma once
// Raises a scene event when a blast reaches this volume.
#include "engine/core/component.h"
#include "engine/core/scene_event.h"

class ExplosionTrigger : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void Fields(FieldVisitor& v) override;

    SceneEvent onCaughtUpInExplosion;
};
