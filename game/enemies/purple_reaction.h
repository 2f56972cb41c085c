#pragma once
// Purple: in the newer styles the scene goes dark for a moment before the burst.
#include "engine/core/routine.h"
#include "game/enemies/xxx_reaction_base.h"

class PurpleReaction : public XXXReactionBase {
public:
    void HitReaction(Node* body, ABTestHitReaction& abHitReaction) override;
    void Fields(FieldVisitor& v) override;

    /// The hit effect of the newer styles.
    AssetRef<Template> hitReaction2;
    /// Seconds the light stays off.
    float blackoutTime = 0.5f;

private:
    Routine CoBlackout();
};
