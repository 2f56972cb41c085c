#pragma once
// The outward shove of a blast: an impulse of `force` away from `centre`, none at the centre.
#include "engine/math/math.h"
#include "engine/physics/rigidbody.h"

inline void PushAwayFromBlast(Rigidbody& body, Vec3 centre, float force) {
    const Vec3 towardsCentre = Math::Normalized(centre - body.Position());
    body.AddForce(towardsCentre * -force, ForceMode::Impulse);
}
