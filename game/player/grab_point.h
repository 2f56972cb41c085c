#pragma once
// The two-body rig at which the hand holds a throwable ("Prefabs/GrabPoint"). Its top and bottom
// bodies are jointed to the throwable's body; the hand's two grabbers connect to them.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

#include <vector>

class Rigidbody;
class Joint;

class GrabPoint : public Component {
public:
    void Fields(FieldVisitor& v) override;

    Rigidbody* TopPoint() const { return topPoint.Get(); }
    Rigidbody* BottomPoint() const { return bottomPoint.Get(); }
    Rigidbody* FixerPoint() const { return fixerPoint.Get(); }
    /// World position of `topPoint`.
    Vec3 Position() const;
    /// World rotation of `topPoint`.
    Quat Rotation() const;

    /// Distance from `topPoint` to `position`.
    float CalculateDistance(Vec3 position) const;
    /// Joints both bodies to `target` and moves their centres of mass onto the target's position, so
    /// a caught object hangs from the hand like a rigid extension.
    void ConnectToTarget(Rigidbody& target);
    /// Takes the rig's bodies (and with them their joints) in or out of the simulation. Out, they
    /// cost nothing, the rig follows the throwable's node and its mass is added to the target's;
    /// in, they start with the target's velocity.
    void SetSimulated(bool simulated);
    bool Simulated() const { return simulated_; }
    /// A throwable's rigs are simulated from its catch until its body is slower than kRestSpeed
    /// after the throw.
    static void SetSimulated(const std::vector<Ref<GrabPoint>>& points, bool simulated);
    /// After a throw: the rig leaves the simulation at the first step its target is at rest. The
    /// rig watches itself, so a throwable that dies in flight still parks it.
    static void LeaveWhenAtRest(const std::vector<Ref<GrabPoint>>& points);
    static constexpr float kRestSpeed = 0.3f;

    void FixedUpdate() override;

    Ref<Rigidbody> topPoint;
    /// On `topPoint`; optional.
    Ref<Joint> topJoint;
    Ref<Rigidbody> bottomPoint;
    /// On `bottomPoint`; optional.
    Ref<Joint> bottomJoint;
    Ref<Rigidbody> fixerPoint;

private:
    bool simulated_ = true;
    /// Steps to wait before judging rest: 1 after the throw, whose impulse lands in the next step.
    int restWatch_ = -1;
};
