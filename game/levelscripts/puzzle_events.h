#pragma once
// Small event sources for wiring puzzles together: a timer, a trigger that reports entries and exits,
// and named events raised by code or by animations.
#include "engine/core/component.h"
#include "engine/core/scene_event.h"

class Timer : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& v) override;

    void Stop();

    float duration = 1;
    bool loop = false;
    SceneEvent onTimerEnd;

private:
    float elapsed_ = 0;
};

class TriggerEventer : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Fields(FieldVisitor& v) override;

    SceneEvent onTriggerEnter;
    SceneEvent onTriggerExit;
};

class Squish : public Component {
public:
    void Fields(FieldVisitor& v) override;

    void Play();

    SceneEvent onSquish;
};

class AnimtionEvent : public Component {
public:
    void Fields(FieldVisitor& v) override;

    /// Called from a clip's event.
    void OnAnimtionEvent();

    SceneEvent onAnimtionEvent;
};
