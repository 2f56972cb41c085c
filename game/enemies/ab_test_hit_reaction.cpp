/*
 * Picks a colour reaction from the name of an enemy's material and passes hits, grabs and throws
 * on to it. Init must run first, as it fills the dictionary that FindReaction searches. Without a
 * match nothing is passed on, though a hit still sets Reacted.
 */
#include "game/enemies/ab_test_hit_reaction.h"

#include "engine/core/fields.h"
#include "engine/render/material.h"
#include "game/enemies/black_reaction.h"
#include "game/enemies/blue_reaction.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_parent.h"
#include "game/enemies/green_reaction.h"
#include "game/enemies/pink_reaction.h"
#include "game/enemies/purple_reaction.h"
#include "game/enemies/reaction_type.h"
#include "game/enemies/red_reaction.h"

void ABTestHitReaction::Init(EnemyParent& ep, Level&, Enemy& en) {
    enemyParent = &ep;
    enemy = &en;
    const auto& names = EnumNames<ReactionType>::names;
    // Rebuilding from empty lets Init run again. An unassigned reaction is stored as null, which
    // FindReaction returns just as it does for a missing colour.
    reactionDictionary.clear();
    reactionDictionary[names[static_cast<int>(ReactionType::Red)]] = redReaction.Get();
    reactionDictionary[names[static_cast<int>(ReactionType::Pink)]] = pinkReaction.Get();
    reactionDictionary[names[static_cast<int>(ReactionType::Blue)]] = blueReaction.Get();
    reactionDictionary[names[static_cast<int>(ReactionType::Black)]] = blackReaction.Get();
    reactionDictionary[names[static_cast<int>(ReactionType::Green)]] = greenReaction.Get();
    reactionDictionary[names[static_cast<int>(ReactionType::Purple)]] = purpleReaction.Get();
}

bool ABTestHitReaction::TryHitAction(const Material* mat) const {
    return mat && mat->name != "Enemy";
}

XXXReactionBase* ABTestHitReaction::FindReaction(const Material* mat) const {
    if (!mat) return nullptr;
    auto it = reactionDictionary.find(GetColorFromEnemyName(mat->name));
    return it == reactionDictionary.end() ? nullptr : it->second.Get();
}

// Both arguments are taken by value because the routine sleeps for 0.2 seconds: its own shared_ptr
// keeps the material alive meanwhile, and the body is tested after the wait because it may be gone
// by then.
Routine ABTestHitReaction::ApplyABTestHitReaction(Ref<Node> body, std::shared_ptr<Material> mat) {
    co_yield WaitSeconds{0.2f};
    if (XXXReactionBase* reaction = FindReaction(mat.get()); reaction && body)
        reaction->HitReaction(body, *this);
    Reacted = true;
}

void ABTestHitReaction::GrabbedEnemy(const Material* mat) {
    if (XXXReactionBase* reaction = FindReaction(mat)) reaction->GrabReaction(spine);
}

void ABTestHitReaction::Throw(const Material* mat) {
    if (XXXReactionBase* reaction = FindReaction(mat)) reaction->ThrowReaction();
}

// Takes the text between the first two underscores: "Enemy_Red_01" gives "Red", and so does
// "Enemy_Red", as a missing second one means the rest of the name. Without an underscore the
// result is empty.
std::string ABTestHitReaction::GetColorFromEnemyName(const std::string& matName) {
    size_t first = matName.find('_');
    if (first == std::string::npos) return {};
    size_t second = matName.find('_', first + 1);
    return matName.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

void ABTestHitReaction::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("spine", spine);
    v("redReaction", redReaction);
    v("pinkReaction", pinkReaction);
    v("blueReaction", blueReaction);
    v("blackReaction", blackReaction);
    v("greenReaction", greenReaction);
    v("purpleReaction", purpleReaction);
}
