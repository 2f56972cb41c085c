// Bullet shapes of colliders, static objects, and rigid bodies with their mass properties.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/hull_corners.h"
#include "engine/physics/physics_private.h"

namespace {
// One comparison of the largest index covers all three. With 4 points, the triple (0, 2, 4) fails
// because 4 < 4 is false. The caller keeps first + 2 inside the index list.
bool ValidTriangle(const ColliderShape& d, size_t first) {
    const std::vector<uint32_t>& t = *d.triangles;
    return std::max({t[first], t[first + 1], t[first + 2]}) < d.points->size();
}
}  // namespace

// Replaces the collider's shape and volume, using the node's current world scale. Bullet objects
// hold plain pointers to these shapes, which is why RebuildBody detaches the body before it calls
// this. The volume serves as the collider's weight when RebuildBody spreads the mass.
void PhysicsWorldImpl::BuildShape(Collider* c) {
    ColliderState& s = *c->State();
    ColliderShape d = c->Shape();
    Vec3 sc = glm::abs(c->node()->LossyScale());
    s.scale = sc;
    constexpr float kMin = 1e-4f;
    if (d.kind == ColliderShape::Kind::Triangles) {
        bool any = false;
        // Stops at the first usable triangle; the t + 2 bound ignores an incomplete triple at the
        // end of the list.
        for (size_t t = 0; t + 2 < d.triangles->size() && !any; t += 3) any = ValidTriangle(d, t);
        // Bullet moves no body made of triangles.
        if (s.body)
            Log::Warning("MeshCollider on \"{}\" has a rigid body: it collides as the hull of its points",
                         c->node()->Name());
        // A mesh without one valid triangle also becomes a hull: the Convex case copes even with
        // no points at all, while a triangle tree needs at least one triangle.
        if (s.body || !any) d.kind = ColliderShape::Kind::Convex;
    }
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            // The floor keeps a flat box from having a zero extent: size (2, 0, 1) at scale 1
            // gives half extents (1, 0.0001, 0.5).
            Vec3 half = glm::max(glm::abs(d.size) * sc * 0.5f, Vec3(kMin));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The margin sits inside a box; thin boxes need a thinner one.
            box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
            s.volume = 8.0f * half.x * half.y * half.z;
            s.shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere: {
            // The largest axis scale wins, since the shape has to stay round: radius 0.5 at scale
            // (1, 2, 1) becomes 1.
            float r = std::max(kMin, std::fabs(d.radius) * std::max({sc.x, sc.y, sc.z}));
            s.shape = std::make_unique<btSphereShape>(r);
            s.volume = 4.0f / 3.0f * Math::Pi * r * r * r;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(d.direction, 0, 2);
            // The modulo picks the two axes across the capsule; for axis 2 they are 0 and 1.
            float radialScale = std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
            float r = std::max(kMin, std::fabs(d.radius) * radialScale);
            // The height counts both caps, but Bullet wants only the length between the cap
            // centres. Height 2 with radius 0.5 leaves 1; height 0.8 with the same radius leaves
            // 0, which collides as a sphere.
            float cylinder = std::max(0.0f, std::fabs(d.height) * sc[axis] - 2.0f * r);
            if (axis == 0)
                s.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 1)
                s.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            else
                s.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            s.volume = Math::Pi * r * r * cylinder + 4.0f / 3.0f * Math::Pi * r * r * r;
            break;
        }
        case ColliderShape::Kind::Triangles: {
            auto mesh = std::make_unique<btTriangleMesh>();
            const std::vector<Vec3>& points = *d.points;
            const std::vector<uint32_t>& tris = *d.triangles;
            Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
            for (size_t t = 0; t + 2 < tris.size(); t += 3) {
                // A triple that points past the vertices is dropped alone; the rest of the mesh
                // still collides.
                if (!ValidTriangle(d, t)) continue;
                for (int k = 0; k < 3; ++k) {
                    lo = glm::min(lo, points[tris[t + k]] * sc);
                    hi = glm::max(hi, points[tris[t + k]] * sc);
                }
                mesh->addTriangle(ToBt(points[tris[t]] * sc), ToBt(points[tris[t + 1]] * sc),
                                  ToBt(points[tris[t + 2]] * sc), false);
            }
            // The shape keeps a pointer to the triangle mesh instead of copying it, so the mesh
            // has to live in the collider's state as long as the shape does.
            s.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
            s.triangles = std::move(mesh);  // after the shape: the old shape pointed into the old one
            // The volume is that of the bounding box, with each side at least kMin so that a flat
            // mesh does not come out as zero.
            Vec3 e = glm::max(hi - lo, Vec3(kMin));
            s.volume = e.x * e.y * e.z;
            break;
        }
        case ColliderShape::Kind::Convex: {
            auto hull = std::make_unique<btConvexHullShape>();
            Vec3 lo(0.0f), hi(0.0f);
            bool first = true;
            // A scratch buffer shared by successive builds. It must be emptied first, or corners
            // of the previous hull would leak into this one.
            btAlignedObjectArray<btVector3>& corners = hullScratch;
            corners.resize(0);
            if (d.points)
                for (Vec3 p : *d.points) {
                    Vec3 q = p * sc;
                    corners.push_back(ToBt(q));
                    // The first point seeds the bounds, so the origin does not count as part of a
                    // mesh that lies away from it.
                    lo = first ? q : glm::min(lo, q);
                    hi = first ? q : glm::max(hi, q);
                    first = false;
                }
            // Filters the array in place. The bounds above were already taken from the full set of
            // points.
            KeepHullCorners(corners);
            // Passing false puts off the bounding box update, which recalcLocalAabb then does once
            // for all the points.
            for (int i = 0; i < corners.size(); ++i) hull->addPoint(corners[i], false);
            if (first) {
                Log::Warning("MeshCollider on \"{}\" has no points; it is a tiny sphere", c->node()->Name());
                hull->addPoint(btVector3(0, 0, 0), false);
            }
            // A hull's margin grows it outwards: keep it small so objects rest on their faces.
            hull->setMargin(0.01f);
            hull->recalcLocalAabb();
            // The weight of a hull is its bounding box, not its true volume: a pyramid weighs as
            // much as the box around it.
            Vec3 e = glm::max(hi - lo, Vec3(kMin));
            s.volume = e.x * e.y * e.z;
            s.shape = std::move(hull);
            break;
        }
    }
    // Lets code that holds only the Bullet shape get back to its collider.
    s.shape->setUserPointer(c);
    // The collider's ObjectKey, so that contacts are told apart without reading every collider.
    s.shape->setUserIndex(static_cast<int>(c->ObjectSlot()));
    s.shape->setUserIndex2(static_cast<int>(c->ObjectGeneration()));
}

