/*
 * Keeps a hole in an outline ground lined up with this node. Each physics step first holds the
 * node's X within its limits, then recuts the ground if the position or scale differs from the
 * last cut. A cut updates the ground's path and then copies the resulting slab into a mesh
 * collider, so what is drawn and what is collided with match.
 */
#include "game/levelscripts/puzzle_moving_hole.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/outline_2d.h"

namespace {
constexpr int kHoleSides = 32;
}  // namespace

OnChangePosition::OnChangePosition() : holeOutline(Shape2D::Circle(1, kHoleSides)) {}

void OnChangePosition::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("ground", ground);
    v("min", min);
    v("max", max);
    v("initialScale", initialScale);
    v("holeOutline", holeOutline);
}

void OnChangePosition::Start() {
    if (!ground) Log::Error("OnChangePosition on \"{}\": no ground to cut", node()->Name());
    if (min > max) Log::Error("OnChangePosition on \"{}\": min {} is above max {}", node()->Name(), min, max);
    PlaceHole();
}

void OnChangePosition::FixedUpdate() {
    Vec3 p = node()->Position();
    // Reversed limits switch clamping off; Start has already logged them.
    if (min <= max && (p.x < min || p.x > max)) {
        p.x = Math::Clamp(p.x, min, max);
        node()->SetPosition(p);
        if (Rigidbody* body = GetComponent<Rigidbody>()) {
            // The body is moved along with the node, and a dynamic one is stopped on every axis so
            // that its speed does not carry it over the limit again.
            body->SetPosition(p);
            if (!body->IsKinematic()) {
                body->SetVelocity(Vec3(0.0f));
                body->SetAngularVelocity(Vec3(0.0f));
            }
        }
    }
    // Rebuilding the collider is skipped while nothing moved. With no ground, placed_ stays false,
    // so the cut is tried again each step.
    if (placed_ && p == placedPosition_ && node()->LocalScale() == placedScale_) return;
    PlaceHole();
}

void OnChangePosition::PlaceHole() {
    if (!ground) return;
    placed_ = true;
    placedPosition_ = node()->Position();
    placedScale_ = node()->LocalScale();
    hole_.points = holeOutline;
    hole_.position = Vec2(placedPosition_.x, placedPosition_.z);
    // A node scale of 2 with initialScale 0.5 leaves the outline at its own size.
    hole_.scale = Vec2(placedScale_.x, placedScale_.z) * initialScale;
    ground->SetPath(1, hole_.Outline());

    // Read after SetPath, so that the slab includes the new hole.
    const Mesh* slab = ground->Slab().get();
    if (!slab) return;
    MeshCollider* collider = ground->GetComponent<MeshCollider>();
    if (!collider) collider = ground->node()->AddComponent<MeshCollider>();
    // The collider takes one triangle list, so the submeshes are joined.
    std::vector<uint32_t> triangles;
    for (const auto& submesh : slab->submeshes)
        triangles.insert(triangles.end(), submesh.begin(), submesh.end());
    collider->SetTriangles(slab->positions, std::move(triangles));
}
