#pragma once
// How far apart two convex Bullet objects are at least, cheaply enough to run before the
// narrowphase. Included only by the physics module's own sources.
#include <btBulletDynamicsCommon.h>

/// A lower bound of the distance between the surfaces of `a` and `b` (margins included), from boxes
/// that hold each shape; negative when the boxes overlap. Only for the pairs whose closest points
/// Bullet searches iteratively: a box or hull against a box (not box-box), capsule or hull.
/// Returns false for any other pair.
bool SeparationLowerBound(const btCollisionObject& a, const btCollisionObject& b, btScalar& bound);
