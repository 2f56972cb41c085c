#pragma once
// Arrangements made on the first frame: enemies on a circle round a spinning bomb, a row of
// copies, and a stack of rings.
#include <cstdint>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/template.h"
#include "engine/math/math.h"

class Enemy;
class Rigidbody;

class Circle : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& v) override;

    int32_t enemyNum = 10;
    std::vector<Ref<Enemy>> enemys;
    Ref<Rigidbody> bomb;
    float radius = 10;
    float angleOffset = 0;
    /// Along z from the bomb.
    float offset = 0;
};

class PrefabFactory : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& v) override;

    AssetRef<Template> prefab;
    int32_t number = 1;
    /// x is absolute, y and z relative to this node.
    Vec3 initPos{0.0f};
    float interval = 1;
    /// Euler degrees.
    Vec3 initQuaternion{0.0f};
    Vec3 scale{1.0f};
};

/// A column of rings going down: mostly random ones, every fifth and all past the tenth the third.
class Rings : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& v) override;

    std::vector<AssetRef<Template>> rings;
    int32_t ringNumber = 10;
};

class RingChild : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};
