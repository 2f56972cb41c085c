#pragma once
// Small helpers of single levels: a partner who fights once the loved one dies, a cat that goes
// limp when caught, a scale pop, and two switches for editor-only props.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_options.h"

class Animator;
class Collider;
class Enemy;
class ParticleSystem;
class Rigidbody;

class PartnerDieFight : public Component {
public:
    void Awake() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<Enemy> partner;
    Ref<ParticleSystem> loveParticle;

private:
    Ref<Animator> animator_;
    Ref<Enemy> enemy_;
};

class KutaCat : public Component {
public:
    void Start() override;
    /// Ragdoll on, animation off.
    void GrabCat();

private:
    Ref<Animator> animator_;
    std::vector<Ref<Rigidbody>> bodies_;
    std::vector<Ref<Collider>> colliders_;
};

class ScaleAnimation : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& v) override;

    float targetScale = 1;
    float animationDuration = 0;
    Ease animationEase = Ease::Unset;
    bool isLoop = false;
    LoopType loopType = LoopType::Restart;
};

/// Shows its node only when `set`.
class HydeEditor : public Component {
public:
    void Awake() override;
    void Fields(FieldVisitor& v) override;

    bool set = false;
};

/// Hides the renderer of its node.
class HydeRender : public Component {
public:
    void Awake() override;
};
