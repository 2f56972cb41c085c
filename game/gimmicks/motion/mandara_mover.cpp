/*
 * Start moves each body out along its own up direction to form the ring, and FixedUpdate stays
 * idle until the first of those moves completes. After that it turns the ring at every step and
 * counts time towards the next collapse, which runs as one CoCollapse routine per body. The body
 * list, the tweens and the finished flags share one index, so they must keep the same length.
 */
#include "game/gimmicks/motion/mandara_mover.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"

void MandaraMover::Awake() {
    if (centerTransform) defaultCenterPosition = centerTransform->Position();
}

Vec3 MandaraMover::Centre() const {
    // If the centre node is gone, the position noted in Awake takes its place.
    return centerTransform ? centerTransform->Position() : defaultCenterPosition;
}

void MandaraMover::Start() {
    bodyTweens_.resize(_targetRigidbodies.size());
    isMoveToCenterFinishedbools.assign(_targetRigidbodies.size(), false);
    for (size_t i = 0; i < _targetRigidbodies.size(); ++i) {
        Rigidbody* body = _targetRigidbodies[i].Get();
        if (!body) continue;
        Node* n = body->node();
        // The rotation has to be set before Up() is read below, since it decides where on the ring
        // the body goes.
        n->SetLocalEulerAngles(Vec3(0, 180, angleZ));
        bodyTweens_[i] = Tween::Move(body, n->Position() + n->Up() * radius, 1)
                             .SetUpdate(UpdateType::Fixed)
                             .OnComplete([this] { isFirstMoving = false; });
        // Empty slots take no angle, so the bodies that exist stay evenly spaced: at 45 degrees
        // they get 0, 45, 90 and so on.
        angleZ += addAngleAmount;
    }
}

void MandaraMover::FixedUpdate() {
    if (isFirstMoving) return;
    if (isMoving) {
        for (size_t i = 0; i < _targetRigidbodies.size(); ++i) StartRoutine(CoCollapse(i));
        isMoving = false;
    } else {
        judgeMoveCounter += Time::DeltaTime();
        if (judgeMoveCounter > moveCenterInterval) {
            judgeMoveCounter = 0;
            // The collapse itself starts in the next physics step, through the branch above.
            isMoving = true;
        }
    }
    const Vec3 centre = Centre();
    // At 30 degrees per second and a step of 0.02 s this is a turn of 0.6 degrees.
    const Quat turn = Math::AngleAxis(rotationSpeed * Time::FixedDeltaTime(), Vec3(0, 0, 1));
    for (const Ref<Rigidbody>& ref : _targetRigidbodies) {
        Rigidbody* body = ref.Get();
        if (!body) continue;
        const Vec3 p = body->Position();
        Vec3 offset = p - centre;
        offset.z = 0;
        Vec3 turned = centre + turn * offset;
        // Each body keeps its own depth, whatever the Z of the centre.
        turned.z = p.z;
        body->MovePosition(turned);
    }
}

Routine MandaraMover::CoCollapse(size_t index) {
    Ref<Rigidbody> body = _targetRigidbodies[index];
    if (!body) co_return;
    Node* n = body->node();
    const Vec3 centre = Centre();
    // A body tween, so its move wins over the ring's turn issued earlier in the same step.
    bodyTweens_[index] =
        Tween::Move(body.Get(), Vec3(centre.x, centre.y, n->Position().z), moveToCenterDuration)
            .SetUpdate(UpdateType::Fixed)
            .OnComplete([this, index] { isMoveToCenterFinishedbools[index] = true; });
    // The flag stays true from the arrival at the centre until the way out completes, whose
    // callback clears it for the next collapse.
    co_yield WaitUntil{[this, index] { return isMoveToCenterFinishedbools[index]; }};
    Log::Info("moved");
    co_yield WaitSeconds{delayDuration};
    // The body may have been destroyed during the waits, and its node n must not be used after
    // that.
    if (!body) co_return;
    // The ring's turn moves bodies without rotating them, so the way out follows the body's own up
    // direction and not the angle at which it came in.
    bodyTweens_[index] = Tween::Move(body.Get(), n->Position() + n->Up() * radius, moveToCenterDuration)
                             .SetUpdate(UpdateType::Fixed)
                             .OnComplete([this, index] { isMoveToCenterFinishedbools[index] = false; });
}

void MandaraMover::OnDestroy() {
    for (Tween& tween : bodyTweens_) tween.Kill();
}

void MandaraMover::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("_targetRigidbodies", _targetRigidbodies);
    v("centerTransform", centerTransform);
    v("rotationSpeed", rotationSpeed);
    v("radius", radius);
    v("moveCenterInterval", moveCenterInterval);
    v("addAngleAmount", addAngleAmount);
    v("moveToCenterDuration", moveToCenterDuration);
    v("delayDuration", delayDuration);
    v("isFirstMoving", isFirstMoving);
    v("isMoving", isMoving);
    v("judgeMoveCounter", judgeMoveCounter);
    v("angleZ", angleZ);
    v("isMoveToCenterFinishedbools", isMoveToCenterFinishedbools);
    v("defaultCenterPosition", defaultCenterPosition);
}
