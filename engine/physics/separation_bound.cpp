#include "engine/physics/separation_bound.h"

#include <algorithm>
#include <cmath>

namespace {
/// A box in the world that holds a shape with its margin; a capsule is held exactly, as a segment
/// (a box flat on all but its axis) and a radius.
struct HoldingBox {
    btVector3 center;
    btMatrix3x3 axes;  // columns
    btVector3 half;
    int segmentAxis = -1;  ///< a capsule's
    btScalar radius = 0;
};

bool HoldingBoxOf(const btCollisionObject& o, HoldingBox& box) {
    const btCollisionShape* shape = o.getCollisionShape();
    const btTransform& t = o.getWorldTransform();
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            // The margin lies inside a box: its rounded surface stays within the full extents.
            box = {t.getOrigin(), t.getBasis(),
                   static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), -1, 0};
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* capsule = static_cast<const btCapsuleShape*>(shape);
            btVector3 half(0, 0, 0);
            half[capsule->getUpAxis()] = capsule->getHalfHeight();
            box = {t.getOrigin(), t.getBasis(), half, capsule->getUpAxis(), capsule->getRadius()};
            return true;
        }
        case CONVEX_HULL_SHAPE_PROXYTYPE: {
            // The cached local box already holds the margin.
            btVector3 lo, hi;
            static_cast<const btConvexHullShape*>(shape)->getNonvirtualAabb(btTransform::getIdentity(), lo,
                                                                            hi, 0);
            box = {t * ((lo + hi) * 0.5f), t.getBasis(), (hi - lo) * 0.5f, -1, 0};
            return true;
        }
        default:
            return false;
    }
}

bool Iterative(int type0, int type1) {
    auto polyhedral = [](int t) { return t == BOX_SHAPE_PROXYTYPE || t == CONVEX_HULL_SHAPE_PROXYTYPE; };
    auto supported = [&](int t) { return polyhedral(t) || t == CAPSULE_SHAPE_PROXYTYPE; };
    // Box-box, capsule-capsule and anything with a sphere have closed-form tests in Bullet.
    if (!supported(type0) || !supported(type1)) return false;
    if (type0 == BOX_SHAPE_PROXYTYPE && type1 == BOX_SHAPE_PROXYTYPE) return false;
    return polyhedral(type0) || polyhedral(type1);
}
}  // namespace

bool SeparationLowerBound(const btCollisionObject& a, const btCollisionObject& b, btScalar& bound) {
    if (!Iterative(a.getCollisionShape()->getShapeType(), b.getCollisionShape()->getShapeType()))
        return false;
    HoldingBox boxA, boxB;
    if (!HoldingBoxOf(a, boxA) || !HoldingBoxOf(b, boxB)) return false;
    // The gap along any axis bounds the distance: the faces' normals of the boxes, and against a
    // capsule the normals through its segment and the box's edges (the usual box-box test).
    const btVector3 d = boxB.center - boxA.center;
    const btScalar radii = boxA.radius + boxB.radius;
    const btMatrix3x3 absR = boxA.axes.transposeTimes(boxB.axes).absolute();  // |A_i . B_j|
    bound = -BT_LARGE_FLOAT;
    if (boxA.segmentAxis < 0) {
        const btVector3 along = d * boxA.axes;  // d . A_i
        for (int i = 0; i < 3; ++i)
            bound = std::max(bound, std::fabs(along[i]) - boxA.half[i] - absR[i].dot(boxB.half) - radii);
    }
    if (boxB.segmentAxis < 0) {
        const btVector3 along = d * boxB.axes;
        const btVector3 reachA = boxA.half * absR;
        for (int j = 0; j < 3; ++j)
            bound = std::max(bound, std::fabs(along[j]) - reachA[j] - boxB.half[j] - radii);
    }
    const HoldingBox* capsule = boxA.segmentAxis >= 0 ? &boxA : boxB.segmentAxis >= 0 ? &boxB : nullptr;
    if (capsule) {
        const HoldingBox& other = capsule == &boxA ? boxB : boxA;
        const btVector3 u = capsule->axes.getColumn(capsule->segmentAxis);
        const btVector3 c = u * other.axes;           // u . O_j
        const btVector3 e = d.cross(u) * other.axes;  // d . (u x O_j)
        for (int j = 0; j < 3; ++j) {
            const int k = (j + 1) % 3, l = (j + 2) % 3;
            const btScalar length = std::sqrt(std::max(btScalar(0), 1 - c[j] * c[j]));
            if (length < 1e-3f) continue;  // the segment runs along that edge
            const btScalar reach = other.half[k] * std::fabs(c[l]) + other.half[l] * std::fabs(c[k]);
            bound = std::max(bound, (std::fabs(e[j]) - reach) / length - radii);
        }
    }
    return true;
}
