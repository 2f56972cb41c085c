#pragma once
// Sits on a virtual camera and narrows its lens so that its target keeps about `width` units
// across the view, never below `minFOV` nor above `maxFOV` degrees (equal limits pin the lens).
// The camera brain hands the lens to the main camera.
#include "engine/core/component.h"
#include "engine/core/node.h"

class VirtualCamera;

class FollowZoom final : public Component {
public:
    void Fields(FieldVisitor& v) override;

    /// This frame's vertical field of view for `camera`; run by the virtual camera after its pose.
    float UpdateLens(const VirtualCamera& camera, float deltaSeconds);

    /// Null: the virtual camera's lookAt, else its follow.
    Ref<Node> target;
    /// Units of the target's surroundings kept across the view.
    float width = 2;
    /// Seconds in which the lens closes about two thirds of the gap to its goal (0: at once).
    float damping = 1;
    float minFOV = 3;
    float maxFOV = 60;

private:
    float fov_ = 0;
};
