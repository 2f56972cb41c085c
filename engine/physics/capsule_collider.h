#pragma once
#include "engine/physics/collider.h"

class CapsuleCollider final : public Collider {
public:
    void Fields(FieldVisitor& v) override;
    ColliderShape Shape() const override;

    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    /// Total length including both caps (never less than two radii).
    float Height() const { return height_; }
    void SetHeight(float height);
    /// Axis of the capsule: 0 = X, 1 = Y, 2 = Z.
    int Direction() const { return direction_; }
    void SetDirection(int direction);

private:
    Vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};
