#pragma once
// Black: a black hole rises from the body and swallows what it reaches (it also ends the level).
#include "game/enemies/xxx_reaction_base.h"

class BlackReaction : public XXXReactionBase {
public:
    void HitReaction(Node* body, ABTestHitReaction& abHitReaction) override;
    void Fields(FieldVisitor& v) override;

    /// The hit effect of the newer styles.
    AssetRef<Template> hitReaction2;
};
