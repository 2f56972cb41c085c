#pragma once
// Props around the weapons: a grandma who spits her dentures, a fire that sets off its bomb and
// sinks away, a pane of glass that bursts into shards, a coconut that drops when shaken loose.
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/tween/tween.h"

class AudioSource;
class Explosive;

class DeathGrandma : public Component {
public:
    void Fields(FieldVisitor& v) override;

    /// Spits one set of dentures out of `spornPoint`, along its forward axis.
    void DenturesShot();

    AssetRef<Template> denturesPrefab;
    Ref<Node> spornPoint;
    Ref<Node> parent;
    /// Impulse (N·s) along the spawn point's forward axis.
    float denturesSpeed = 10;

    /// Seconds a set of dentures lasts.
    static constexpr float kDenturesLife = 10;
};

class FireIgnition : public Component {
public:
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    void Fields(FieldVisitor& v) override;

    bool Fired() const { return fired_; }

    Ref<Node> fireEffect;
    Ref<Explosive> explosive;
    /// Local Y travel of the sink (relative).
    float moveDistance = -10;
    /// Seconds the sink takes.
    float downTime = 1;

private:
    void Fire();

    bool fired_ = false;
    Tween sink_;
};

class BreakableGlass : public Component {
public:
    void Fields(FieldVisitor& v) override;

    /// The pane bursts: its shards fly towards the camera's side and the pane is gone.
    void GlassBroken();

    Ref<AudioSource> SE;
    /// Hidden pieces under the pane.
    std::vector<Ref<Node>> debris;

    /// Impulse (N·s) on each shard.
    static constexpr Vec3 kDebrisImpulse{0, 0, -8};
    /// Seconds a shard lasts.
    static constexpr float kDebrisLife = 3;

private:
    bool broken_ = false;
};

/// A television's screen: a pane like any other.
class TVglass : public BreakableGlass {};

class CocoSpread : public Component {
public:
    /// Lets its body fall and roll.
    void Spread();
};
