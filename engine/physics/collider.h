#pragma once
// Base of the collider shapes. A collider belongs to the nearest enabled Rigidbody on its node or
// above; without one it is static. Its node's world scale scales the shape.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

struct ColliderState;
struct RaycastHit;
class Rigidbody;

/// A collider's shape in its node's space, before the node's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Convex, Triangles };
    Kind kind = Kind::Box;
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  ///< capsule axis: 0 = X, 1 = Y, 2 = Z
    const std::vector<Vec3>* points = nullptr;
    const std::vector<uint32_t>* triangles = nullptr;  ///< index triples into points
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLayerChanged() override;
    void OnParentChanged() override;

    /// A trigger reports overlaps (OnTrigger*) and pushes nothing.
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// The body this collider moves with; null when static or not simulated.
    Rigidbody* AttachedRigidbody() const;
    /// World-space bounding box (empty while not simulated).
    Bounds GetBounds() const;

    virtual ColliderShape Shape() const = 0;

    /// Casts against this collider alone (whatever its layer or trigger flag).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    /// Where on its texture the world ray first meets this collider's surface; false when the
    /// collider has no surface or the ray misses it.
    virtual bool TextureCoord(Vec3 origin, Vec3 direction, Vec2& uv) const;

    /// Internal: the Bullet side.
    ColliderState* State() const { return state_.get(); }

protected:
    /// Derived setters call it: the shape is rebuilt before the next step or query.
    void ShapeChanged();

private:
    bool isTrigger_ = false;
    std::unique_ptr<ColliderState> state_;
};
