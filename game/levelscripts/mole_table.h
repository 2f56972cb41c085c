#pragma once
// A whack-a-mole table: its moles pop up at random free holes, stay a while, sink and pop up elsewhere.
// Each mole killed is worth 25 points.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/sequence.h"

class Enemy;
class Mogura;
class Node;

class MoguraTable : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& v) override;

    /// Hands the mole a random free hole and starts its pop-up cycle; its previous hole is freed.
    void Spawn(Mogura& mole);
    /// The mole left the table dead: its points count and its hole is free again.
    void Drop(Mogura& mole);
    const std::vector<int>& FreeIndices() const { return freeIndices_; }

    /// Each hole; the mole pops up towards the hole's first child.
    std::vector<Ref<Node>> spawnPoints;
    Ref<Node> enemyParent;
    float popUpDelay = 0.5f;
    float appearTime = 0.5f;
    int score = 0;

private:
    void FreeIndexOf(Mogura& mole);

    std::vector<int> freeIndices_;
};

class Mogura : public Component {
public:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    /// Its death: the table scores it and its animation pauses.
    void OnKilled();

    Ref<MoguraTable> table;
    /// The hole it stands in, -1 before its first spawn.
    int index = -1;
    Sequence cycle;

private:
    Ref<Enemy> enemy_;
    bool stopped_ = false;
    bool scored_ = false;
};
