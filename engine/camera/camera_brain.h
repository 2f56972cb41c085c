#pragma once
// Sits on the main camera's node and puts that node at the pose of the live virtual camera (the
// enabled one of highest priority, the latest enabled among equals) after LateUpdate and late
// tweens, blending over `defaultBlend` seconds when the live camera changes from one to another,
// then adds the shake of camera impulses; it also takes the live camera's lens when it has one.
// With no live virtual camera it leaves the node alone, so code may move or shake the camera
// directly. The audio listener (engine/audio) belongs on this node too: it then hears from the pose
// the brain wrote.
#include "engine/core/component.h"
#include "engine/core/node.h"

class VirtualCamera;

class CameraBrain final : public Component {
public:
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Follows the live camera; run by the camera rig once a frame.
    void ManualUpdate(float deltaSeconds);
    VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
    bool IsBlending() const { return blendElapsed_ < blendDuration_; }

    /// Seconds of an ease-in-out blend between two virtual cameras (0: cut).
    float defaultBlend = 2.0f;
    /// Blends and damping run on real time.
    bool ignoreTimeScale = false;

private:
    Ref<VirtualCamera> live_;
    Vec3 blendFromPosition{0.0f};
    Quat blendFromRotation{1, 0, 0, 0};
    float blendElapsed_ = 0;
    float blendDuration_ = 0;
};
