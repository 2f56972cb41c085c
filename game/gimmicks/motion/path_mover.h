#pragma once
// Sends its targets one after another, `delayTime` apart, round closed paths taken in turn from
// its path parents.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

class PathFollowTween;

/// One path: the world positions of a path parent's active descendants.
struct PathPoints {
    std::vector<Vec3> points;
    void Fields(FieldVisitor& v);
};

class PathMover : public Component {
public:
    void Awake() override;
    void Start() override;
    void Fields(FieldVisitor& v) override;

    std::vector<Ref<Node>> pathParents;
    std::vector<Ref<PathFollowTween>> targets;
    float delayTime = 1;
    /// Seconds of one lap.
    float moveDuration = 5;
    std::vector<PathPoints> pathes;
    float delayAmount = 0;
    int32_t pathIndex = 0;

private:
    void Depart(PathFollowTween& target);
};
