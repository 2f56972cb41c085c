#pragma once
// The suction cup: a dispenser on the player's rig keeps one cup loaded by the hand; the cup sticks
// to whatever its trigger meets, preferring an enemy's nearest body, and wobbles on springy bones.
#include "engine/audio/audio_clip.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template.h"

class AudioSource;
class Enemy;
class Hand;
class Player;
class SpringyBone;

class RubberCupManager : public Component {
public:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    /// Loads a new cup when none is loaded.
    void OnGrab();
    void Fields(FieldVisitor& v) override;

    AssetRef<Template> prefab;
    Ref<Node> item;
    Ref<Player> player;

private:
    void Load();
    /// Follows the player's current hand's aiming.
    void Listen();
    Ref<Hand> hand_;
    int grabListener_ = 0;
};

class RubberCup : public Component {
public:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void LateUpdate() override;
    void Fields(FieldVisitor& v) override;

    Ref<AudioSource> audioSource;
    AssetRef<AudioClip> audioClip;
    Ref<RubberCupManager> manager;

    bool Stuck() const { return stuck_; }

private:
    void Stick();
    bool stuck_ = false;
    Ref<Enemy> target_;
    Ref<SpringyBone> springyBone_;
};
