// Motion components bound to an enemy: they walk it while it lives and stop when it dies.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/tween/tween.h"
#include "game/gimmicks/motion/cone_behavior.h"
#include "game/gimmicks/motion/cone_walk_tween.h"
#include "game/gimmicks/motion/enemy_tweener.h"
#include "game/gimmicks/motion/simple_tweens.h"
#include "game/gimmicks/motion/tween_setter.h"
#include "game/gimmicks/motion/tweens_handler.h"
#include "game/player/hand.h"
#include "tests/game/enemies/enemy_test_world.h"

namespace {
// Counts the calls it receives, so a test can tell a single switch-on or switch-off from repeated
// ones.
class CountingSetter : public TweenSetter {
public:
    void SetTween() override { ++sets; }
    void UnSetTween() override { ++unsets; }
    int sets = 0;
    int unsets = 0;
};

class EnemyMotion : public EnemyTestWorld {
protected:
    void SetUp() override {
        EnemyTestWorld::SetUp();
        AddGround();
        bare = std::make_unique<BareEnemy>(*world, enemies->node(), std::vector<Vec3>{Vec3(0, 1, 0)});
        walker = bare->enemy->node();
    }
    // Gravity is off, so the cone hangs at its height until something releases it. The mass of 10
    // fixes the speed a push gives it.
    Node* Cone(Vec3 position) {
        Node* cone = world->CreateNode("Cone", level->node());
        cone->SetPosition(position);
        cone->AddComponent<BoxCollider>()->SetSize(Vec3(0.4f, 0.6f, 0.4f));
        auto* body = cone->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetMass(10);
        return cone;
    }
    /// A walker between markers at x = +3 (index 0) and x = -3 (index 1).
    ConeWalkTween* AddConeWalk(bool random, Node* cone) {
        walker->SetActive(false);  // Awake takes the enemy and the cone's body once the fields are set
        auto* walk = walker->AddComponent<ConeWalkTween>();
        // The order of this list decides the indices the tests expect, +3 first and -3 second.
        for (float x : {3.0f, -3.0f}) {
            Node* marker = world->CreateNode("Marker", level->node());
            marker->SetPosition(Vec3(x, 0, 0));
            walk->movePositionList.emplace_back(marker);
        }
        walk->ConeTransform = cone;
        walk->moveDuration = 0.3f;
        walk->isSetRandom = random;
        walker->SetActive(true);
        return walk;
    }
    // Advances one step at a time and records the index only when it changes, so 1, 1, 0, 0, 1
    // becomes 1, 0, 1. The first entry is the index held after the first step, not a change.
    std::vector<int> IndicesOver(ConeWalkTween& walk, double seconds) {
        std::vector<int> picks;
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            Steps(1);
            if (picks.empty() || picks.back() != walk.nowIndex) picks.push_back(walk.nowIndex);
        }
        return picks;
    }

    std::unique_ptr<BareEnemy> bare;
    Node* walker = nullptr;
};

