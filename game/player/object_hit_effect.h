#pragma once
// A pooled particle effect played where the hand's path or a gimmick touches the object.
#include <string>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/template.h"
#include "engine/math/math.h"

class ObjectHitEffect : public Component {
public:
    /// Spawns the effect at `point`, its template rotation turned from world up onto `normal`.
    void Play(Vec3 point, Vec3 normal);
    /// Play at this node, with its up as the normal.
    void PlayOnSpot();

    void Fields(FieldVisitor& v) override;

    /// Also registered by its name (last path segment) in the effect pool.
    AssetRef<Template> _particlePrefab;
};
