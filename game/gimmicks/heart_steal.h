#pragma once
// A heart-stealing scene: the enemy's eyes turn into hearts, a heart bursts out, and the enemy
// stops looking and changes animation; the heart itself can be carried off by the hand.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

class Enemy;

class HeartSteal : public Component {
public:
    /// The heart goes to the held layer with the enemy when it is jointed to it.
    void EnemyGrabbed();
    void HeartStolen();
    void Fields(FieldVisitor& v) override;

    Ref<Enemy> enemy;
    std::string animationName;
    std::vector<Ref<Node>> normalEyeList;
    std::vector<Ref<Node>> heartEyeList;
    Ref<Node> heartParticle;
    Ref<Node> heart;
};
