#pragma once
// Levers, buttons and covers that level authors wire to the rest of a puzzle.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_event.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/tween/tween.h"

class Collider;
class Node;

class SwitchGimmick : public Component {
public:
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    void PushLever();

    Ref<Node> lever;
    Ref<Node> goal;
    /// Seconds the lever takes.
    float speed = 0.2f;
    SceneEvent unityEvent;

private:
    Tween tween_;
};

class ButtonGimmick : public Component {
public:
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    /// Once: the button sinks to its goal, turns `pushedMat` and raises `ue`.
    void PushButton();
    /// Swings both pins open.
    void OpenPin();

    Ref<Node> button;
    Ref<Node> goal;
    AssetRef<Material> pushedMat;
    SceneEvent ue;
    Ref<Node> leftPin;
    Ref<Node> rightPin;

private:
    bool pushed_ = false;
    Tween push_;
    Tween left_;
    Tween right_;
};

class SpringButton : public Component {
public:
    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    /// Ignored while the button is still down.
    void OnPushed();

    Ref<Node> buttonTop;
    SceneEvent onPushed;

private:
    Vec3 rest_{0.0f};
    bool pressed_ = false;
    Tween tween_;
};

class MissileButtonCover : public Component {
public:
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    /// The cover was grabbed: the button beneath it can be pressed a second later.
    void OnGrab();

    Ref<Collider> missileButtonCollider;

private:
    Tween delay_;
};
