// The coloured hit reactions on the real enemy template: which colours spawn again in which effect
// style, colours without a reaction, the grab glow, and the behaviour of the spawned effects.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "game/enemies/ab_test_hit_reaction.h"
#include "game/enemies/crystal_hit_reaction.h"
#include "game/enemies/hit_reaction.h"
#include "game/enemies/xxx_reaction_base.h"
#include "game/player/hand.h"
#include "tests/game/enemies/enemy_test_world.h"

class HitReactions : public EnemyTestWorld {
protected:
    void SetUp() override {
        EnemyTestWorld::SetUp();
        // These tests add no ground, so without this the enemies and loose bodies would fall, and
        // a measured velocity would include gravity.
        Physics::SetGravity(Vec3(0.0f));
    }
    void TearDown() override {
        // The style is static as well; it is put back so that a test which switched it does not
        // affect later ones.
        AbTests::ColorEffectUpdate = "v028_update_new2";
        EnemyTestWorld::TearDown();
    }
    Enemy* Coloured(const std::string& colour, Vec3 at = Vec3(0)) {
        Enemy* enemy = SpawnEnemy(at, colour);
        // The changer is detached first, so the colour comes from the material loaded below, whose
        // name ReactionOf turns into its lookup key.
        enemy->abTestMaterialChanger = nullptr;
        enemy->bodyMaterial.Load("Materials/Enemy_" + colour);
        return enemy;
    }
    // Goes from the material's name to a colour and from there into the reaction table; null when
    // the table has no entry for that colour.
    XXXReactionBase* ReactionOf(Enemy& enemy) {
        auto& table = enemy.abTestHitReaction->reactionDictionary;
        auto it = table.find(ABTestHitReaction::GetColorFromEnemyName(enemy.bodyMaterial->name));
        return it == table.end() ? nullptr : it->second.Get();
    }
    // Spawned effects hang beside the enemies under the EnemyParent. The enemies do not disturb
    // the count, since one named "Red" differs from its effect "RedHit2".
    int Spawned(const std::string& name) const {
        int n = 0;
        for (const auto& child : enemies->node()->Children()) n += child->Name() == name;
        return n;
    }
};

TEST_F(HitReactions, SecondHitSpawnsAgainOnlyWhereTheStyleAllows) {
    struct Case {
        const char* style;
        const char* colour;
        // 1 means the second hit spawned nothing more, 2 that both hits spawned.
        int afterTwoHits;
    };
    const Case cases[] = {
        {"v028_update_new2", "Red", 1},   {"v028_update_new2", "Pink", 1}, {"v028_update_new2", "Purple", 1},
        {"v028_update_new2", "Black", 1}, {"v028_update_new2", "Blue", 2}, {"v028_update_new2", "Green", 2},
        {"v027_update_new", "Red", 1},    {"v027_default_old", "Red", 2},  {"v027_default_old", "Pink", 2},
        {"v027_default_old", "Black", 2},
    };
    std::vector<Enemy*> spawned;
    // All enemies must exist before StartLevel. They stand 40 apart along z, the fourth at z =
    // 120, to keep the cases away from each other.
    for (const Case& c : cases) spawned.push_back(Coloured(c.colour, Vec3(0, 0, 40.0f * spawned.size())));
    StartLevel();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Set after the level has started, so the reaction has to pick the style up at the time of
        // the hit.
        AbTests::ColorEffectUpdate = c.style;
        Enemy& enemy = *spawned[i];
        XXXReactionBase* reaction = ReactionOf(enemy);
        ASSERT_NE(reaction, nullptr) << c.colour;
        const bool old = std::string(c.style) == "v027_default_old";
        // Red gives "RedHit" in the old style and "RedHit2" in the newer ones.
        const std::string effect = std::string(c.colour) + (old ? "Hit" : "Hit2");
        // Red appears in three cases and two of them share an effect name, so only the increase
        // belongs to this case.
        const int before = Spawned(effect);
        // The delay is static. Resetting it to -1 keeps a value left by the previous case from
        // passing as this one's.
        Main::levelCompleteDelayTime = -1;
        // Both hits come without a frame between them, so whatever suppresses the second must take
        // effect at once.
        reaction->HitReaction(enemy._chest, *enemy.abTestHitReaction);
        reaction->HitReaction(enemy._chest, *enemy.abTestHitReaction);
        EXPECT_EQ(Spawned(effect) - before, c.afterTwoHits) << c.style << " " << c.colour;
        if (old)
            EXPECT_FLOAT_EQ(Main::levelCompleteDelayTime, -1) << "the old style leaves the delay alone";
        else
            EXPECT_FLOAT_EQ(Main::levelCompleteDelayTime, reaction->levelCompleteDelayTime) << c.colour;
        Steps(1);  // spawned blasts and holes are cleaned up with the level, not here
    }
}

