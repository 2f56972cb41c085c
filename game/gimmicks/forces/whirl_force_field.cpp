/*
 * Pushes each registered body sideways around the node's Z axis with a force of the same size at
 * every distance.
 */
#include "game/gimmicks/forces/whirl_force_field.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/physics/rigidbody.h"

void WhirlForceField::Implementation() {
    const Vec3 centre = node()->Position();
    for (const Ref<Rigidbody>& ref : influencedRigidbodySet) {
        Rigidbody* body = ref.Get();
        Vec3 r = body->Position() - centre;
        r.z = 0;
        const float length = Math::Length(r);
        // An offset of (3, 4) becomes (0.6, 0.8) and is pushed along (0.8, -0.6); a body on the
        // axis gets no push.
        r = length < 1e-5f ? Vec3(0.0f) : r / length;
        // A quarter turn about Z: clockwise seen from -Z.
        body->AddForce(Vec3(r.y, -r.x, 0) * power, ForceMode::Force);
    }
}

void WhirlForceField::Fields(FieldVisitor& v) {
    ForceField::Fields(v);
    v("power", power);
}
