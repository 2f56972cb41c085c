#pragma once
// A convex hull around a point cloud (a mesh's vertices).
#include <vector>

#include "engine/physics/collider.h"

class MeshCollider final : public Collider {
public:
    void Fields(FieldVisitor& v) override;
    ColliderShape Shape() const override;

    const std::vector<Vec3>& Points() const { return points_; }
    void SetPoints(std::vector<Vec3> points);
    /// Only convex hulls are simulated; kept for templates written for the common engine.
    bool Convex() const { return convex_; }
    void SetConvex(bool convex) { convex_ = convex; }

private:
    std::vector<Vec3> points_;
    bool convex_ = true;
};
