#pragma once
// Short motions set off once: a dish rising, a breathing scale, train doors opening, a cage falling
// and a snack swallowed by a dinosaur.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

class ImpulseSource;
class Node;

class Dish : public Component {
public:
    void Start() override;
    void OnDestroy() override;

private:
    Tween tween_;
};

class Scale : public Component {
public:
    void Start() override;
    void OnDestroy() override;

private:
    Tween x_;
    Tween y_;
};

class Train : public Component {
public:
    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> rightDoor;
    Ref<Node> leftDoor;

private:
    Tween right_;
    Tween left_;
};

class Cage : public Component {
public:
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    void Fall();

    Ref<Node> main;
    Ref<Node> target;
    Ref<ImpulseSource> impulseSource;

private:
    Tween tween_;
};

class EatByTRex : public Component {
public:
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    void OnTrigger();

    float duration = 1;

private:
    Tween move_;
    Tween spin_;
    Tween shrink_;
};
