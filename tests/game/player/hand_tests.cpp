// The hand: launch and return timing, catching, carrying, throwing, contacts, hit-stops.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/layers.h"
#include "engine/core/routine_scheduler.h"
#include "engine/fracture/fracture.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/joint.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_parent.h"
#include "game/gimmicks/breakable.h"
#include "game/gimmicks/gimic.h"
#include "game/player/grab_point.h"
#include "game/player/grab_trigger.h"
#include "game/player/object_hit_effect.h"
#include "game/player/throwable_object.h"
#include "tests/game/player/player_fixture.h"

namespace {
/// Counts the hand's events and when they came (scaled seconds; the throw by its physics step).
struct HandEvents {
    int grab = 0, startPunch = 0, extended = 0, complete = 0, grabbing = 0, thrown = 0;
    // Each time is that of the latest event and means something only once its counter is above
    // zero.
    double extendedTime = 0, completeTime = 0, thrownTime = 0;

    // The callbacks hold this object's address, so it must not be moved or copied, and it must
    // live as long as the hand can still raise events.
    explicit HandEvents(Hand& hand) {
        hand.onGrab.Add([this] { ++grab; });
        hand.onStartPunch.Add([this] { ++startPunch; });
        hand.onExtendedPunch.Add([this] {
            ++extended;
            extendedTime = Time::SinceStart();
        });
        hand.onCompletePunch.Add([this] {
            ++complete;
            completeTime = Time::SinceStart();
        });
        hand.onGrabbing.Add([this] { ++grabbing; });
        hand.onThrow.Add([this] {
            ++thrown;
            thrownTime = Time::FixedTime();
        });
    }
};

/// Open air in the test level: nothing lies between the rest point and here.
constexpr Vec3 kAir{-1.0f, 3.0f, 1.0f};

class HandTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // The hand comes with the level, so the level has to load before the listeners can be
        // added. A failed assert here also keeps the test body from running.
        ASSERT_NE(LoadLevel(), nullptr);
        ASSERT_NE(hand(), nullptr);
        events = std::make_unique<HandEvents>(*hand());
    }
    Vec3 BodyPosition() const { return hand()->GetRigidbody()->Position(); }
    Vec3 RestPoint() const { return hand()->resetTransform->Position(); }
    // The condition is checked before each frame, so nothing runs if it already holds. False means
    // the frames ran out, and callers should assert on the result.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 400) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frame();
        return done();
    }
    /// Real frames until the hit-stop (if any) is over.
    void AwaitNormalTime() {
        // Gives up quietly after 100 frames, so a stuck hit-stop shows up in the caller's own
        // checks.
        for (int i = 0; i < 100 && Time::TimeScale() < 1; ++i) Frame();
    }
    /// Launches at the crate's top and carries it back to the holding point.
    ThrowableObject* CatchCrate() {
        // The complete counter must be zero on entry, or the wait below ends before the hand has
        // come back. A second catch in one test has to reset it first.
        auto* crate = Find("Crate")->GetComponent<ThrowableObject>();
        hand()->JustPointerDown();
        hand()->JustPointerUp(crate->node()->Position() + Vec3(0, 0.3f, 0));
        // An expectation and not an assert, because a gtest assert cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(RunUntil([&] { return events->complete > 0; }));
        AwaitNormalTime();
        return crate;
    }

    std::unique_ptr<HandEvents> events;
};
}  // namespace

