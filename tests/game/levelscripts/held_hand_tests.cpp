// Held things with a real hand: the second fist, driven by the real pointer through the input
// catcher, catches an enemy and throws it dead with no player rig of its own; a caught object keeps
// its place at the grab point the hand holds; the fist flying through the ability orb takes it along.
#include <gtest/gtest.h>

#include <functional>

#include "game/enemies/enemy.h"
#include "game/enemies/enemy_parent.h"
#include "game/enemies/physics_layers.h"
#include "game/levelscripts/held_abilities.h"
#include "game/levelscripts/held_attachments.h"
#include "game/levelscripts/held_mirror.h"
#include "game/player/grab_point.h"
#include "game/player/throwable_object.h"
#include "tests/game/player/player_fixture.h"

namespace {
/// The player's world with the game's layer table, as Main sets it up.
class HeldHandTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        SetUpPhysicsLayers();
    }
    void TearDown() override {
        PlayerTest::TearDown();
        Physics::ResetLayerCollisionMatrix();
    }
};

class MirrorTest : public HeldHandTest {
protected:
    void SetUp() override {
        HeldHandTest::SetUp();
        ASSERT_NE(LoadLevel("Levels/Level85"), nullptr);
        mirror = Find("Mirror")->GetComponent<Mirror>();
        ASSERT_NE(mirror, nullptr);
        ASSERT_NE(mirror->GetHand(), nullptr);
        // Only the second fist plays: the player's own would race it to the same aim point.
        level->player = nullptr;
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 300) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frame();
        return done();
    }
    /// Press, drag for a few frames and release, at the screen point of `at`.
    void Gesture(Vec3 at) {
        Press(ScreenOf(at));
        Frame();
        for (int i = 0; i < 4; ++i) {
            Move(ScreenOf(at));
            Frame();
        }
        Release();
        Frame();
    }
    Mirror* mirror = nullptr;
};
}  // namespace

TEST_F(MirrorTest, TheSecondFistCatchesAndThrowsAnEnemyFromThePointer) {
    Hand* hand = mirror->GetHand();
    EXPECT_EQ(hand->node()->Parent(), mirror->node());
    EXPECT_EQ(hand->playerTrans, nullptr);
    EXPECT_FLOAT_EQ(hand->throwForce, Mirror::kThrowForce);
    EXPECT_FALSE(mirror->target->ActiveSelf());

    auto* enemy = Find("Enemies/Left")->GetComponent<Enemy>();
    ASSERT_TRUE(enemy->Initialized());
    // As if the player's fist had stamped it on a later launch than any of this one's.
    enemy->punchId = 50;
    Press(ScreenOf(enemy->_chest->Position()));
    Frame();
    EXPECT_EQ(hand->GetHandState(), HandState::Grab);
    EXPECT_TRUE(mirror->target->ActiveSelf());
    for (int i = 0; i < 4; ++i) {
        Move(ScreenOf(enemy->_chest->Position()));
        Frame();
    }
    EXPECT_LT(Math::Distance(mirror->target->Position(), enemy->_chest->Position()), 0.6f)
        << "the marker sits on the enemy";
    EXPECT_EQ(enemy->punchId, 0) << "the aim clears the old stamp";
    Release();
    ASSERT_TRUE(RunUntil([&] { return hand->GetHandState() == HandState::Grabbed && !hand->Punching(); }));
    EXPECT_EQ(hand->GrabbedThrowable(), enemy);
    EXPECT_TRUE(enemy->isGrabbed);
    EXPECT_FALSE(mirror->target->ActiveSelf()) << "put away at the release";

    // The next gesture throws it: dead at the release, counted once.
    const int killsBefore = Main::user->killCount;
    Gesture(Find("Enemies/RightFar")->Position() + Vec3(0, 1, 0));
    ASSERT_TRUE(RunUntil([&] { return enemy->killed; }));
    EXPECT_EQ(hand->GetHandState(), HandState::EmptyHanded);
    EXPECT_EQ(Main::user->killCount, killsBefore + 1);
}

TEST_F(HeldHandTest, ACaughtObjectKeepsItsAdjustedOffsetToTheHeldTop) {
    ASSERT_NE(LoadLevel(), nullptr);
    Node* crate = Find("Crate");
    auto* adjust = crate->AddComponent<AdjustOnGrabbedPosition>();
    adjust->target = crate->Find("GrabTop");
    adjust->rigidbody = crate->GetComponent<Rigidbody>();
    adjust->adjustPosition = Vec3(0, 0.25f, 0);
    Frames(3);
    Node* top = crate->Find("GrabTop")->FindDeep("Top");
    ASSERT_NE(top, nullptr);
    const Vec3 resting = crate->Position() - top->GetComponent<Rigidbody>()->Position();

    hand()->JustPointerDown();
    hand()->JustPointerUp(top->Position() + Vec3(0, 0.1f, 0));
    for (int i = 0; i < 100 && (hand()->Punching() || Time::TimeScale() < 1); ++i) Frame();
    ASSERT_EQ(hand()->GetHandState(), HandState::Grabbed);
    ASSERT_EQ(hand()->grabPoint->TopPoint(), top->GetComponent<Rigidbody>());
    Frames(15);
    for (int i = 0; i < 30; ++i) {
        Frame();
        const Vec3 held = crate->Position() - top->GetComponent<Rigidbody>()->Position();
        EXPECT_LT(Math::Distance(held, resting - Vec3(0, 0.25f, 0)), 0.03f) << i;
    }
}

TEST_F(HeldHandTest, TheFistFlyingThroughTheOrbCollectsItAndItsCatchIsMarked) {
    ASSERT_NE(LoadLevel("Levels/Level86"), nullptr);
    auto* setter = Find("Orb")->GetComponent<PlayerGrabAbilitySetter>();
    auto* enemy = Find("Enemies/Ahead")->GetComponent<Enemy>();
    ASSERT_TRUE(setter && enemy);
    hand()->JustPointerDown();
    Frame();
    hand()->JustPointerUp(enemy->_chest->Position());
    for (int i = 0; i < 100 && (hand()->Punching() || Time::TimeScale() < 1); ++i) Frame();
    EXPECT_TRUE(setter->Collected());
    EXPECT_EQ(hand()->GrabbedThrowable(), enemy);
    int sparks = 0;
    for (const auto& child : enemy->_chest->Children()) sparks += child->Name() == "AbilitySpark";
    EXPECT_EQ(sparks, 1) << "the orb at the palm met the caught chest";
    EXPECT_LT(
        Math::Distance(Find("Orb")->Position(), hand()->GetRigidbody()->node()->FindDeep("Palm")->Position()),
        1e-3f);
}
