#pragma once
// A camera pose that the main camera's CameraBrain follows while this is the enabled virtual camera
// of highest priority. The pose is this node's: it follows `follow` (plus `followOffset`, in world
// axes) and turns to `lookAt` when they are set, otherwise the node is placed by hand or by tweens.
// Disabling the virtual camera hands the main camera back to whoever moves it directly.
#include "engine/core/component.h"
#include "engine/core/node.h"

class VirtualCamera final : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Moves this node to this frame's pose (run by the camera rig after LateUpdate).
    void UpdatePose(float deltaSeconds);
    /// Order in which this camera last became enabled (ties of priority go to the latest).
    uint64_t ActivationSerial() const { return activationSerial_; }

    int priority = 10;
    Ref<Node> follow;
    Ref<Node> lookAt;
    Vec3 followOffset{0.0f};
    /// Seconds in which the position closes about two thirds of the gap to its target (0: at once).
    float damping = 0.0f;
    /// Vertical field of view handed to the main camera, in degrees (0: the camera keeps its own).
    /// A FollowZoom sets it every frame.
    float fieldOfView = 0.0f;

private:
    uint64_t activationSerial_ = 0;
};