TEST_F(PlayerTest, EveryHandOfTheTableLoadsWithTheWholeRig) {
    const char* names[] = {"HandPunch",    "HandOct",          "HandMiton",     "HandTongs",
                           "HandRoboCrab", "HandElephantNose", "HandCrab",      "HandRobot",
                           "HandCat",      "HandShark",        "HandMagicHand", "HandDentures"};
    for (const char* name : names) {
        // Names the hand in a failure message, since all twelve share the same checks.
        SCOPED_TRACE(name);
        Node* node = Instantiate(*world, std::string("Hands/") + name);
        ASSERT_NE(node, nullptr);
        Hand* h = node->GetComponent<Hand>();
        ASSERT_NE(h, nullptr);
        ASSERT_NE(h->rigidbody, nullptr);
        Node* body = h->rigidbody->node();
        EXPECT_TRUE(h->rigidbody->IsKinematic());
        EXPECT_EQ(body->Layer(), Layers::Player);
        ASSERT_NE(h->collider, nullptr);
        // The collider must belong to the hand's own body, or its contacts would count for some
        // other body.
        EXPECT_EQ(h->collider->node()->GetComponentInParent<Rigidbody>(), h->rigidbody.Get());
        for (Node* point :
             {h->resetTransform.Get(), h->grabbedTransform.Get(), h->pullbackTransformForInstantThrow.Get()})
            EXPECT_NE(point, nullptr);
        ASSERT_TRUE(h->topGrabber && h->bottomGrabber && h->fixerGrabber);
        EXPECT_NE(h->topGrabber.Get(), h->bottomGrabber.Get());
        EXPECT_NE(h->bottomGrabber.Get(), h->fixerGrabber.Get());
        // The grabbers are of several joint types; the spelled-out list type turns them all into
        // plain joint pointers.
        for (Joint* j : std::initializer_list<Joint*>{h->topGrabber, h->bottomGrabber, h->fixerGrabber,
                                                      h->fixedJointGrabber, h->configurableJointGrabber}) {
            ASSERT_NE(j, nullptr);
            EXPECT_EQ(j->node(), body) << "a joint holds with the hand's body";
        }
        ASSERT_NE(h->animator, nullptr);
        ASSERT_NE(h->animator->RuntimeController(), nullptr);
        for (const char* trigger :
             {"triggerIdle", "triggerGrabReady", "triggerGrabbing", "triggerGrab", "triggerGrabLaunch"}) {
            bool found = false;
            // Name and type must both match: a bool parameter of the same name would not do.
            for (const auto& p : h->animator->RuntimeController()->Controller().parameters)
                found = found || (p.name == trigger && p.type == AnimatorParameterType::Trigger);
            EXPECT_TRUE(found) << trigger;
        }
        EXPECT_NE(h->trail, nullptr);
        EXPECT_NE(h->audioSource, nullptr);
        EXPECT_TRUE(h->punchSe && h->breakSE);
        // Each hand goes before the next one is loaded, so only one rig is tested at a time.
        world->Destroy(node);
    }
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

TEST_F(HandTest, ATapFliesOutInATenthWaitsAndComesBack) {
    hand()->JustPointerDown();
    EXPECT_EQ(hand()->GetHandState(), HandState::Grab);
    EXPECT_EQ(events->grab, 1);
    EXPECT_LT(Math::Distance(BodyPosition(), RestPoint()), 1e-4f) << "the aim pose starts at the rest point";
    Frames(3);
    hand()->JustPointerUp(kAir);
    // Scaled time, like the event times it is compared with.
    const double released = Time::SinceStart();
    EXPECT_TRUE(hand()->Punching());
    EXPECT_EQ(events->startPunch, 1);
    // The collider is on for the outward flight only; it is off again once the hand is extended,
    // so the way back catches nothing.
    EXPECT_TRUE(hand()->collider->Enabled());
    EXPECT_EQ(hand()->trail->time, hand()->TRAIL_TIME);

    ASSERT_TRUE(RunUntil([&] { return events->extended > 0; }));
    // The flight should take 0.1 s. The slack is about one frame, as events fall on frame
    // boundaries.
    EXPECT_NEAR(events->extendedTime - released, 0.1, 0.021);
    EXPECT_EQ(hand()->GetHandState(), HandState::EmptyHanded) << "empty-handed as soon as the flight ends";
    EXPECT_TRUE(hand()->Punching());
    EXPECT_FALSE(hand()->collider->Enabled());
    EXPECT_EQ(hand()->trail->time, 0);
    // One more frame runs before the position is read, so that the body has taken up the final
    // pose.
    Frame();
    EXPECT_LT(Math::Distance(BodyPosition(), kAir), 1e-3f) << "at the aim point";

    ASSERT_TRUE(RunUntil([&] { return events->complete > 0; }));
    // The wait and the way back together take 0.22 s, counted from the end of the outward flight.
    EXPECT_NEAR(events->completeTime - events->extendedTime, 0.1 + 0.12, 0.021);
    EXPECT_FALSE(hand()->Punching());
    Frame();
    EXPECT_LT(Math::Distance(BodyPosition(), RestPoint()), 1e-3f);
    // An empty return raises the complete event but not the grabbing one.
    EXPECT_EQ(events->grabbing, 0);
}

TEST_F(HandTest, APressDuringTheEmptyReturnCompletesItAtOnce) {
    hand()->JustPointerDown();
    hand()->JustPointerUp(kAir);
    ASSERT_TRUE(RunUntil([&] { return events->extended > 0; }));
    // Late enough to be on the way back, early enough that the 0.22 s after the extension are not
    // over, which the next line makes sure of.
    Frames(7);  // into the return
    ASSERT_EQ(events->complete, 0);
    // The polled input has to agree with the direct call below, as later frames read it too.
    input->pointerDown = true;
    hand()->JustPointerDown();
    // No frame has run since the press, so the return was finished inside the call itself.
    EXPECT_EQ(events->complete, 1) << "the return step ran";
    EXPECT_FALSE(hand()->Punching());
    EXPECT_EQ(hand()->GetHandState(), HandState::Grab);
    // At least two: the first press raised one, and the press during the return must raise
    // another.
    EXPECT_GE(events->grab, 2);
    EXPECT_LT(Math::Distance(BodyPosition(), RestPoint()), 1e-4f);
    Frames(3);
    EXPECT_LT(Math::Distance(BodyPosition(), RestPoint()), 0.2f) << "trembling at the rest point";
}

TEST_F(HandTest, ACatchIsHeldOnLayer12AndCarriedToTheHoldingPoint) {
    ThrowableObject* crate = CatchCrate();
    EXPECT_EQ(events->grabbing, 1);
    EXPECT_EQ(hand()->GetHandState(), HandState::Grabbed);
    EXPECT_TRUE(hand()->isGrabbing);
    EXPECT_EQ(hand()->GrabbedThrowable(), crate);
    EXPECT_EQ(crate->GetThrowableState(), ThrowableState::Grabbed);
    EXPECT_EQ(crate->node()->Layer(), Layers::Grabbed);
    ASSERT_NE(hand()->grabPoint, nullptr);
    // The catch holds by two joints, one to each end of the grab point, so both ends have to be
    // connected.
    EXPECT_EQ(hand()->topGrabber->ConnectedBody(), hand()->grabPoint->TopPoint());
    EXPECT_EQ(hand()->bottomGrabber->ConnectedBody(), hand()->grabPoint->BottomPoint());
    // The heavy drag keeps the held body from swinging about while it is carried.
    EXPECT_EQ(hand()->grabbedRigidbody->Drag(), 1000);
    Frames(30);
    EXPECT_LT(Math::Distance(BodyPosition(), hand()->grabbedTransform->Position()), 1e-3f);
    EXPECT_LT(Math::Distance(crate->node()->Position(), hand()->grabbedTransform->Position()), 1.5f)
        << "the crate hangs at the hand, where it was touched";
}

TEST_F(HandTest, AThrowReleasesAfterThePullBackTheSwingAndOnePhysicsStep) {
    // Two different pull-backs show that the release follows the setting and not a fixed delay.
    for (float pullback : {0.2f, 0.35f}) {
        SCOPED_TRACE(pullback);
        // Used as a duration in seconds: a larger value makes the throw later, not quicker.
        AbTests::PullbackSpeed = pullback;
        ThrowableObject* crate = CatchCrate();
        ASSERT_EQ(hand()->GetHandState(), HandState::Grabbed);
        // One unit above the crate and eight beyond it, so the direction of flight is easy to tell
        // from a simple drop.
        const Vec3 aim = crate->node()->Position() + Vec3(0, 1, 8);
        hand()->JustPointerDown();  // nothing while holding
        // The sequence runs in physics steps: count from the last one.
        const double pressed = Time::FixedTime();
        hand()->JustPointerUp(aim);
        // The line is written at the release of the pointer, before the throw itself. The log runs
        // on over both rounds, so the second one expects two.
        EXPECT_EQ(log.Count(LogLevel::Info, "投げた瞬間"), 1 + (pullback > 0.2f));
        ASSERT_TRUE(RunUntil([&] { return events->thrown > 0; }));
        // For 0.35 this is 0.35 + 0.17 = 0.52 s plus one physics step.
        const double expected = pullback + 0.17 + kStep;
        EXPECT_GE(events->thrownTime - pressed, expected - 1e-6);
        // Never early and at most one step late; the tiny margins only absorb rounding.
        EXPECT_LE(events->thrownTime - pressed, expected + kStep + 1e-6);

        EXPECT_EQ(hand()->GetHandState(), HandState::EmptyHanded);
        EXPECT_FALSE(hand()->isGrabbing);
        EXPECT_EQ(crate->GetThrowableState(), ThrowableState::Thrown);
        for (Joint* j : std::initializer_list<Joint*>{hand()->topGrabber, hand()->bottomGrabber})
            EXPECT_TRUE(!j->Enabled() && !j->ConnectedBody());
        EXPECT_EQ(crate->node()->Layer(), Layers::Grabbed) << "still held for this step";
        Frame();
        EXPECT_EQ(crate->node()->Layer(), Layers::Default);
        const Vec3 v = crate->GetRigidbody()->Velocity();
        // The dot product is the speed along the aim, so a fast throw in the wrong direction fails
        // too.
        EXPECT_GT(glm::dot(v, Math::Normalized(aim - crate->node()->Position())), 5.0f) << "flies at the aim";
        EXPECT_EQ(hand()->GrabbedThrowable(), crate) << "the catch is remembered after the throw";

        // Next round: the crate back in place.
        Frames(40);
        // State, speed, spin and place are all put back, because the second round must start from
        // the same catch as the first.
        crate->ResetObject();
        crate->KillVelocity();
        crate->GetRigidbody()->SetAngularVelocity(Vec3(0.0f));
        crate->node()->SetPositionAndRotation(Vec3(0, 0.4f, 6), Math::Identity());
        Frames(2);
        // Both counters are waited on as "above zero", so old values would end the next round's
        // waits at once.
        events->complete = 0;
        events->thrown = 0;
    }
}

TEST_F(HandTest, AThrowableWithoutAnActiveGrabPointIsNotAttached) {
    auto* crate = Find("Crate")->GetComponent<ThrowableObject>();
    // With every grab point off, the crate can still be touched but offers nothing for the joints
    // to hold.
    for (const auto& point : crate->grabPointList) point->node()->SetActive(false);
    hand()->JustPointerDown();
    hand()->JustPointerUp(crate->node()->Position() + Vec3(0, 0.3f, 0));
    // Waits for the end of the outward flight only, by which time the touch has happened.
    ASSERT_TRUE(RunUntil([&] { return events->extended > 0; }));
    EXPECT_EQ(crate->GetThrowableState(), ThrowableState::Grabbed) << "SetGrabbed came before the attach";
    EXPECT_FALSE(hand()->isGrabbing);
    EXPECT_EQ(hand()->GetHandState(), HandState::EmptyHanded);
    EXPECT_EQ(hand()->topGrabber->ConnectedBody(), nullptr);
    EXPECT_EQ(events->grabbing, 0);
    EXPECT_GE(HapticsStandIn::PlayedCount(), 1) << "the hit itself still counts";
}

TEST_F(HandTest, AnEnemyCaughtByThisLaunchIsNotCaughtAgainButStillTicksAndStops) {
    Node* enemyNode = world->CreateNode("Enemy", level->node());
    // Well away from the flight towards kAir, so the contacts that count are the ones the test
    // delivers itself.
    enemyNode->SetPosition(Vec3(4, 1, 6));
    Node* chest = world->CreateNode("Chest", enemyNode);
    auto* chestCollider = chest->AddComponent<BoxCollider>();
    auto* chestBody = chest->AddComponent<Rigidbody>();
    // Kinematic, so the chest stays put between the touches.
    chestBody->SetIsKinematic(true);
    auto* enemy = enemyNode->AddComponent<Enemy>();
    enemy->isFreePose = true;
    enemy->ragdollParts = {chestCollider};
    enemy->ragdollRigidbodies = {chestBody};
    Node* point = Instantiate(*world, "Prefabs/GrabPoint", chest);
    ASSERT_NE(point, nullptr);
    // The grab point is tied to the chest and listed on the enemy before Init runs.
    point->GetComponent<GrabPoint>()->ConnectToTarget(*chestBody);
    enemy->grabPointList = {point->GetComponent<GrabPoint>()};
    auto* parent = world->CreateNode("Enemies", level->node())->AddComponent<EnemyParent>();
    enemy->Init(*level, *parent);
    Frame();

    // First touch of this launch: stamped and grabbed, but no active grab point to hold.
    point->SetActive(false);
    hand()->JustPointerDown();
    hand()->JustPointerUp(kAir);
    // Read after the release, when the number of this launch is set.
    const int32_t launch = hand()->punchId;
    Touch(chest, chest->Position());
    // The enemy is stamped although the attach fails, and that stamp is what blocks a second catch
    // in the same launch.
    EXPECT_EQ(enemy->punchId, launch);
    EXPECT_TRUE(enemy->isGrabbed);
    EXPECT_FALSE(hand()->isGrabbing);
    EXPECT_EQ(HapticsStandIn::PlayedCount(), 1);
    EXPECT_FLOAT_EQ(HapticsStandIn::Last().amplitude, 0.2f);
    EXPECT_FLOAT_EQ(HapticsStandIn::Last().frequency, 0.0f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.1f);
    // Time must be back to normal first, or the slow-down checked after the second touch could be
    // left over from this one.
    AwaitNormalTime();

    // Second touch in the same launch: a grab point is there now, yet no second catch.
    point->SetActive(true);
    Touch(chest, chest->Position());
    // A repeated touch still gives its tick and its hit-stop; only the catch is left out.
    EXPECT_EQ(HapticsStandIn::PlayedCount(), 2);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.1f);
    EXPECT_FALSE(hand()->isGrabbing);
    EXPECT_NE(hand()->GetHandState(), HandState::Grabbed);

    // The next launch catches it.
    AwaitNormalTime();
    // The hand has to be home before the next press, so that the press starts a new launch with a
    // new number.
    ASSERT_TRUE(RunUntil([&] { return events->complete > 0; }));
    hand()->JustPointerDown();
    hand()->JustPointerUp(kAir);
    Touch(chest, chest->Position());
    // A new launch no longer matches the old stamp, so the same enemy can be caught again.
    EXPECT_EQ(enemy->punchId, launch + 1);
    EXPECT_EQ(hand()->GetHandState(), HandState::Grabbed);
    EXPECT_EQ(hand()->GrabbedThrowable(), enemy);
}