// Offset of the collider's centre from its node, without rotation. The scale keeps its sign here,
// unlike in the shape sizes: centre (1, 0, 0) at scale -2 on x lands at (-2, 0, 0).
static btTransform CenterOffset(const Collider& c) {
    Vec3 center = c.Shape().center * c.node()->LossyScale();
    return btTransform(btQuaternion::getIdentity(), ToBt(center));
}

void PhysicsWorldImpl::BuildStatic(Collider* c) {
    ColliderState& s = *c->State();
    BuildShape(c);
    s.local = CenterOffset(*c);
    s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // A trigger still takes part in overlap tests but pushes nothing.
    if (c->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // No body pointer and index 0 set this object apart from a body's trigger, which carries its
    // body and kBodyTrigger.
    o.setUserPointer(nullptr);
    o.setUserIndex(0);
    o.setFriction(kFriction);
    o.setWorldTransform(NodePose(*c->node()) * s.local);
    // Static objects sleep, so that sleeping bodies resting on them are not tested every step.
    o.setActivationState(ISLAND_SLEEPING);
    uint32_t group = 1u << s.layer;
    dynamics.addCollisionObject(&o, static_cast<int>(group), static_cast<int>(MaskOf(group)));
    // A trigger cannot hold a body up, so it has no say in the lowest static height.
    if (!c->IsTrigger()) NoteStatic(o);
}

// Reads the box at the object's current pose, so the world transform must be set before the call.
void PhysicsWorldImpl::NoteStatic(const btCollisionObject& o) {
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    // Never raised when a static leaves: a body resting that low is not lost.
    lowestStatic = std::min(lowestStatic, lo.y());
}

// Rebuilds shapes, mass properties, flags and triggers together, because each depends on the ones
// before. The body leaves the world first and returns only when its shape, mass and collision
// filter agree.
void PhysicsWorldImpl::RebuildBody(Rigidbody* body) {
    BodyState& s = *body->State();
    s.rebuild = false;
    Node* node = body->node();
    // While the node is unchanged, the simulated pose is the one to keep. Bullet stores the pose
    // of the centre of mass, so the old offset is undone here, before s.com is recomputed below.
    btTransform pose =
        s.inWorld && !node->HasChanged() ? s.rb->getWorldTransform() * s.com.inverse() : NodePose(*node);
    RemoveBodyFromWorld(body);
    btRigidBody& rb = *s.rb;
    // The body must let go of its old shape before the compound and the collider shapes are
    // replaced.
    rb.setCollisionShape(&emptyShape);
    s.compound.reset();

    // Shapes and their poses in the body node's frame.
    btTransform nodeInv = NodePose(*node).inverse();
    std::vector<Collider*>& solids = solidScratch;
    solids.clear();
    for (Collider* c : s.colliders) {
        ColliderState& cs = *c->State();
        BuildShape(c);
        cs.layer = c->node()->Layer();
        // Pose of the shape relative to the body's node: into the world through the collider's
        // node, then back through the inverse.
        cs.local = nodeInv * NodePose(*c->node()) * CenterOffset(*c);
        if (!c->IsTrigger()) solids.push_back(c);
    }

    // Centre of mass and inertia, per unit mass, with the mass spread by volume.
    Vec3 scale = node->LossyScale();
    bool automatic = body->automaticCenterOfMass_;
    if (solids.empty()) {
        s.com = btTransform::getIdentity();
        if (!automatic) s.com.setOrigin(ToBt(body->centerOfMass_ * scale));
        s.inertiaPerMass = btVector3(0.1f, 0.1f, 0.1f);
    } else if (solids.size() == 1 && automatic) {
        // With one solid, the body frame is the collider's own frame. Its inertia is already
        // diagonal there, and its shape needs no compound around it.
        ColliderState& cs = *solids[0]->State();
        s.com = cs.local;
        cs.shape->calculateLocalInertia(1.0f, s.inertiaPerMass);
    } else {
        float total = 0;
        for (Collider* c : solids) total += c->State()->volume;
        // Guards the divisions by the total volume below.
        total = std::max(total, 1e-9f);
        btVector3 center(0, 0, 0);
        // Average of the origins weighted by volume: volumes 3 and 1 at x = 0 and x = 4 put the
        // centre at x = 1.
        for (Collider* c : solids) center += c->State()->local.getOrigin() * (c->State()->volume / total);
        if (!automatic) center = ToBt(body->centerOfMass_ * scale);
        btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (Collider* c : solids) {
            ColliderState& cs = *c->State();
            float m = cs.volume / total;
            btVector3 diag;
            cs.shape->calculateLocalInertia(m, diag);
            btMatrix3x3 r = cs.local.getBasis();
            // Turns the diagonal inertia from the collider's axes into the body node's axes (R D
            // R^T), so that the tensors can be added.
            btMatrix3x3 local = r.scaled(diag) * r.transpose();
            btVector3 d = cs.local.getOrigin() - center;
            // Parallel axis theorem: moves the inertia from the collider's origin to the common
            // centre. For d = (0, 2, 0) and m = 0.25 it adds 1 to the x and z diagonal entries and
            // nothing to y.
            btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                              d.dot(d) - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                              d.dot(d) - d.z() * d.z());
            for (int i = 0; i < 3; ++i) tensor[i] += local[i] + shift[i] * m;
        }
        btMatrix3x3 principal;
        // Bullet stores only a diagonal inertia, so the body frame is rotated onto the principal
        // axes and the off-diagonal terms vanish.
        tensor.diagonalize(principal, 1e-6f, 32);
        s.com = btTransform(principal, center);
        s.inertiaPerMass = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
    }

    // A zero vector means no tensor was set. A given one is divided by the mass because
    // setMassProps below gets the value multiplied by it again: tensor 6 at mass 2 is kept as 3.
    if (body->inertiaTensor_ != Vec3(0.0f)) s.inertiaPerMass = ToBt(body->inertiaTensor_ / body->mass_);
    s.comInverse = s.com.inverse();

    // The Bullet shape.
    if (solids.size() == 1 && automatic) {
        rb.setCollisionShape(solids[0]->State()->shape.get());
    } else if (!solids.empty()) {
        // Only compounds of more than four children get a bounding volume tree.
        s.compound = std::make_unique<btCompoundShape>(solids.size() > 4, static_cast<int>(solids.size()));
        // Children are placed relative to the centre of mass, which is the origin of a Bullet
        // body.
        btTransform comInv = s.com.inverse();
        for (Collider* c : solids)
            s.compound->addChildShape(comInv * c->State()->local, c->State()->shape.get());
        rb.setCollisionShape(s.compound.get());
    }

    // Mass 0 makes Bullet flag the body static; a kinematic body must not be.
    bool kinematic = body->KinematicInBullet();
    if (kinematic)
        rb.setMassProps(0, btVector3(0, 0, 0));
    else
        rb.setMassProps(body->mass_, s.inertiaPerMass * body->mass_);
    // Must follow setMassProps, which sets the static flag itself when the mass is 0.
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (solids.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);
    rb.setCenterOfMassTransform(pose * s.com);
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    rb.setFriction(kFriction);
    rb.setDamping(0, 0);
    // Needs the new inertiaPerMass, so it cannot run before the mass properties are known.
    ApplySleepThreshold(*body);
    body->SetConstraints(body->constraints_);
    body->SetCollisionDetectionMode(body->collisionDetectionMode_);
    if (kinematic) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        // A kinematic body is never put to sleep.
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0);
    }
    uint32_t group = SolidGroup(s);
    dynamics.addRigidBody(&rb, static_cast<int>(group), static_cast<int>(MaskOf(group)));
    s.inWorld = true;
    statesStale = true;

    // Triggers of a body are objects of their own that follow it.
    s.hasTriggers = false;
    for (Collider* c : s.colliders) {
        if (!c->IsTrigger()) continue;
        s.hasTriggers = true;
        ColliderState& cs = *c->State();
        cs.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *cs.object;
        o.setCollisionShape(cs.shape.get());
        o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o.setUserPointer(body);
        o.setUserIndex(kBodyTrigger);
        o.forceActivationState(DISABLE_DEACTIVATION);
        // Uses the node pose without s.com, because cs.local is relative to the node.
        o.setWorldTransform(pose * cs.local);
        uint32_t g = 1u << cs.layer;
        dynamics.addCollisionObject(&o, static_cast<int>(g), static_cast<int>(MaskOf(g)));
    }
    // A joint's own body is the one on its node: no component search per joint.
    for (Joint* j : joints)
        if (j->node() == node || j->ConnectedBody() == body) {
            // Bullet expresses joint frames relative to the centre of mass, which may just have
            // moved.
            j->State()->dirty = true;
            jointsDirty = true;
        }
}

void PhysicsWorldImpl::ApplySleepThreshold(Rigidbody& body) {
    BodyState& s = *body.State();
    // The threshold is kinetic energy per unit mass, E = v^2 / 2 + w.(I/m)w / 2: Bullet's speed
    // limits are the speeds that alone carry that energy.
    const float energy = 2.0f * body.sleepThreshold_;
    // The mean of the three axes stands for the whole tensor; the floor prevents a division by
    // zero.
    const float inertia =
        std::max(1e-6f, (s.inertiaPerMass.x() + s.inertiaPerMass.y() + s.inertiaPerMass.z()) / 3);
    // A threshold of 0.005 gives energy 0.01 and a linear limit of 0.1; with a mean inertia of 0.4
    // the angular limit is about 0.158.
    s.rb->setSleepingThresholds(std::sqrt(energy), std::sqrt(energy / inertia));
}
