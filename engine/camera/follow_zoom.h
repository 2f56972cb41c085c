#pragma once
// Narrows the lens of a virtual camera so that its target keeps about `width` units across the
// view, never below `minFOV` nor above `maxFOV` degrees (equal limits pin the lens). Runs after the
// updates; the camera brain hands the lens to the main camera while that virtual camera is live.
#include "engine/core/component.h"
#include "engine/core/node.h"

class VirtualCamera;

class FollowZoom final : public Component {
public:
    void LateUpdate() override;
    void Fields(FieldVisitor& v) override;

    /// Null: the virtual camera on this node.
    Ref<VirtualCamera> virtualCamera;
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