TEST_F(HitReactions, OnlyColoursWithAReactionReactButEveryRecolouredHitIsMarked) {
    Enemy* teal = SpawnEnemy(Vec3(0), "Teal");
    teal->abTestMaterialChanger = nullptr;
    // A material made in code, whose name leads to a colour that has no reaction.
    teal->bodyMaterial.Set(std::make_shared<Material>("Enemy_Teal"));
    Enemy* plain = SpawnEnemy(Vec3(3, 0, 0), "Plain");
    plain->abTestMaterialChanger = nullptr;
    StartLevel();
    EXPECT_FALSE(plain->abTestHitReaction->TryHitAction(plain->bodyMaterial.Get()));
    teal->SetDead(false);
    plain->SetDead(false);
    // 15 frames are 0.3 s, which leaves room for a reaction that does not come within SetDead
    // itself.
    Steps(15);
    EXPECT_TRUE(teal->abTestHitReaction->Reacted) << "marked even though no colour matched";
    EXPECT_FALSE(plain->abTestHitReaction->Reacted) << "the standard look never reacts";
    // The two children are the enemies themselves.
    EXPECT_EQ(enemies->node()->ChildCount(), 2u) << "nothing was spawned";
}

TEST_F(HitReactions, GrabGlowFollowsTheSpineAndGoesOutAtTheThrow) {
    Enemy* enemy = Coloured("Green");
    StartLevel();
    enemy->SetGrabbed();
    XXXReactionBase* reaction = ReactionOf(*enemy);
    ASSERT_TRUE(reaction->grabParticle);
    // Being a child of the spine node is what makes the glow move with it.
    EXPECT_EQ(reaction->grabParticle->Parent(), enemy->abTestHitReaction->spine.Get());
    enemy->Throw(Vec3(0, 1, 0), Vec3(0, 0, 1), 1);
    // The glow is switched off rather than destroyed, so the reference is still usable here.
    EXPECT_FALSE(reaction->grabParticle->ActiveSelf());
}

TEST_F(HitReactions, PinkMakesTheOtherLivingEnemiesGlanceInBothStyles) {
    for (const char* style : {"v028_update_new2", "v027_default_old"}) {
        AbTests::ColorEffectUpdate = style;
        Enemy* pink = Coloured("Pink", Vec3(-2, 0, 0));
        Enemy* watcher = SpawnEnemy(Vec3(2, 0, 0), "Watcher");
        Enemy* dead = SpawnEnemy(Vec3(4, 0, 0), "Dead");
        StartLevel();
        // Only the flag is set, without going through SetDead, so the flag alone must exclude this
        // enemy.
        dead->killed = true;
        ReactionOf(*pink)->HitReaction(pink->_chest, *pink->abTestHitReaction);
        EXPECT_TRUE(watcher->coForceLookAt) << style;
        EXPECT_FALSE(dead->coForceLookAt) << style;
        EXPECT_FALSE(pink->coForceLookAt) << style;
        // Both styles share one world; removing the enemies at once keeps them out of the next
        // round's StartLevel and glance.
        for (Enemy* e : {pink, watcher, dead}) world->DestroyImmediate(e->node());
    }
}

