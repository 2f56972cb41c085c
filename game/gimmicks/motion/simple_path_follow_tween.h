#pragma once
// A TweenBase that walks its node along the active children of a path node. Its finished flag is
// never cleared, so a second run counts as finished at once.
#include <vector>

#include "engine/core/object.h"
#include "game/gimmicks/motion/tween_base.h"

class Enemy;

class SimplePathFollowTween : public TweenBase {
public:
    void Awake() override;
    void StartTween() override;
    /// Not supported: logs an error and does nothing.
    void ReverseTween() override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> pathParent;
    PathType _pathType = PathType::Linear;
    bool isSetLookAt = true;
    /// Fraction of the path to look ahead by.
    float lookAtForwardTime = 0.01f;
    /// The node's local axis that points along the path.
    Vec3 lookAtTargetAxis{0, 0, 1};
    Ref<Enemy> _enemy;
    /// World positions of the path, read on creation.
    std::vector<Vec3> _pathes;
};
