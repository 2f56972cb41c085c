#pragma once
// A box mesh that wraps an enemy's body every frame (a force field, a glass case). The corners are
// written in world coordinates, so the covering node must sit at the origin without rotation or scale.
#include <array>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

class Enemy;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Renderer;

class PlaneCoveringEnemy : public Component {
public:
    void Awake() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<Enemy> targetEnemy;
    /// Scales the half-size of the enemy's bounds per axis.
    Vec3 boundsExpander{1.0f};
    Ref<Renderer> enemySkinnedMeshRenderer;
    std::shared_ptr<Mesh> mesh;
    std::array<Vec3, 8> vertices{};
    Ref<MeshFilter> meshFilter;
    Ref<MeshRenderer> meshRenderer;
};
