/*
 * Reads the path once on creation; each start then puts the node on the first point and hands a
 * path tween to TweenBase::Play, which adds the shared settings and the finish callback.
 */
#include "game/gimmicks/motion/simple_path_follow_tween.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "game/enemies/enemy.h"
#include "game/gimmicks/motion/path_points.h"

void SimplePathFollowTween::Awake() {
    // With a parent set, its markers replace points loaded through the fields; without one those
    // points stay.
    if (pathParent) _pathes = ActiveDescendantPositions(*pathParent);
}

void SimplePathFollowTween::StartTween() {
    if (_pathes.empty()) {
        Log::Warning("SimplePathFollowTween on " + node()->Name() + " has no path points");
        // Counts as finished, so a chain waiting on this flag moves on instead of waiting for a
        // tween that was never made.
        _isBehaviorFinished = true;
        return;
    }
    // Happens at once: with a delayDuration the node waits on the first point, not where it stood.
    node()->SetPosition(_pathes.front());
    PathOptions options{.type = _pathType,
                        .resolution = 10,
                        .lookAhead = isSetLookAt ? lookAtForwardTime : 0.0f,
                        .forwardAxis = lookAtTargetAxis};
    // The finished flag is left as it is: a second run counts as finished at once.
    Play(Tween::Path(node(), _pathes, behaveDuration, options), true);
}

void SimplePathFollowTween::ReverseTween() {
    // The flag is left alone, so a chain that turns back passes this entry because the forward run
    // has already set it.
    Log::Error("SimplePathFollowTween.ReverseTween is not supported (on " + node()->Name() + ")");
}

void SimplePathFollowTween::Fields(FieldVisitor& v) {
    TweenBase::Fields(v);
    v("pathParent", pathParent);
    v("_pathType", _pathType);
    v("isSetLookAt", isSetLookAt);
    v("lookAtForwardTime", lookAtForwardTime);
    v("lookAtTargetAxis", lookAtTargetAxis);
    v("_enemy", _enemy);
    v("_pathes", _pathes);
}