TEST_F(HandTest, ABreakableHitShattersAndStopsTimeTwiceAsLong) {
    struct Case {
        bool breakable;
        double stop;
    };
    // The plain box is the control: same place and same touch, but it stays whole and stops time
    // half as long.
    for (Case c : {Case{true, 0.2}, Case{false, 0.1}}) {
        SCOPED_TRACE(c.breakable);
        Node* box = world->CreateNode("Vase", level->node());
        box->SetPosition(Vec3(-3, 0.5f, 4));
        box->AddComponent<BoxCollider>();
        box->AddComponent<Rigidbody>();
        box->AddComponent<MeshFilter>()->primitive = PrimitiveType::Box;
        box->AddComponent<MeshRenderer>();
        if (c.breakable) box->AddComponent<Breakable>();
        Frame();
        // Ticks add up over both rounds, so each round counts from its own start.
        const int64_t ticks = HapticsStandIn::PlayedCount();
        Touch(box, box->Position());
        EXPECT_EQ(HapticsStandIn::PlayedCount(), ticks + 1);
        EXPECT_EQ(box->ActiveSelf(), !c.breakable);
        EXPECT_EQ(Fracture::ActiveFragmentCount(*world) > 0, c.breakable);
        double stopped = 0;
        // Short frames of 0.01 s measure the stop in real time: about 20 of them for 0.2 s and 10
        // for 0.1 s. Scaled time would show only a tenth of that.
        for (int i = 0; i < 100 && Time::TimeScale() < 1; ++i) {
            // The slow-down is flat: it stays at 0.1 until it ends, with no easing in or out.
            ASSERT_FLOAT_EQ(Time::TimeScale(), 0.1f);
            Frame(0.01);
            stopped += 0.01;
        }
        EXPECT_NEAR(stopped, c.stop, 0.011);
        // Fragments of the first box would otherwise be counted in the second round, which expects
        // none.
        Fracture::DeactivateAllFragments(*world);
    }
}

