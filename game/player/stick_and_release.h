#pragma once
// A body that sticks (by a joint) to whatever it hits until released; after a release it does not
// stick again for `invisibleTime` seconds.
#include "engine/core/component.h"
#include "engine/core/object.h"

class Rigidbody;
struct Collision;

class StickAndRelease : public Component {
public:
    /// Joints `rigidbodyToStick` to the collision's body (the world for a static one), unless it is
    /// already stuck or a release was too recent.
    void StickTo(const Collision& collision);
    /// Drops the joint; no sticking for `invisibleTime` seconds.
    void Release();

    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<Rigidbody> rigidbodyToStick;
    /// Seconds.
    float invisibleTime = 0.1f;
    float invisibleTimeLeft = 0;
};
