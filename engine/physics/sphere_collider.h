#pragma once
#include "engine/physics/collider.h"

class SphereCollider final : public Collider {
public:
    void Fields(FieldVisitor& v) override;
    ColliderShape Shape() const override;

    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    /// Scaled by the largest axis of the node's world scale.
    float Radius() const { return radius_; }
    void SetRadius(float radius);

private:
    Vec3 center_{0.0f};
    float radius_ = 0.5f;
};