TEST_F(HandTest, FragmentsOnlyReachTheGimmickChecks) {
    Node* shard = world->CreateNode("Shard", level->node());
    // The tag is what sets this object apart. It also carries a breakable and a throwable, so a
    // hand that ignored the tag would shatter or catch it.
    shard->SetTag(std::string(Fracture::FragmentTag));
    shard->SetPosition(Vec3(-3, 0.5f, 4));
    shard->AddComponent<BoxCollider>();
    shard->AddComponent<Rigidbody>();
    shard->AddComponent<Breakable>();
    auto* throwable = shard->AddComponent<ThrowableObject>();
    int gimmicks = 0;
    shard->AddComponent<Gimic>()->onGimic.AddListener([&] { ++gimmicks; });
    Node* wall = world->CreateNode("Wall", level->node());  // static: no body at all
    wall->AddComponent<BoxCollider>();
    wall->AddComponent<Gimic>()->onGimic.AddListener([&] { ++gimmicks; });
    Frame();

    Touch(shard, shard->Position());
    Touch(wall, wall->Position());
    // One from the tagged shard and one from the wall, which has no body to be found by.
    EXPECT_EQ(gimmicks, 2);
    // No tick and no slow-down: neither touch counts as a hit.
    EXPECT_EQ(HapticsStandIn::PlayedCount(), 0);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(shard->ActiveSelf()) << "not shattered";
    EXPECT_EQ(throwable->GetThrowableState(), ThrowableState::Idle) << "not caught";
}

