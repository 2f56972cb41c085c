#pragma once
#include "engine/physics/collider.h"

class BoxCollider final : public Collider {
public:
    void Fields(FieldVisitor& v) override;
    ColliderShape Shape() const override;

    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    /// Full edge lengths in the node's local space.
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size);

private:
    Vec3 center_{0.0f};
    Vec3 size_{1.0f};
};
