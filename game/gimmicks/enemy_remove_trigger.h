#pragma once
// A volume that takes enemies out of play with an effect: they vanish and are not counted as kills.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template.h"

class AudioSource;

class EnemyRemoveTrigger : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void Fields(FieldVisitor& v) override;

    /// Only its name is used: the pooled effect of that name plays.
    AssetRef<Template> _particlePrefab;
    Ref<AudioSource> audioSource;
};
