#pragma once
// What the six colour reactions share: the grab effect held on the spine while the enemy is
// carried (hidden at the throw), the spawn of a hit effect into the level, and the instance of the
// last recorded hit effect that limits a colour to one effect in the newer styles.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "game/enemies/ireaction.h"

class XXXReactionBase : public Component, public IReaction {
public:
    void HitReaction(Node*, ABTestHitReaction&) override {}
    /// A new grab effect on `spine`; the previous one is left to its own life.
    void GrabReaction(Node* spine) override;
    void ThrowReaction() override;

    void Fields(FieldVisitor& v) override;

    /// The hit effect of the old style.
    AssetRef<Template> hitReaction;
    AssetRef<Template> grabReaction;
    Ref<Node> grabParticle;
    /// Seconds the level-complete presentation waits longer for this colour's effect.
    float levelCompleteDelayTime = 0;
    Ref<Node> hitReactionObject;

protected:
    /// `effect` at `body` without rotation, under the enemy's parent so it stays in the level.
    Node* SpawnHitEffect(const AssetRef<Template>& effect, Node* body, ABTestHitReaction& abHitReaction);
    /// Newer styles: false once a recorded effect exists; otherwise takes the colour's delay.
    bool BeginNewStyleHit();
};
