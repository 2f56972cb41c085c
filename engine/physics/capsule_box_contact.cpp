#include "engine/physics/capsule_box_contact.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// A segment this close to the core box counts as touching it: no direction to push along.
constexpr btScalar kCoreTouch = 1e-5f;
}  // namespace

bool ClosestCapsuleBox(const btCapsuleShape& capsule, const btTransform& capsulePose, const btBoxShape& box,
                       const btTransform& boxPose, CapsuleBoxContact& contact) {
    // The segment in the box's frame: p(t) = a + t d, t in [0, 1].
    btVector3 axis(0, 0, 0);
    axis[capsule.getUpAxis()] = capsule.getHalfHeight();
    const btTransform toBox = boxPose.inverse() * capsulePose;
    const btVector3 a = toBox * -axis;
    const btVector3 d = toBox * axis - a;
    const btVector3 h = box.getHalfExtentsWithoutMargin();

    // The squared distance to the box is convex in t and one quadratic between the t where the
    // segment crosses a face plane: minimise each piece.
    btScalar cuts[8];
    int n = 0;
    cuts[n++] = 0;
    cuts[n++] = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) continue;
        for (btScalar plane : {h[i], -h[i]})
            if (const btScalar t = (plane - a[i]) / d[i]; t > 0 && t < 1) cuts[n++] = t;
    }
    for (int i = 1; i < n; ++i)  // at most eight
        for (int j = i; j > 0 && cuts[j - 1] > cuts[j]; --j) std::swap(cuts[j - 1], cuts[j]);
    auto squaredDistance = [&](btScalar t) {
        btScalar sum = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar out = std::fabs(a[i] + t * d[i]) - h[i];
            if (out > 0) sum += out * out;
        }
        return sum;
    };
    btScalar bestT = 0, best = squaredDistance(0);
    for (int k = 0; k + 1 < n; ++k) {
        const btScalar lo = cuts[k], hi = cuts[k + 1];
        if (hi <= lo) continue;
        const btScalar mid = (lo + hi) * 0.5f;
        // On this piece each axis is outside on one side or inside throughout.
        btScalar num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar p = a[i] + mid * d[i];
            if (std::fabs(p) <= h[i]) continue;
            const btScalar s = p > 0 ? 1.0f : -1.0f;
            const btScalar alpha = s * a[i] - h[i], beta = s * d[i];
            num += alpha * beta;
            den += beta * beta;
        }
        const btScalar t = den > 0 ? std::clamp(-num / den, lo, hi) : lo;
        if (const btScalar f = squaredDistance(t); f < best) {
            best = f;
            bestT = t;
        }
    }
    const btScalar core = std::sqrt(best);
    if (core < kCoreTouch) return false;

    const btVector3 p = a + bestT * d;
    const btVector3 q(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                      std::clamp(p.z(), -h.z(), h.z()));
    const btVector3 normal = boxPose.getBasis() * ((p - q) / core);
    const btVector3 onCore = boxPose * q;
    contact.normal = normal;
    contact.onBox = onCore + normal * box.getMargin();
    contact.onCapsule = onCore + normal * (core - capsule.getRadius());
    contact.distance = core - box.getMargin() - capsule.getRadius();
    return true;
}
