// Tweens of rigid bodies, kept apart so only this file needs the physics module.
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_slot.h"

namespace {
// One bit per axis; kXYZ is the three combined.
constexpr uint8_t kX = 1, kY = 2, kZ = 4, kXYZ = 7;

/// A new tween driving `body` through its Move calls, or an empty handle (logged) without one.
Tween BodyTween(Rigidbody* body, TweenKind kind, float duration, const char* what) {
    if (!body) {
        Log::Error("Tween.{}: no rigid body to move", what);
        return Tween();
    }
    // The manager comes from the body's own world, so the null check has to precede this.
    TweenManager& manager = body->world().System<TweenManager>();
    uint32_t index = manager.Create(kind);
    TweenSlot& s = manager.At(index);
    // The body is the target: the record dies silently with it, before these raw captures are used.
    s.target.Reset(body);
    s.hasTarget = true;
    // A negative duration becomes 0.
    s.duration = std::max(0.0f, duration);
    // Positions travel as Vec4 with a zero fourth component, which the setter drops. Both the
    // position and the rotation accessors are installed whatever the kind, so one helper serves
    // vector, rotation and path tweens.
    s.get = [body] { return Vec4(body->Position(), 0.0f); };
    s.set = [body](Vec4 v) { body->MovePosition(Vec3(v)); };
    s.getRotation = [body] { return body->Rotation(); };
    s.setRotation = [body](Quat q) { body->MoveRotation(q); };
    return Tween(&manager, index);
}

Tween BodyMove(Rigidbody* body, Vec3 to, uint8_t mask, float duration, const char* what) {
    Tween t = BodyTween(body, TweenKind::Vector, duration, what);
    // A null body gives an inactive handle without a slot to fill; it is returned as it is.
    if (t.IsActive()) {
        TweenSlot& s = SlotOf(t);
        s.end = Vec4(to, 0.0f);
        // MoveX and its siblings pass 0 for the other axes, and the mask marks those zeros as not
        // being targets: MoveX to 5 stores end (5, 0, 0) with mask 1.
        s.axisMask = mask;
    }
    return t;
}
}  // namespace

Tween Tween::Move(Rigidbody* b, Vec3 to, float d) {
    return BodyMove(b, to, kXYZ, d, "Move");
}
Tween Tween::MoveX(Rigidbody* b, float to, float d) {
    return BodyMove(b, Vec3(to, 0, 0), kX, d, "MoveX");
}
Tween Tween::MoveY(Rigidbody* b, float to, float d) {
    return BodyMove(b, Vec3(0, to, 0), kY, d, "MoveY");
}
Tween Tween::MoveZ(Rigidbody* b, float to, float d) {
    return BodyMove(b, Vec3(0, 0, to), kZ, d, "MoveZ");
}

Tween Tween::Rotate(Rigidbody* b, Vec3 angles, float d, RotateMode mode) {
    Tween t = BodyTween(b, TweenKind::Rotation, d, "Rotate");
    if (t.IsActive()) {
        TweenSlot& s = SlotOf(t);
        // Marks the target as angles held in `end`; RotateQuaternion leaves this flag alone and
        // fills endRotation instead.
        s.eulerRotation = true;
        s.rotateMode = mode;
        s.end = Vec4(angles, 0.0f);
    }
    return t;
}

Tween Tween::RotateQuaternion(Rigidbody* b, Quat to, float d) {
    Tween t = BodyTween(b, TweenKind::Rotation, d, "RotateQuaternion");
    if (t.IsActive()) SlotOf(t).endRotation = to;
    return t;
}

Tween Tween::Path(Rigidbody* b, std::span<const Vec3> points, float d, const PathOptions& options) {
    Tween t = BodyTween(b, TweenKind::Path, d, "Path");
    if (t.IsActive()) {
        TweenSlot& s = SlotOf(t);
        // The span only views the caller's memory, so the points are copied into the slot to
        // outlast this call.
        s.pathPoints.assign(points.begin(), points.end());
        s.pathOptions = options;
    }
    return t;
}
