/*
 * Start finds the enclosing level, and LateUpdate then polls until that level's player has a hand
 * and subscribes to three of its signals. Each signal leads to ProcessAnimationEvent, which starts
 * a separate CoPlay for every record of that state.
 */
#include "game/player/hand_listener.h"

#include "engine/anim/animator.h"
#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "game/flow/level.h"
#include "game/player/hand.h"
#include "game/player/player.h"

void HandListener::AnimationEvent::Fields(FieldVisitor& v) {
    v("_state", _state);
    v("_target", _target);
    v("_stateName", _stateName);
    v("_delay", _delay);
}

void HandListener::Start() {
    _level = node()->GetComponentInParent<Level>();
}

void HandListener::LateUpdate() {
    // A set _hand also marks the binding as done; without that test every frame would add three
    // more handlers.
    if (_hand || !_level || !_level->player || !_level->player->hand) return;
    _hand = _level->player->hand;
    // Never removed: the hand lives no longer than the level, and this listener is part of it.
    Ref<HandListener> self = this;
    _hand->onStartPunch.Add([self] {
        if (self) self->OnStartPunch();
    });
    _hand->onExtendedPunch.Add([self] {
        if (self) self->OnExtendedPunch();
    });
    _hand->onCompletePunch.Add([self] {
        if (self) self->OnCompletePunch();
    });
}

void HandListener::ProcessAnimationEvent(State state) {
    for (const AnimationEvent& e : _animationEvents)
        if (e._state == state) StartRoutine(CoPlay(e._target, e._stateName, e._delay));
}

// Taken by value, as the routine outlives the call that started it. Delays of 0.2 and 0.5 both
// count from the event, so the second plays 0.3 s after the first.
Routine HandListener::CoPlay(Ref<Animator> target, std::string stateName, float delay) {
    co_yield WaitSeconds{delay};
    if (target) target->Play(stateName, -1, 0.0f);
}

void HandListener::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("_animationEvents", _animationEvents);
}
