/*
 * Ties colliders to the physics world and describes each shape as plain data. Enabling creates a
 * ColliderState and registers the collider with the world's PhysicsWorldImpl; from then on a
 * setter stores its value and calls ShapeChanged, which asks that implementation to rehome the
 * collider. Until the first enable there is no state to notify, so setters only store. The
 * subclasses' Shape methods pack their current fields into a ColliderShape on request.
 * MeshCollider also finds texture coordinates by intersecting a ray with its own triangles,
 * without going through Bullet.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_private.h"
#include "engine/physics/sphere_collider.h"

namespace {
// Passed to the field visitor and checked by the setters too, so both work from one range.
constexpr FieldRange kExtent = FieldRange::AtLeast(0);
constexpr FieldRange kDirection = FieldRange::Between(0, 2);

// On false the setter returns before storing, so the old shape stays in force. A collider without
// a node is logged as "?".
bool AcceptsExtent(const Collider& c, const char* what, float value) {
    if (kExtent.Contains(value)) return true;
    Log::Error("{}: expected {}, found {} on \"{}\"", what, kExtent.Describe(), value,
               c.node() ? c.node()->Name() : std::string("?"));
    return false;
}
}  // namespace

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("isTrigger", isTrigger_);
}

void Collider::OnEnable() {
    // Disabling does not reset the state, so enabling again reuses it.
    if (!state_) state_ = std::make_unique<ColliderState>();
    PhysicsWorldImpl::Of(world())->AddCollider(this);
}

void Collider::OnDisable() {
    if (state_ && state_->impl) state_->impl->RemoveCollider(this);
}

void Collider::OnLayerChanged() {
    if (state_ && state_->impl) state_->impl->OnColliderLayerChanged(this);
}

// A new parent can mean another nearest Rigidbody or another world scale, so the collider is
// rehomed as if its shape had changed.
void Collider::OnParentChanged() {
    ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
    // Setting the same value again must not cost a rehome.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (state_ && state_->impl) state_->impl->Rehome(this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    return state_ ? state_->body : nullptr;
}

Bounds Collider::GetBounds() const {
    if (!state_ || !state_->shape) return {};
    btTransform t;
    if (state_->object) {
        t = state_->object->getWorldTransform();
    } else if (state_->body && state_->body->State()->inWorld) {
        const BodyState& b = *state_->body->State();
        // A collider without its own object is placed through its body. Bullet keeps a body's
        // transform at its centre of mass, so com is undone before local is applied: unrotated,
        // with the body at x = 5, com at 1 and local at 2, the shape sits at 5 - 1 + 2 = 6.
        t = b.rb->getWorldTransform() * b.com.inverse() * state_->local;
    } else {
        return {};
    }
    btVector3 lo, hi;
    state_->shape->getAabb(t, lo, hi);
    return Bounds::FromMinMax(ToVec(lo), ToVec(hi));
}

// Shapes ------------------------------------------------------------------------------------------

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("center", center_);
    v("size", size_);
}
ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}
void BoxCollider::SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
}
void BoxCollider::SetSize(Vec3 size) {
    size_ = size;
    ShapeChanged();
}

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("center", center_);
    v("radius", radius_, kExtent);
}
ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}
void SphereCollider::SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
}
void SphereCollider::SetRadius(float radius) {
    if (!AcceptsExtent(*this, "SphereCollider.SetRadius", radius)) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("center", center_);
    v("radius", radius_, kExtent);
    v("height", height_, kExtent);
    v("direction", direction_, kDirection);
}
ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}
void CapsuleCollider::SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
}
void CapsuleCollider::SetRadius(float radius) {
    if (!AcceptsExtent(*this, "CapsuleCollider.SetRadius", radius)) return;
    radius_ = radius;
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
    if (!AcceptsExtent(*this, "CapsuleCollider.SetHeight", height)) return;
    height_ = height;
    ShapeChanged();
}
void CapsuleCollider::SetDirection(int direction) {
    if (!kDirection.Contains(direction)) {
        Log::Error("CapsuleCollider::SetDirection: {} on \"{}\" is not 0 (X), 1 (Y) or 2 (Z)", direction,
                   node() ? node()->Name() : std::string("?"));
        return;
    }
    direction_ = direction;
    ShapeChanged();
}

void MeshCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("convex", convex_);
    v("points", points_);
}
ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    // Without triangles there are only points to go by, so the shape is convex even when convex_
    // is false.
    s.kind = convex_ || triangles_.empty() ? ColliderShape::Kind::Convex : ColliderShape::Kind::Triangles;
    // These point into this collider's own vectors, so a ColliderShape must not outlive the
    // collider, and the setters change what it sees.
    s.points = &points_;
    s.triangles = &triangles_;
    return s;
}
void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    ShapeChanged();
}
void MeshCollider::SetTriangles(std::vector<Vec3> points, std::vector<uint32_t> triangles) {
    points_ = std::move(points);
    triangles_ = std::move(triangles);
    convex_ = false;
    ShapeChanged();
}
void MeshCollider::SetPoints(std::vector<Vec3> points) {
    points_ = std::move(points);
    ShapeChanged();
}
void MeshCollider::CopyPoints(const std::vector<Vec3>& points) {
    points_.assign(points.begin(), points.end());
    ShapeChanged();
}
void MeshCollider::SetMesh(std::vector<Vec3> points, std::vector<uint32_t> triangles, std::vector<Vec2> uvs) {
    // SetPoints comes last because it signals the change, when triangles and texture coordinates
    // are already in place. Unlike SetTriangles, this leaves convex_ as it was.
    triangles_ = std::move(triangles);
    uvs_ = std::move(uvs);
    SetPoints(std::move(points));
}

bool Collider::TextureCoord(Vec3, Vec3, Vec2&) const {
    return false;
}

// Tests every triangle and keeps the nearest hit in front of the origin. On a miss uv is left
// untouched.
bool MeshCollider::TextureCoord(Vec3 origin, Vec3 direction, Vec2& uv) const {
    if (!node() || triangles_.empty()) return false;
    // In the node's own space the triangles need no transforming; the ray's parameter stays linear.
    const Vec3 o = node()->InverseTransformPoint(origin);
    const Vec3 d = node()->InverseTransformVector(direction);
    const auto corner = [this](uint32_t i) { return i < points_.size(); };
    // A vertex without a texture coordinate counts as (0, 0), so uvs_ may be shorter than points_.
    const auto uvOf = [this](uint32_t i) { return i < uvs_.size() ? uvs_[i] : Vec2(0.0f); };
    float nearest = Physics::Infinity;
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const uint32_t i0 = triangles_[t], i1 = triangles_[t + 1], i2 = triangles_[t + 2];
        // Triangles may index past the points, since SetPoints replaces the points alone; such
        // triangles are skipped.
        if (!corner(i0) || !corner(i1) || !corner(i2)) continue;
        // Moller-Trumbore, both faces.
        const Vec3 a = points_[i0], e1 = points_[i1] - a, e2 = points_[i2] - a;
        const Vec3 p = glm::cross(d, e2);
        const float det = glm::dot(e1, p);
        // A determinant near zero means the ray runs parallel to the triangle or the triangle has
        // no area, and the divisions below would blow up.
        if (std::fabs(det) < 1e-12f) continue;
        const Vec3 s = o - a;
        const float u = glm::dot(s, p) / det;
        if (u < 0 || u > 1) continue;
        const Vec3 q = glm::cross(s, e1);
        const float v = glm::dot(d, q) / det;
        if (v < 0 || u + v > 1) continue;
        const float along = glm::dot(e2, q) / det;
        // Measured in lengths of d, which is not normalized; negative lies behind the origin. On a
        // tie the earlier triangle wins.
        if (along < 0 || along >= nearest) continue;
        nearest = along;
        // The three weights sum to 1: u = 0.25 and v = 0.5 leave 0.25 for the first corner.
        uv = uvOf(i0) * (1 - u - v) + uvOf(i1) * u + uvOf(i2) * v;
    }
    return nearest < Physics::Infinity;
}
