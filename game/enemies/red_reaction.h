#pragma once
// Red: a blast that throws bodies away and kills enemies; one per enemy in the newer styles.
#include "game/enemies/xxx_reaction_base.h"

class RedReaction : public XXXReactionBase {
public:
    void HitReaction(Node* body, ABTestHitReaction& abHitReaction) override;
    void Fields(FieldVisitor& v) override;

    /// The hit effect of the newer styles.
    AssetRef<Template> hitReaction2;
};