TEST_F(HandTest, ATouchedObjectRaisesItsGrabTrigger) {
    Node* crate = Find("Crate");
    int grabs = 0;
    crate->AddComponent<GrabTrigger>()->onGrab.AddListener([&] { ++grabs; });
    hand()->JustPointerDown();
    hand()->JustPointerUp(kAir);
    // The touched collider is on a child while the trigger sits on the crate, so the hand has to
    // find it from the part it touched.
    Touch(crate->Find("Band"), crate->Position() + Vec3(0, 0.4f, 0));
    EXPECT_EQ(grabs, 1);
    EXPECT_EQ(hand()->GetHandState(), HandState::Grabbed);
    Touch(crate, crate->Position());
    EXPECT_EQ(grabs, 1) << "one catch at a time";
}

namespace {
/// Records how far the hand had travelled each physics step and when a spark appeared.
struct LaunchProbe {
    // Static, because the engine creates the probe components and the test has no way to hand them
    // a target.
    static inline std::vector<float> steps;
    static inline std::vector<float> sparks;
    static inline Ref<Rigidbody> body;
    static inline Vec3 start{0.0f};
    // The straight distance from the start, not the length of the path, so it shrinks again on the
    // way back. It is zero while no body is set.
    static float Travelled() { return body ? Math::Distance(start, body->Position()) : 0.0f; }
};
struct StepSampler final : Component {
    void FixedUpdate() override { LaunchProbe::steps.push_back(LaunchProbe::Travelled()); }
};
struct SparkProbe final : Component {
    // An effect becomes active when it is played, so this notes how far the hand had come at that
    // moment.
    void OnEnable() override { LaunchProbe::sparks.push_back(LaunchProbe::Travelled()); }
};
}  // namespace

