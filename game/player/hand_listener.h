#pragma once
// Plays animations of level objects when the hand's launch starts, reaches its end or completes,
// each after its own delay.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class Animator;
class Hand;
class Level;

class HandListener : public Component {
public:
    enum class State : int32_t { StartPunch = 0, ExtendedPunch = 1, CompletePunch = 2 };

    /// One animation to play on a hand event.
    struct AnimationEvent {
        State _state = State::StartPunch;
        /// Optional: a record without it only waits.
        Ref<Animator> _target;
        std::string _stateName;
        /// Seconds of scaled time.
        float _delay = 0;

        State state() const { return _state; }
        void Fields(FieldVisitor& v);
    };

    void Start() override;
    /// Binds to the level's hand once the level has created it.
    void LateUpdate() override;

    void OnStartPunch() { ProcessAnimationEvent(State::StartPunch); }
    void OnExtendedPunch() { ProcessAnimationEvent(State::ExtendedPunch); }
    void OnCompletePunch() { ProcessAnimationEvent(State::CompletePunch); }
    /// Starts one routine per record of `state`, in list order.
    void ProcessAnimationEvent(State state);

    void Fields(FieldVisitor& v) override;

    std::vector<AnimationEvent> _animationEvents;
    Ref<Level> _level;
    Ref<Hand> _hand;

private:
    Routine CoPlay(Ref<Animator> target, std::string stateName, float delay);
};

template <>
struct EnumNames<HandListener::State> {
    static constexpr std::array names{"StartPunch", "ExtendedPunch", "CompletePunch"};
};
