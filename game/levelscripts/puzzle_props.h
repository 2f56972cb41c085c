#pragma once
// Props of single puzzles: a chest that springs open, a spider that drops from its web, a flipping
// tatami panel, a box that scatters its contents, a hole that grows, balls that merge by number and
// a marker that respawns a ball.
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/tween/tween.h"

class Enemy;
class Node;

class HitableChest : public Component {
public:
    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    /// Once: the lid flies open and the content rises out of it, spinning.
    void OnHit();

    Ref<Node> lid;
    Ref<Node> content;

private:
    float contentHeight_ = 0;
    bool opened_ = false;
    std::vector<Tween> tweens_;
};

class SpiderWeb : public Component {
public:
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    void AttackSpider();

    Ref<Enemy> enemy_A;
    Ref<Enemy> enemy_B;
    std::string animationName_A;
    std::string animationName_B;

private:
    bool attacked_ = false;
    Tween tween_;
};

class NinjaTatami : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& v) override;

    float spring = 40;
    float openAngle = 90;
    float closeAngle = 0;
    float open_t_time = 1;
    float close_t_time = 2;

private:
    Routine CoFlip();
};

class PlaceInBox : public Component {
public:
    /// Scatters every direct child inside this node's box collider.
    void Execute();
};

class GrowingHole : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnDestroy() override;

private:
    Tween tween_;
};

class MergeBall : public Component {
public:
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void Fields(FieldVisitor& v) override;

    int number = 2;
    std::vector<AssetRef<Material>> mats;
    int changeCount = 0;
    float addScale = 0.5f;

private:
    void ShowMaterial();
};

class RespawnBalls : public Component {
public:
    void Fields(FieldVisitor& v) override;

    void Spawn(int index);

    std::vector<AssetRef<Template>> colorBalls;
    std::vector<Vec3> ballPosition;
    Ref<Node> gimic;
};

class FindRespawn : public Component {
public:
    /// The first call only: the parent's RespawnBalls brings back ball `index`; this marker goes.
    void Respawn(int index);

private:
    bool respawned_ = false;
};
