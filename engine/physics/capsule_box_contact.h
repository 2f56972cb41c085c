#pragma once
// The closest points of a capsule and a box in closed form, where Bullet would search for them
// step by step. Included only by the physics module's own sources.
#include <btBulletDynamicsCommon.h>

struct CapsuleBoxContact {
    btScalar distance;  ///< between the surfaces, margins included; negative when they overlap
    btVector3 normal;   ///< unit, from the box towards the capsule
    btVector3 onBox;    ///< closest point on the box's rounded surface
    btVector3 onCapsule;
};

/// False when the capsule's segment reaches into the box's core (the box shrunk by its margin):
/// how deep they overlap is then for Bullet's penetration solver to find.
bool ClosestCapsuleBox(const btCapsuleShape& capsule, const btTransform& capsulePose, const btBoxShape& box,
                       const btTransform& boxPose, CapsuleBoxContact& contact);
