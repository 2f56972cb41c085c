#pragma once
// Makes a visual copy of an enemy (its physics stripped) follow the enemy's pose, node by node,
// pairing nodes by name.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

class Enemy;
class Node;

class EnemyTransformSynchronizer : public Component {
public:
    struct TransformsPair {
        explicit TransformsPair(Node* target);
        Ref<Node> targetEnemyTransform;
        Ref<Node> ownEnemyTransform;
    };

    void Awake() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<Enemy> targetEnemy;
    /// The copy.
    Ref<Node> ownEnemy;
    std::vector<Ref<Node>> targetEnemyChildrenTransforms;
    std::vector<Ref<Node>> ownEnemyChildrenTransforms;
    std::vector<TransformsPair> transformsPairs;
};
