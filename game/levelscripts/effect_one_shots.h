#pragma once
// Effects a level sets off: confetti for a ball in the goal, a node shown by a trigger, effects
// spawned on a caught enemy or at a door, a camera that shakes with every step, a bell.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/template.h"

class AudioSource;
class ImpulseSource;
class ParticleSystem;

/// Plays `confetti` when a collider whose node has a sphere collider enters this trigger.
class GoalDetector : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void Fields(FieldVisitor& v) override;

    Ref<ParticleSystem> confetti;
};

/// Shows `effect` when anything enters this trigger.
class EffectTrigger : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> effect;
};

class BearEffect : public Component {
public:
    void Fields(FieldVisitor& v) override;

    /// Spawns `effectItem` on `enemy`, as its child, at its pose.
    void CatchBear();

    AssetRef<Template> effectItem;
    Ref<Node> enemy;
};

class HevensDoor : public Component {
public:
    void Fields(FieldVisitor& v) override;

    /// Spawns `effect` on `FX_POS`, as its child, at its pose.
    void ToHeven();

    AssetRef<Template> effect;
    Ref<Node> FX_POS;
};

/// Fires the camera impulse every `duration` seconds, forever: the ground shakes with each step.
class WalkWithImpluse : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& v) override;

    /// Null: the source on this node.
    Ref<ImpulseSource> impulseSource;
    float duration = 0.1f;

private:
    Routine CoWalk();
};

class RingBell : public Component {
public:
    void Fields(FieldVisitor& v) override;

    void RingingBell();

    Ref<AudioSource> SE;
};
