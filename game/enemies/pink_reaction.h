#pragma once
// Pink: a heart burst that makes every other living enemy glance at the body; one per enemy.
#include "game/enemies/xxx_reaction_base.h"

class PinkReaction : public XXXReactionBase {
public:
    void HitReaction(Node* body, ABTestHitReaction& abHitReaction) override;
    void Fields(FieldVisitor& v) override;

    /// The hit effect of the newer styles.
    AssetRef<Template> hitReaction2;
};
