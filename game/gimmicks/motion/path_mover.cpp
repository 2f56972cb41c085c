/*
 * Awake reads the paths from the marker parents and parks the targets, hidden, at the first point
 * of the first path. Start then schedules one departure per target, and Depart hands out the paths
 * in turn.
 */
#include "game/gimmicks/motion/path_mover.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/tween/tween.h"
#include "game/gimmicks/motion/path_points.h"
#include "game/gimmicks/motion/tween_setters.h"

void PathPoints::Fields(FieldVisitor& v) {
    v("points", points);
}

void PathMover::Awake() {
    // The paths are rebuilt from the parents, so loaded ones are dropped. Empty parents are
    // skipped, which can shift the indices against pathParents.
    pathes.clear();
    for (const Ref<Node>& parent : pathParents)
        if (parent) pathes.push_back({ActiveDescendantPositions(*parent)});
    for (const Ref<PathFollowTween>& target : targets) {
        if (!target) continue;
        if (!pathes.empty() && !pathes.front().points.empty())
            target->node()->SetPosition(pathes.front().points.front());
        target->node()->SetActive(false);
    }
}

void PathMover::Start() {
    // Depart takes a modulo by the number of paths, so none may be scheduled without one.
    if (pathes.empty()) {
        Log::Warning("PathMover on " + node()->Name() + " has no paths");
        return;
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        Ref<PathFollowTween> target = targets[i];
        // With a delay of 2 the targets leave at 0, 2 and 4 seconds; one destroyed before its turn
        // is skipped.
        Tween::DelayedCall(static_cast<float>(i) * delayTime, [this, target] {
            if (target) Depart(*target);
        }).SetTarget(this);
    }
}

void PathMover::Depart(PathFollowTween& target) {
    // The index is also a loaded field and may not fit the paths found, so a bad value falls back
    // to the first path.
    if (pathIndex < 0 || pathIndex >= static_cast<int32_t>(pathes.size())) pathIndex = 0;
    target.node()->SetActive(true);
    target.pathes = pathes[static_cast<size_t>(pathIndex)].points;
    target.moveSpeed = moveDuration;
    target.SetTween();
    // With two paths, successive targets take 0, 1, 0, 1.
    pathIndex = (pathIndex + 1) % static_cast<int32_t>(pathes.size());
}

void PathMover::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("pathParents", pathParents);
    v("targets", targets);
    v("delayTime", delayTime);
    v("moveDuration", moveDuration);
    v("pathes", pathes);
    v("delayAmount", delayAmount);
    v("pathIndex", pathIndex);
}
