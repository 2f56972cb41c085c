/*
 * Gives the colour reactions their grab effect, their hit-effect spawn and the gate for
 * newer-style hits. Derived classes call BeginNewStyleHit first, then store the result of
 * SpawnHitEffect in hitReactionObject.
 */
#include "game/enemies/xxx_reaction_base.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "game/enemies/ab_test_hit_reaction.h"
#include "game/enemies/enemy.h"
#include "game/flow/main.h"

void XXXReactionBase::GrabReaction(Node* spine) {
    if (!grabReaction || !spine) return;
    grabParticle = grabReaction->Instantiate(world(), spine);
}

void XXXReactionBase::ThrowReaction() {
    if (grabParticle) grabParticle->SetActive(false);
}

Node* XXXReactionBase::SpawnHitEffect(const AssetRef<Template>& effect, Node* body,
                                      ABTestHitReaction& abHitReaction) {
    if (!effect || !body) return nullptr;
    // Without an enemy the parent is null, and the effect is instantiated with no parent node.
    Node* parent = abHitReaction.enemy ? abHitReaction.enemy->node()->Parent() : nullptr;
    Node* instance = effect->Instantiate(world(), parent);
    instance->SetPositionAndRotation(body->Position(), Quat(1, 0, 0, 0));
    return instance;
}

bool XXXReactionBase::BeginNewStyleHit() {
    // The gate only reads hitReactionObject; a caller that fails to store its effect there is
    // never limited.
    if (hitReactionObject) return false;
    Main::levelCompleteDelayTime = levelCompleteDelayTime;
    return true;
}

void XXXReactionBase::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("hitReaction", hitReaction);
    v("grabReaction", grabReaction);
    v("levelCompleteDelayTime", levelCompleteDelayTime);
}
