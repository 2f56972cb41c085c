#pragma once
// Everything the hand can catch and throw: the ragdoll enemy and the loose physics object. A
// component that implements it is found on a node with GetComponentInParent<IThrowableObject>().
#include <array>
#include <cstdint>

#include "engine/core/fields.h"
#include "engine/math/math.h"

class GrabPoint;

enum class ThrowableType : int32_t { Ragdoll = 0, Object = 1 };
enum class ThrowableState : int32_t { Idle = 0, Grabbed = 1, Thrown = 2 };

template <>
struct EnumNames<ThrowableType> {
    static constexpr std::array names{"Ragdoll", "Object"};
};
template <>
struct EnumNames<ThrowableState> {
    static constexpr std::array names{"Idle", "Grabbed", "Thrown"};
};

class IThrowableObject {
public:
    virtual ~IThrowableObject() = default;

    virtual ThrowableType Type() const = 0;
    /// Idle -> Grabbed (caught) -> Thrown (released); back to Idle only by a reset.
    virtual ThrowableState GetThrowableState() const = 0;
    /// The active grab point nearest to `hitPosition` (first in list order on ties); null when none
    /// is active.
    virtual GrabPoint* GetNearestGrabPoint(Vec3 hitPosition) = 0;
    /// Impulse `force` (N·s) along the normalised `forceDir` at the world point `hitPos`.
    virtual void Throw(Vec3 hitPos, Vec3 forceDir, float force) = 0;
    virtual void SetGrabbed() = 0;
    /// Stops every body of the throwable, grab points included.
    virtual void KillVelocity() = 0;
};