TEST_F(HandTest, EffectsOnTheLaunchPathPlayBeforeTheHandGetsThere) {
    // The type must be registered before the template is parsed, as the JSON refers to it by name.
    ComponentRegistry::Get().Register<SparkProbe>("SparkProbe");
    auto spark = Template::Parse(R"({"name": "Spark", "components": [{"type": "SparkProbe"}]})",
                                 "Effects/Spark.json", nullptr);
    ASSERT_NE(spark, nullptr);
    spark->SetPath("Effects/Spark");
    effect->prefabs.emplace_back(spark);
    // Runs after the new template is in the list, so that the effect is set up with the others.
    effect->Init();
    LaunchProbe::steps.clear();
    // Cleared after Init, so that a probe switched on during the set-up is not taken for a played
    // effect.
    LaunchProbe::sparks.clear();
    LaunchProbe::body = hand()->GetRigidbody();
    LaunchProbe::start = RestPoint();
    world->CreateNode("Sampler")->AddComponent<StepSampler>();

    // A dry run gives the distances the launch reaches step by step.
    hand()->JustPointerDown();
    // Measured again after the press, because the flight starts from the aim pose.
    LaunchProbe::start = BodyPosition();
    hand()->JustPointerUp(kAir);
    ASSERT_TRUE(RunUntil([&] { return events->extended > 0; }));
    std::vector<float> path;
    // Keeps rising distances only: 0, 0, 0.5, 1.0, 1.0, 0.6 becomes 0.5, 1.0. Waiting and the way
    // back drop out.
    for (float d : LaunchProbe::steps)
        if (d > 1e-4f && (path.empty() || d > path.back() + 1e-4f)) path.push_back(d);
    // The panels below use the entries 1 and 3, so four are needed.
    ASSERT_GE(path.size(), 4u);
    ASSERT_TRUE(RunUntil([&] { return events->complete > 0; }));

    // Thin trigger panels across the path, each with a hit effect, just beyond two of those distances:
    // without the lead the hand would have to pass them first.
    const Vec3 u = Math::Normalized(kAir - LaunchProbe::start);
    // At path[1] the first panel is 0.1 ahead, inside the lead of 0.15, so its spark is due in
    // that very step; the same goes for path[3].
    const float faces[] = {path[1] + 0.1f, path[3] + 0.1f};
    for (float face : faces) {
        Node* panel = world->CreateNode("Panel", level->node());
        // The panel is 0.02 thick, so its centre lies 0.01 behind the face. Turning it along the
        // flight makes the thin side meet the hand.
        panel->SetPositionAndRotation(LaunchProbe::start + u * (face + 0.01f), Math::LookRotation(u));
        auto* box = panel->AddComponent<BoxCollider>();
        box->SetSize(Vec3(1, 1, 0.02f));
        // Triggers do not stop the hand, so the second launch covers the same distances as the dry
        // run.
        box->SetIsTrigger(true);
        panel->AddComponent<ObjectHitEffect>()->_particlePrefab.Set(spark);
    }
    Frame();
    LaunchProbe::steps.clear();
    hand()->JustPointerDown();
    hand()->JustPointerUp(kAir);
    // The dry run already counted one extension, so the second launch is over at two.
    ASSERT_TRUE(RunUntil([&] { return events->extended > 1; }));
    ASSERT_EQ(LaunchProbe::sparks.size(), 2u);
    EXPECT_NEAR(LaunchProbe::sparks[0], path[1], 1e-3f) << "fired 0.15 before the panel, not at it";
    EXPECT_NEAR(LaunchProbe::sparks[1], path[3], 1e-3f);
    EXPECT_LT(LaunchProbe::sparks[0], faces[0]);
    // The probe is static and outlives the test, so it lets go of the body here.
    LaunchProbe::body = nullptr;
}

