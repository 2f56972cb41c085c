#pragma once
// Small switches that level authors wire to scene events: gravity on, a node on, constraints off,
// an event on an exact kill count, and a push button.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_event.h"
#include "engine/math/math.h"

class Enemy;
class Rigidbody;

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
