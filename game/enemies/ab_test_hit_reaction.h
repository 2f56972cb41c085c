#pragma once
// The coloured hit reaction of the hit-reaction AB test, as far as the enemy drives it: enemies
// whose body material is a coloured variant react to grab, throw and death with an effect of their
// colour, read from the material's name ("Enemy_Red" is red).
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class BlackReaction;
class BlueReaction;
class Enemy;
class EnemyParent;
class GreenReaction;
class PinkReaction;
class PurpleReaction;
class RedReaction;
class XXXReactionBase;
class Level;
class Material;
class Node;

class ABTestHitReaction : public Component {
public:
    /// Stores the container and the enemy (the level is not kept) and builds the colour table.
    void Init(EnemyParent& ep, Level& lv, Enemy& en);
    /// True exactly when the material is not the standard "Enemy" one.
    bool TryHitAction(const Material* mat) const;
    /// Waits 0.2 s (scaled), runs the colour's hit reaction at `body`, then sets Reacted.
    Routine ApplyABTestHitReaction(Ref<Node> body, std::shared_ptr<Material> mat);
    void GrabbedEnemy(const Material* mat);
    void Throw(const Material* mat);
    /// The second piece of the name split at "_" ("" without one).
    static std::string GetColorFromEnemyName(const std::string& matName);

    void Fields(FieldVisitor& v) override;

    /// Where the grab effect is attached.
    Ref<Node> spine;
    Ref<RedReaction> redReaction;
    Ref<PinkReaction> pinkReaction;
    Ref<BlueReaction> blueReaction;
    Ref<BlackReaction> blackReaction;
    Ref<GreenReaction> greenReaction;
    Ref<PurpleReaction> purpleReaction;
    bool Reacted = false;
    Ref<EnemyParent> enemyParent;
    Ref<Enemy> enemy;
    /// Colour word to reaction; empty until Init.
    std::map<std::string, Ref<XXXReactionBase>, std::less<>> reactionDictionary;

private:
    /// The reaction of the material's colour, or null.
    XXXReactionBase* FindReaction(const Material* mat) const;
};
