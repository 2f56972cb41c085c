/*
 * Starts node tweens in SetTween and stops them in UnSetTween. No handles are kept: switching off
 * kills the tweens of the node as a whole, including those that other components started on it.
 * The two lifts share LiftTween's switch-off and fields and differ only in their SetTween.
 */
#include "game/gimmicks/motion/tween_setters.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"

void PathFollowTween::Awake() {
    // Positions are copied once, after points already loaded through the fields; unset markers are
    // skipped, and moving a marker later does not change the path.
    for (const Ref<Node>& marker : _pathes)
        if (marker) pathes.push_back(marker->Position());
}

void PathFollowTween::SetTween() {
    Log::Info("SetPath");
    if (pathes.empty()) {
        Log::Warning("PathFollowTween on " + node()->Name() + " has no path points");
        return;
    }
    // A closed path ends on its first point, so the Restart loop below goes round without a jump.
    PathOptions options{.type = PathType::CatmullRom,
                        .closed = true,
                        .resolution = 10,
                        .lookAhead = 0.1f,
                        .forwardAxis = lookAtVector};
    // moveSpeed is passed as a duration, so a larger value is slower: 10 takes twice as long per
    // lap as 5.
    Tween::Path(node(), pathes, moveSpeed, options)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart)
        .SetUpdate(UpdateType::Fixed);
}

void PathFollowTween::UnSetTween() {
    Tween::KillTweensOf(node());
}

void PathFollowTween::Fields(FieldVisitor& v) {
    TweenSetter::Fields(v);
    v("_pathes", _pathes);
    v("lookAtVector", lookAtVector);
    v("pathes", pathes);
    v("moveSpeed", moveSpeed);
}

void LiftTween::UnSetTween() {
    Tween::KillTweensOf(node());
    if (feathers) feathers->Play();
}

void LiftTween::Fields(FieldVisitor& v) {
    TweenSetter::Fields(v);
    v("moveYAmount", moveYAmount);
    v("moveDuration", moveDuration);
    v("feathers", feathers);
    v("ease", ease);
}

void SlowDownTween::SetTween() {
    // Made kinematic before the tween starts, so that gravity and forces do not work against the
    // tweened height.
    if (_rigidbody) _rigidbody->SetIsKinematic(true);
    // The target height is fixed at the call: from y = 2 with moveYAmount 1 the node rises to 3,
    // and a later call adds to the height reached by then.
    Tween::MoveY(node(), node()->Position().y + moveYAmount, moveDuration)
        .SetEase(ease)
        .SetUpdate(UpdateType::Fixed);
}

void SlowDownTween::Fields(FieldVisitor& v) {
    LiftTween::Fields(v);
    v("_rigidbody", _rigidbody);
}

void WingFlyingTween::SetTween() {
    // Yoyo runs between the same two heights, say 2 to 3 and back to 2, so the hover does not
    // climb.
    Tween::MoveY(node(), node()->Position().y + moveYAmount, moveDuration)
        .SetEase(ease)
        .SetLoops(-1, LoopType::Yoyo)
        .SetUpdate(UpdateType::Fixed);
}
