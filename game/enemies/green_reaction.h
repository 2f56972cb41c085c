#pragma once
// Green: its burst is spawned on every hit, in every style.
#include "game/enemies/xxx_reaction_base.h"

class GreenReaction : public XXXReactionBase {
public:
    void HitReaction(Node* body, ABTestHitReaction& abHitReaction) override;
    void Fields(FieldVisitor& v) override;

    /// The hit effect of the newer styles.
    AssetRef<Template> hitReaction2;
};
