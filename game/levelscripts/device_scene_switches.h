#pragma once
// Small switches that level authors wire to scene events: gravity on, a node on, constraints off,
// an event on an exact kill count, and a push button.
#include <cstdint>
#include <vector>

#include <string>
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/scene_event.h"
#include "engine/core/template.h"
#include "engine/math/math.h"
#include "engine/render/material.h"

class Animator;
class AudioSource;
class Enemy;
class Material;
class Rigidbody;
class Template;

class GravityEnableEvent : public Component {
public:
    void SetGravityEnable();
    void Fields(FieldVisitor& v) override;

    Ref<Rigidbody> rigidbody;
};

class SetActiveEvent : public Component {
public:
    void ActiveEvent();
    void Fields(FieldVisitor& v) override;

    Ref<Node> target;
};

/// Fires once when exactly `eventKillCount` of its enemies are dead; a frame that overshoots the
/// count never fires.
class KillCountEvent : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& v) override;

    std::vector<Ref<Enemy>> enemies;
    int32_t eventKillCount = 1;
    SceneEvent onKillEvent;

private:
    bool fired_ = false;
};

class ConstraintsUnlocker : public Component {
public:
    void UnlockConstraints();
};

/// A button top that dips to this node and springs back; every press raises `onPushed`, even one
/// that comes while the previous dip is still playing.
class GimiicButton : public Component {
public:
    void Awake() override;
    void OnPushed();
    void Fields(FieldVisitor& v) override;

    Ref<Node> buttonTop;
    SceneEvent onPushed;

private:
    Vec3 startPosition_{0.0f};
};

class Buzzer : public Component {
public:
    void OnBuzzer();
    void Fields(FieldVisitor& v) override;

    AssetRef<Material> buzzerOn;
    Ref<AudioSource> buzzerSound;
    float volume = 1;
};

/// Pitches a ball from `releasePoint` (local to this node) at a random speed per axis.
class Pitcher : public Component {
public:
    void OnAction();
    void Fields(FieldVisitor& v) override;

    AssetRef<Template> ball;
    Vec3 releasePoint{0.0f};
    Vec3 minPower{-1, 1, -50};
    Vec3 maxPower{1, 3, -40};
};

class PlayAnimatorState : public Component {
public:
    void Play();
    void Fields(FieldVisitor& v) override;

    Ref<Animator> animator;
    std::string stateName;
    float delay = 0;
};

/// Switches the "Mode" of its animator (its own, else the first one below it).
class DemoAnimationSelector : public Component {
public:
    void SwitchAnimation(int index);
};
