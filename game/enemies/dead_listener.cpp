#include "game/enemies/dead_listener.h"

#include "engine/core/node.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "game/enemies/enemy.h"

void DeadListener::MoveSetting::Fields(FieldVisitor& v) {
    v("_position", _position);
    v("_duration", _duration);
    v("_ease", _ease);
    v("_isRelative", _isRelative);
    v("_delay", _delay);
}

void DeadListener::LateUpdate() {
    if (!_target || !_target->killed) return;
    SetEnabled(false);  // fires once
    Rigidbody* body = GetComponent<Rigidbody>();
    for (const MoveSetting& move : _moveSettings) {
        // A body is moved through physics, so that it pushes what it meets on the way.
        Tween tween = body ? Tween::Move(body, move._position, move._duration).SetUpdate(UpdateType::Fixed)
                           : Tween::Move(node(), move._position, move._duration);
        tween.SetEase(move._ease).SetDelay(move._delay).SetRelative(move._isRelative);
        if (body) {
            body->SetIsKinematic(true);
            Ref<Rigidbody> ref = body;
            // The body rests where its move ended instead of flying on with the move's speed.
            tween.OnComplete([ref] {
                if (!ref) return;
                ref->SetIsKinematic(false);
                ref->SetVelocity(Vec3(0.0f));
                ref->SetAngularVelocity(Vec3(0.0f));
            });
        }
    }
}

void DeadListener::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("_target", _target);
    v("_moveSettings", _moveSettings);
}