namespace {
/// Where in the hand's cycle the level (or the hand alone) goes away.
enum class CyclePhase { Aim, Launch, Catch, Return, PullBack, Swing, Release };
// The names must stay in the order of the enum, since its value is the index.
const char* Name(CyclePhase p) {
    constexpr const char* names[] = {"aim", "launch", "catch", "return", "pull-back", "swing", "release"};
    return names[static_cast<int>(p)];
}
}  // namespace

TEST_F(PlayerTest, EndingTheLevelOrChangingTheHandAtAnyPhaseLeavesNothingRunning) {
    for (bool wholeLevel : {true, false}) {
        // The phases are compared by order: each run goes through all the steps up to its own
        // phase and stops there. Seven phases and two endings make 14 runs.
        for (CyclePhase phase : {CyclePhase::Aim, CyclePhase::Launch, CyclePhase::Catch, CyclePhase::Return,
                                 CyclePhase::PullBack, CyclePhase::Swing, CyclePhase::Release}) {
            SCOPED_TRACE(std::string(Name(phase)) + (wholeLevel ? ", level ends" : ", hand changes"));
            // The round before may have been cut off in the middle of a hit-stop.
            Time::SetTimeScale(1);
            ASSERT_NE(LoadLevel(), nullptr);
            Hand& h = *hand();
            HandEvents events(h);
            // A failed assert in here leaves only the lambda; the test marks the failure and
            // carries on with the next step.
            auto until = [&](const std::function<bool()>& done) {
                for (int i = 0; i < 400 && !done(); ++i) Frame();
                ASSERT_TRUE(done());
            };
            Node* crate = Find("Crate");
            const Vec3 aim = crate->Position() + Vec3(0, 1, 8);
            h.JustPointerDown();
            Frames(2);
            if (phase >= CyclePhase::Launch) {
                h.JustPointerUp(crate->Position() + Vec3(0, 0.3f, 0));
                Frames(2);
            }
            // The hand counts as holding from the touch on, while the grabbing event awaited for
            // the next phase comes later.
            if (phase >= CyclePhase::Catch) until([&] { return h.GetHandState() == HandState::Grabbed; });
            if (phase >= CyclePhase::Return) until([&] { return events.grabbing > 0; });
            if (phase >= CyclePhase::PullBack) {
                until([&] { return events.complete > 0; });
                // The hit-stop of the catch must be over, or the frames counted below would cover
                // far less of the throw.
                for (int i = 0; i < 100 && Time::TimeScale() < 1; ++i) Frame();
                h.JustPointerUp(aim);
                Frames(3);
            }
            // The pull-back's length in steps plus three more puts the end inside the swing.
            if (phase >= CyclePhase::Swing) Frames(static_cast<int>(AbTests::PullbackSpeed / kStep) + 3);
            if (phase >= CyclePhase::Release) until([&] { return events.thrown > 0; });

            if (wholeLevel) {
                // As the game loop ends a level.
                level->node()->SetActive(false);
                world->Destroy(level->node());
            } else {
                // Here the level and the caught crate stay, so anything still tied to the hand has
                // to let go of it by itself.
                world->Destroy(h.node());
            }
            // Time enough for a forgotten routine to wake up and touch what is gone, which would
            // show in the log.
            Frames(40);
            EXPECT_EQ(world->Routines().RunningCount(), 0u);
            if (!wholeLevel) world->Destroy(level->node());
            Frames(1);
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
    EXPECT_EQ(log.Count(LogLevel::Exception, ""), 0);
}

namespace {
/// How far the ragdoll's joints have come apart: the largest gap between a joint's two anchors.
float WorstJointGap(const Enemy& enemy) {
    // Stays zero if no joint qualifies, so an intact ragdoll and one without joints look alike.
    float worst = 0;
    for (const Ref<Rigidbody>& part : enemy.ragdollRigidbodies) {
        if (!part) continue;
        for (CharacterJoint* joint : part->node()->GetComponents<CharacterJoint>()) {
            Rigidbody* other = joint->ConnectedBody();
            // A joint that is off or not connected to a body has no second anchor to be apart
            // from.
            if (!other || !joint->Enabled()) continue;
            // Each anchor is local to its own body, so both are turned into world space before the
            // gap is measured.
            const Vec3 a = part->node()->TransformPoint(joint->Anchor());
            const Vec3 b = other->node()->TransformPoint(joint->ConnectedAnchor());
            worst = std::max(worst, Math::Distance(a, b));
        }
    }
    return worst;
}
}  // namespace

// Bounds: the head stays within 0.1 m of its resting distance from the hips, and no joint of the
// ragdoll opens by more than 5 cm (a torn enemy opened them by metres).
TEST_F(PlayerTest, AHeldEnemyKeepsItsShapeThroughTheCarryTheHoldAndTheSwing) {
    ASSERT_NE(LoadLevel("Levels/Level01"), nullptr);
    ASSERT_FALSE(level->enemyParent->enemies.empty());
    Enemy& enemy = *level->enemyParent->enemies.front();
    Node* head = enemy.node()->Find("Hips/Spine/Chest/Head");
    Node* hips = enemy.node()->Find("Hips");
    ASSERT_TRUE(head && hips);
    HandEvents events(*hand());
    // Lets the enemy settle into its pose before the resting distance is taken.
    Frames(10);
    const float rest = Math::Distance(head->Position(), hips->Position());
    hand()->JustPointerDown();
    Frames(2);
    hand()->JustPointerUp(enemy._chest->Position());
    for (int i = 0; i < 200 && events.grabbing == 0; ++i) Frame();
    ASSERT_EQ(hand()->GetHandState(), HandState::Grabbed);
    float longest = 0, worstGap = 0;
    // Keeps the largest value of every frame, so a joint that opens briefly and closes again is
    // still caught.
    auto measure = [&] {
        Frame();
        longest = std::max(longest, Math::Distance(head->Position(), hips->Position()));
        worstGap = std::max(worstGap, WorstJointGap(enemy));
    };
    for (int i = 0; i < 150; ++i) measure();  // the carry back, then three seconds held
    EXPECT_LT(longest, rest + 0.1f);
    EXPECT_LT(worstGap, 0.05f);

    hand()->JustPointerUp(hips->Position() + Vec3(0, 1, 8));
    for (int i = 0; i < 100 && events.thrown == 0; ++i) measure();  // pull-back and swing
    ASSERT_EQ(events.thrown, 1);
    // The maxima are not reset after the hold, so these bounds cover the carry, the hold and the
    // swing together.
    EXPECT_LT(longest, rest + 0.1f);
    EXPECT_LT(worstGap, 0.05f);
    Frame();
    // Guards against a ragdoll that keeps its shape only because the throw has been slowed down.
    EXPECT_GT(Math::Length(hips->GetComponent<Rigidbody>()->Velocity()), 5.0f) << "the throw still flies";
}