TEST_F(HitReactions, BlastPushesOutwardsExceptAtItsCentreAndKillsAfterItsRealDelay) {
    Node* blastNode = world->CreateNode("Blast", level->node());
    blastNode->SetPosition(Vec3(10, 0, 0));
    HitReaction* blast = blastNode->AddComponent<HitReaction>();
    blast->force = 6;
    auto body = [this](const char* name, Vec3 at) {
        Node* n = world->CreateNode(name);
        n->SetPosition(at);
        n->AddComponent<Rigidbody>()->SetUseGravity(false);
        return n->AddComponent<SphereCollider>();
    };
    SphereCollider* atCentre = body("AtCentre", Vec3(10, 0, 0));
    // Two units along +x from the blast, so the direction is (1, 0, 0) and a force of 6 must read
    // as 6 on x, unscaled by the distance.
    SphereCollider* aside = body("Aside", Vec3(12, 0, 0));
    BareEnemy target(*world, enemies->node(), {{0, 1, 3}});
    StartLevel();
    Steps(1);
    // The trigger callbacks are called by hand, so the outcome does not hang on the physics step
    // finding an overlap.
    blast->OnTriggerStay(*atCentre);
    blast->OnTriggerStay(*aside);
    blast->OnTriggerStay(*target.enemy->collider);
    Steps(1);
    EXPECT_EQ(atCentre->AttachedRigidbody()->Velocity(), Vec3(0.0f)) << "no direction at the centre";
    EXPECT_NEAR(aside->AttachedRigidbody()->Velocity().x, 6.0f, 1e-3f) << "pushed away from the centre";
    EXPECT_FALSE(target.enemy->killed) << "the kill waits 0.2 s of real time";
    Time::SetTimeScale(0.1f);
    // With the frame before, this makes 13 × 0.02 = 0.26 s of real time but only 0.02 + 0.024 =
    // 0.044 s of scaled time, so a timer on scaled time would not have fired yet.
    Steps(12);
    EXPECT_TRUE(target.enemy->killed) << "real time, not slowed by a hit stop";
}

TEST_F(HitReactions, CrystalFreezesWhatEntersButNeverTheHandOrItsCatch) {
    Node* crystal = world->CreateNode("Crystal", level->node());
    CrystalHitReaction* freeze = crystal->AddComponent<CrystalHitReaction>();
    // The layer is a parameter because it is what sets the three bodies apart: Default gets
    // frozen, Player and Grabbed do not.
    auto body = [this](const char* name, int layer) {
        Node* n = world->CreateNode(name);
        n->SetLayer(layer);
        n->AddComponent<Rigidbody>();
        return n->AddComponent<SphereCollider>();
    };
    SphereCollider* rock = body("Rock", Layers::Default);
    SphereCollider* hand = body("Hand", Layers::Player);
    SphereCollider* held = body("Held", Layers::Grabbed);
    BareEnemy target(*world, enemies->node(), {{0, 1, 0}});
    StartLevel();
    // Lifts the FreezeAll that BareEnemy puts on its parts, so the part does not start out held in
    // place.
    target.parts[0]->SetConstraints(RigidbodyConstraints::None);
    Steps(1);
    for (SphereCollider* c : {rock, hand, held}) freeze->OnTriggerEnter(*c);
    freeze->OnTriggerEnter(*target.enemy->collider);
    EXPECT_EQ(rock->AttachedRigidbody()->Constraints(), RigidbodyConstraints::FreezeAll);
    EXPECT_EQ(hand->AttachedRigidbody()->Constraints(), RigidbodyConstraints::None);
    EXPECT_EQ(held->AttachedRigidbody()->Constraints(), RigidbodyConstraints::None);
    // The kill is checked only after 8 frames, 0.16 s, so it need not happen inside the callback.
    Steps(8);
    EXPECT_TRUE(target.enemy->killed);
    // The part has to end up kinematic, which is more than having its constraints set.
    EXPECT_TRUE(target.parts[0]->IsKinematic()) << "the enemy dies frozen in place";
}
