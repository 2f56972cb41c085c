#pragma once
// A staged fight: bursts of effects with a shake, then both fighters step into view and go at it;
// when one falls, the other looks round.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"

class Enemy;
class ParticleSystem;
class SimpleShake;

class Fight : public Component {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    std::vector<Ref<ParticleSystem>> particles;
    float particleSetInterval = 0.5f;
    float particleUnsetDuration = 0.4f;
    Ref<SimpleShake> simpleShake;
    Ref<Enemy> rightEnemy;
    Ref<Enemy> leftEnemy;
    Ref<Node> rightEnemyPos;
    Ref<Node> leftEnemyPos;
    float moveEnemiesIntoCameraDuration = 0.8f;
    float delayEnemiesIntoCameraDuration = 0.2f;

private:
    Routine Run();
    bool oneFell_ = false;
};
