#pragma once
// Small animation helpers: a random playback speed, a flickering light, a head that watches a
// point, and blood once its enemy died.
#include "engine/core/component.h"

class Enemy;
class ParticleSystem;

class AnimatorSpeedSetter : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& v) override;

    float minSpeed = 0.9f;
    float maxSpeed = 1.1f;
};

class OscillateLightBrightness : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& v) override;

    float lower = 0.6f;
    float upper = 1.2f;
};

class HeadLookAt : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> head;
    Ref<Node> lookPoint;
};

class blood : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<Enemy> enemy;
    Ref<ParticleSystem> particle;
};
