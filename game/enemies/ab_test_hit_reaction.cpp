#include "game/enemies/ab_test_hit_reaction.h"

#include "engine/core/fields.h"
#include "engine/render/material.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_parent.h"

void ABTestHitReaction::Init(EnemyParent& ep, Level&, Enemy& en) {
    enemyParent = &ep;
    enemy = &en;
}

bool ABTestHitReaction::TryHitAction(const Material* mat) const {
    return mat && mat->name != "Enemy";
}

Routine ABTestHitReaction::ApplyABTestHitReaction(Ref<Node>, std::shared_ptr<Material>) {
    co_yield WaitSeconds{0.2f};
    Reacted = true;
}

void ABTestHitReaction::GrabbedEnemy(const Material*) {}

void ABTestHitReaction::Throw(const Material*) {}

std::string ABTestHitReaction::GetColorFromEnemyName(const std::string& matName) {
    size_t first = matName.find('_');
    if (first == std::string::npos) return {};
    size_t second = matName.find('_', first + 1);
    return matName.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

void ABTestHitReaction::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("spine", spine);
}