TEST_F(EnemyMotion, ConeWalkerAlternatesBetweenTwoPositionsCarryingItsCone) {
    Node* cone = Cone(Vec3(0, 2.2f, 0));
    ConeWalkTween* walk = AddConeWalk(true, cone);
    StartLevel();
    // 70 steps of 0.02 s are 1.4 s, enough for the walk to end but not for the next to begin.
    Steps(70);  // the first walk: 0.5 s lift, 0.3 s on the way, settled
    EXPECT_EQ(walk->nowIndex, 1) << "the first random pick is never 0";
    EXPECT_NEAR(Math::Distance(walker->Position(), Vec3(-3, 0, 0)), 0, 1e-3f);
    EXPECT_NEAR(Math::Distance(cone->Position(), Vec3(-3, 2.2f, 0)), 0, 1e-3f)
        << "the cone settles at its height";
    // A random pick must differ from the current index. With two positions only the other one is
    // left, so even the random walk has a fixed sequence that can be compared exactly.
    EXPECT_EQ(IndicesOver(*walk, 7), (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(EnemyMotion, ConeWalkerInOrderStartsAtTheFirstPosition) {
    ConeWalkTween* walk = AddConeWalk(false, Cone(Vec3(0, 2.2f, 0)));
    StartLevel();
    EXPECT_EQ(IndicesOver(*walk, 5), (std::vector<int>{0, 1, 0}));
}

TEST_F(EnemyMotion, KnockedConeFliesOffAndTheWalkStops) {
    Node* cone = Cone(Vec3(0, 2.2f, 0));
    ConeWalkTween* walk = AddConeWalk(true, cone);
    StartLevel();
    // 0.6 s is past the 0.5 s lift and inside the 0.3 s move, so the walk is interrupted halfway.
    Steps(30);
    walk->KillConeTween();
    EXPECT_TRUE(walk->isConeKilled);
    // Checked without a step in between: the walker's tweens must be gone when KillConeTween
    // returns.
    EXPECT_EQ(Tween::CountTweensOf(walker), 0);
    const Vec3 stopped = walker->Position();
    Steps(10);
    // 100 N·s on a mass of 10 gives 10 m/s along y and z. After 0.2 s of falling, y has dropped
    // below 9.9, which also shows that the gravity switched off in Cone is back on.
    EXPECT_GT(cone->GetComponent<Rigidbody>()->Velocity().z, 5.0f) << "pushed by (0, 100, 100) N·s";
    EXPECT_LT(cone->GetComponent<Rigidbody>()->Velocity().y, 10.0f - 0.1f) << "and falling";
    // Another 3 s would be enough for several walks, so an unchanged position means none was
    // started again.
    Steps(150);
    EXPECT_LT(Math::Distance(walker->Position(), stopped), 1e-3f);
}

TEST_F(EnemyMotion, DeathStopsTheWalkTheHandlerAndTheEnemyTweener) {
    Node* cone = Cone(Vec3(0, 2.2f, 0));
    ConeWalkTween* walk = AddConeWalk(true, cone);
    // The walker is switched off again while the next components are added, so they wake with
    // their fields already filled.
    walker->SetActive(false);
    auto* move = walker->AddComponent<SimpleMove>();
    move->targetVector = Vec3(0, 0, 4);
    move->isUseDefaultValue = true;
    // Five seconds keeps this move running at the kill, which comes after 0.8 s; otherwise there
    // would be nothing left to stop.
    move->behaveDuration = 5;
    auto* handler = walker->AddComponent<TweensHandler>();
    handler->Tweens = {move};
    auto* setter = walker->AddComponent<CountingSetter>();
    auto* tweener = walker->AddComponent<EnemyTweener>();
    tweener->tween = setter;
    walker->SetActive(true);
    StartLevel();
    Steps(40);
    EXPECT_EQ(setter->sets, 1);
    EXPECT_EQ(handler->_enemy.Get(), bare->enemy);

    bare->enemy->Kill(Enemy::KillType::Power, walker->Position(), Vec3(0.0f), 0);
    // The components get a few steps to react to the death before their flags are read.
    Steps(3);
    EXPECT_TRUE(walk->isKilledTween);
    EXPECT_TRUE(handler->isKilledTween);
    // Exactly one entry: the reaction to the death must not be repeated on later steps.
    EXPECT_EQ(log.Count(LogLevel::Info, "DoKilledBehavior"), 1);
    EXPECT_EQ(Tween::CountTweensOf(walker), 0);
    EXPECT_EQ(Tween::CountTweensOf(cone), 0);
    // 20 further steps with a dead enemy would expose an UnSetTween called on every update.
    Steps(20);
    EXPECT_EQ(setter->unsets, 1) << "switched off once";
}
}  // namespace

namespace {
TEST_F(EnemyMotion, ConeIsKnockedOnlyByTheHandOrAnotherCone) {
    Node* cone = Cone(Vec3(0, 2.2f, 0));
    ConeWalkTween* walk = AddConeWalk(true, cone);
    auto* behavior = cone->AddComponent<ConeBehavior>();
    behavior->coneWalkTween = walk;
    StartLevel();
    Steps(5);

    // The Hand component sits on the root while the touching node is its child. Only the child
    // knocks the cone, so touching the root itself is listed as a case that must not.
    Node* hand = world->CreateNode("HandRoot");
    hand->AddComponent<Hand>();
    Node* handBody = world->CreateNode("Body", hand);
    Node* otherCone = Cone(Vec3(5, 2.2f, 0));
    otherCone->AddComponent<ConeBehavior>();
    struct Case {
        Node* other;
        bool knocks;
    };
    for (const Case& c :
         {Case{enemies->node(), false}, Case{hand, false}, Case{handBody, true}, Case{otherCone, true}}) {
        SCOPED_TRACE(c.other->Name());
        // Cleared for each case, because a knock from an earlier one would otherwise carry over.
        walk->isConeKilled = false;
        Collision touch;
        // Only the node is filled in, and the handler is called directly, so no physical contact
        // is needed.
        touch.node = c.other;
        behavior->OnCollisionEnter(touch);
        EXPECT_EQ(walk->isConeKilled, c.knocks);
    }
}
}  // namespace

namespace {
// With one position no index other than the current 0 exists, so drawing until the pick differs
// would never end.
TEST_F(EnemyMotion, RandomWalkWithOnePositionWarnsInsteadOfDrawingForever) {
    // The random setting is left at its default; the warning expected below shows that this
    // default is random.
    auto* walk = walker->AddComponent<ConeWalkTween>();
    Node* marker = world->CreateNode("Only", level->node());
    marker->SetPosition(Vec3(2, 0, 0));
    walk->movePositionList.emplace_back(marker);
    walk->ConeTransform = Cone(Vec3(0, 2.2f, 0));
    walk->moveDuration = 0.3f;
    StartLevel();
    Steps(70);
    // The walk is still carried out: the walker reaches the only marker within 1.4 s, and the
    // problem is reported by a warning instead of a halt.
    EXPECT_EQ(walk->nowIndex, 0);
    EXPECT_NEAR(Math::Distance(walker->Position(), marker->Position()), 0, 1e-3f);
    EXPECT_GE(log.Count(LogLevel::Warning, "a random walk needs two positions"), 1);
}
}  // namespace
