// Throwable objects, grab points and the small reaction components.
#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/core/scene_event.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/joint.h"
#include "game/gimmicks/gimic.h"
#include "game/player/grab_point.h"
#include "game/player/object_hit_effect.h"
#include "game/player/stick_and_release.h"
#include "game/player/throwable_object.h"
#include "tests/game/player/player_fixture.h"

namespace {
class ThrowableTest : public PlayerTest {
protected:
    /// A box with a body and a ThrowableObject with one grab point root per entry of `roots`,
    /// placed high above everything and without gravity of any kind, so only the test moves it.
    ThrowableObject* Box(Node* parent, Vec3 scale, std::initializer_list<Vec3> roots = {{0, 0.5f, 0}}) {
        // `parent` may be null, which puts the box at the top of the world.
        Node* n = world->CreateNode("Box", parent);
        n->SetPosition(Vec3(0, 50, 0));
        n->SetLocalScale(scale);
        n->AddComponent<BoxCollider>();
        auto* rb = n->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        auto* t = n->AddComponent<ThrowableObject>();
        // This is the object's own extra acceleration. It is separate from the body's gravity,
        // switched off above, so both have to be disabled.
        t->gravity = 0;
        // The references are filled in before the first frame, because the grab points are built
        // from them when the object starts. Callers must run a frame before they read
        // `grabPointList`.
        t->rigidbody = rb;
        t->rigidbodyList = {rb};
        for (Vec3 p : roots) {
            Node* r = world->CreateNode("GrabRoot", n);
            r->SetLocalPosition(p);
            t->grabPointRootList.emplace_back(r);
        }
        return t;
    }
    static Rigidbody* Body(ThrowableObject* t) { return t->GetRigidbody(); }
};
}  // namespace

// The grab point's local scale is kGrabPointScale divided by the object's scale, multiplied by its
// parents' scales up to `root`. With parent 0.5 and own 2 the product is 1 and gives k, but
// without a root only the own 2 counts and gives k / 2.
TEST_F(ThrowableTest, GrabPointsHaveTheSameWorldSizeWhateverTheScaleChain) {
    struct Case {
        Vec3 parentScale;
        Vec3 ownScale;
        bool parentIsRoot;
        Vec3 expected;
    };
    const float k = ThrowableObject::kGrabPointScale;
    const Case cases[] = {
        {Vec3(0.5f), Vec3(2), true, Vec3(k)},
        {Vec3(0.5f), Vec3(2), false, Vec3(k / 2)},
        {Vec3(1), Vec3(1, 2, 4), false, Vec3(k, k / 2, k / 4)},
    };
    for (const Case& c : cases) {
        Node* parent = world->CreateNode("Parent");
        parent->SetLocalScale(c.parentScale);
        ThrowableObject* t = Box(parent, c.ownScale);
        // Set before the frame that creates the grab points, as their scale is worked out then.
        if (c.parentIsRoot) t->root = parent;
        Frame();
        ASSERT_EQ(t->grabPointList.size(), 1u);
        GrabPoint* point = t->grabPointList[0];
        const Vec3 s = point->node()->LocalScale();
        EXPECT_NEAR(s.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(s.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(s.z, c.expected.z, 1e-4f);
        // The point sits exactly at its root node, so the root's position alone decides where the
        // object can be held.
        EXPECT_EQ(point->node()->LocalPosition(), Vec3(0.0f));
        EXPECT_NE(point->TopPoint(), nullptr);
        EXPECT_EQ(point->topJoint->ConnectedBody(), Body(t)) << "the grab point hangs on the object";
        EXPECT_FALSE(point->TopPoint()->AutomaticCenterOfMass());
    }

    Node* parent = world->CreateNode("Parent");
    ThrowableObject* t = Box(parent, Vec3(2));
    Frame();
    // Changes the scale after the points exist. They are corrected by the explicit call below:
    // from k / 2 to k / 4.
    t->node()->SetLocalScale(Vec3(4));
    t->RecalculateGrabPointScale();
    EXPECT_NEAR(t->grabPointList[0]->node()->LocalScale().y, k / 4, 1e-4f);
}

// Roots 0 and 2 share one place, 2.5 below the query point, and root 1 is 3.5 away. Switching
// points off one by one then shows the order of choice.
TEST_F(ThrowableTest, TheNearestActiveGrabPointWinsAndTiesGoToTheFirst) {
    ThrowableObject* t = Box(nullptr, Vec3(1), {{0, 0.5f, 0}, {0, -0.5f, 0}, {0, 0.5f, 0}});
    Frame();
    ASSERT_EQ(t->grabPointList.size(), 3u);
    const Vec3 above = t->node()->Position() + Vec3(0, 3, 0);
    EXPECT_EQ(t->GetNearestGrabPoint(above), t->grabPointList[0]) << "equal distances: the first";
    // Switches off the root node above the point, so the search has to respect inactive parents.
    // The later steps switch off the point's own node.
    t->grabPointList[0]->node()->Parent()->SetActive(false);
    EXPECT_EQ(t->GetNearestGrabPoint(above), t->grabPointList[2]);
    t->grabPointList[2]->node()->SetActive(false);
    EXPECT_EQ(t->GetNearestGrabPoint(above), t->grabPointList[1]);
    t->grabPointList[1]->node()->SetActive(false);
    // With no active point left the result is null, so callers must check it.
    EXPECT_EQ(t->GetNearestGrabPoint(above), nullptr);
}

TEST_F(ThrowableTest, HeldObjectsLeaveTheAimLayersUntilOneStepAfterTheThrow) {
    ThrowableObject* t = Box(nullptr, Vec3(1));
    // Frozen in advance, to show that being grabbed releases every constraint.
    Body(t)->SetConstraints(RigidbodyConstraints::FreezeAll);
    Frame();
    t->SetGrabbed();
    EXPECT_EQ(t->GetThrowableState(), ThrowableState::Grabbed);
    EXPECT_EQ(t->node()->Layer(), Layers::Grabbed);
    EXPECT_EQ(Body(t)->Constraints(), RigidbodyConstraints::None);

    // A zero direction pushes nothing but still throws.
    t->Throw(t->node()->Position(), Vec3(0.0f), 150);
    EXPECT_EQ(t->GetThrowableState(), ThrowableState::Thrown);
    // Still on the held layer straight after the throw. The change back waits for the next physics
    // step.
    EXPECT_EQ(t->node()->Layer(), Layers::Grabbed);
    Frame();
    EXPECT_EQ(t->node()->Layer(), Layers::Default) << "restored after one physics step";
    // Also catches a bad division: normalising a zero direction could give NaN, and NaN fails this
    // comparison.
    EXPECT_LT(Math::Length(Body(t)->Velocity()), 1e-4f);
    for (const auto& point : t->grabPointList) EXPECT_LT(Math::Length(point->TopPoint()->Velocity()), 1e-4f);
    t->ResetObject();
    EXPECT_EQ(t->GetThrowableState(), ThrowableState::Idle);
}

TEST_F(ThrowableTest, AThrowPushesAlongItsDirectionAndKillVelocityStopsEveryBody) {
    ThrowableObject* t = Box(nullptr, Vec3(1));
    Frame();
    t->Throw(t->node()->Position(), Vec3(0, 0, 3), 10);
    Frame();
    const Vec3 v = Body(t)->Velocity();
    // Only a lower bound, because the final speed depends on the masses of the box and its grab
    // rig.
    EXPECT_GT(v.z, 1.0f);
    EXPECT_NEAR(v.x, 0, 1e-3f);
    t->KillVelocity();
    // Exact zero with no frame in between, so KillVelocity must clear the bodies itself and not
    // leave it to damping.
    EXPECT_EQ(Body(t)->Velocity(), Vec3(0.0f));
    for (const auto& point : t->grabPointList) {
        EXPECT_EQ(point->TopPoint()->Velocity(), Vec3(0.0f));
        EXPECT_EQ(point->BottomPoint()->Velocity(), Vec3(0.0f));
    }
}

TEST_F(ThrowableTest, GrabRigsJoinTheSimulationFromTheCatchUntilTheThrownObjectIsStill) {
    ThrowableObject* t = Box(nullptr, Vec3(1), {{0, 0.5f, 0}, {0, -0.5f, 0}});
    Frame();
    // Counts the grab points whose rig is in the simulation now: 0 at rest, 2 while the box is
    // held or flying.
    auto simulated = [&] {
        int n = 0;
        for (const auto& point : t->grabPointList) n += point->Simulated();
        return n;
    };
    // Taken while the rigs are out of the simulation. The body carries their mass then, gives it
    // up at the catch, and must have exactly this value again at the end.
    const float mass = Body(t)->Mass();
    EXPECT_EQ(simulated(), 0) << "out until a hand catches it";
    t->SetGrabbed();
    EXPECT_EQ(simulated(), 2);
    EXPECT_LT(Body(t)->Mass(), mass) << "the rigs carry their own mass again";
    t->Throw(t->node()->Position(), Vec3(0, 0, 1), 30);
    Frame();
    EXPECT_EQ(simulated(), 2) << "in flight";
    // Brings the flight to an end at once. The rigs go only when the object is found to be still,
    // so frames have to run afterwards.
    t->KillVelocity();
    Frame();
    Frame();
    EXPECT_EQ(simulated(), 0) << "the rigs leave once it is still";
    EXPECT_FLOAT_EQ(Body(t)->Mass(), mass);
}

TEST_F(ThrowableTest, ExtraGravityAcceleratesIndependentlyOfMass) {
    for (float mass : {1.0f, 20.0f}) {
        // No grab roots, so no rig can shift mass to or from the body during the measurement.
        ThrowableObject* t = Box(nullptr, Vec3(1), {});
        t->gravity = -10;
        Body(t)->SetMass(mass);
        Frame();
        // Read after the first frame, so only the five steps that follow are measured.
        const float before = Body(t)->Velocity().y;
        Frames(5);
        // Five steps of 0.02 seconds at -10 change the speed by -1, for both masses.
        EXPECT_NEAR(Body(t)->Velocity().y - before, -10 * 5 * kStep, 1e-3f) << "mass " << mass;
    }
}

// Three attempts to stick: the first holds, the second comes one step after the release and is
// refused, the third comes 0.12 seconds after it and holds again.
TEST_F(ThrowableTest, StickAndReleaseHoldsUntilReleasedThenWaitsBeforeSticking) {
    Node* wall = world->CreateNode("Wall");
    wall->AddComponent<BoxCollider>();
    Rigidbody* wallBody = wall->AddComponent<Rigidbody>();
    ThrowableObject* t = Box(nullptr, Vec3(1), {});
    auto* stick = t->node()->AddComponent<StickAndRelease>();
    stick->rigidbodyToStick = Body(t);
    Frame();
    // Filled in by hand. The wall is at the origin and the box at height 50, so the two do not
    // really touch.
    Collision hit;
    hit.rigidbody = wallBody;
    hit.node = wall;

    stick->StickTo(hit);
    Joint* joint = t->node()->GetComponent<Joint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->ConnectedBody(), wallBody);
    stick->Release();
    // The joint is looked for only after a frame, and fetched anew each time, because the old
    // pointer must not be used after the release.
    Frame();
    EXPECT_EQ(t->node()->GetComponent<Joint>(), nullptr) << "the joint is gone";
    stick->StickTo(hit);
    EXPECT_EQ(t->node()->GetComponent<Joint>(), nullptr) << "too soon after the release";
    // Another 0.1 seconds, enough for the waiting time to run out.
    Frames(5);
    stick->StickTo(hit);
    ASSERT_NE(t->node()->GetComponent<Joint>(), nullptr);
    EXPECT_EQ(t->node()->GetComponent<Joint>()->ConnectedBody(), wallBody);
}

TEST_F(ThrowableTest, HitEffectsTurnTheirTemplateFromUpOntoTheNormal) {
    auto spark =
        Template::Parse(R"({"name": "Spark", "rotation": [0, 90, 0]})", "Effects/Spark.json", nullptr);
    ASSERT_NE(spark, nullptr);
    spark->SetPath("Effects/Spark");
    // The template is registered before Init, so the effect manager knows it when the hit effect
    // asks for it.
    effect->prefabs.emplace_back(spark);
    effect->Init();
    auto* hitEffect = world->CreateNode("Lamp")->AddComponent<ObjectHitEffect>();
    hitEffect->_particlePrefab.Set(spark);

    hitEffect->Play(Vec3(1, 2, 3), Vec3(0, 0, -1));
    // Played effects appear below the effect manager's node, under the name of their template.
    Node* instance = effect->node()->Find("Spark");
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->Position(), Vec3(1, 2, 3));
    // The right-hand rotation applies first: up is turned onto the normal, then the template's own
    // 90 degrees about y are added. Swapping the factors would give a different rotation.
    const Quat expected = Math::Euler(0, 90, 0) * Math::FromToRotation(Vec3(0, 1, 0), Vec3(0, 0, -1));
    EXPECT_LT(Math::Angle(instance->Rotation(), expected), 0.01f);
}

// Checks the wiring by data alone: the template names the target and the method, and the event's
// collision has to arrive as the argument.
TEST_F(ThrowableTest, StickToIsWiredFromATemplateAndTakesTheContactOfTheEvent) {
    std::string error;
    // The "." in the references means the node itself, so the event calls the StickAndRelease
    // beside it and that component sticks its own body.
    auto prop = Template::Parse(R"({"name": "Prop", "components": [
        {"type": "Rigidbody", "useGravity": false},
        {"type": "BoxCollider"},
        {"type": "StickAndRelease", "rigidbodyToStick": "."},
        {"type": "Gimic", "onGimic": [{"target": ".", "method": "StickAndRelease.StickTo"}]}]})",
                                "Prop.json", &error);
    ASSERT_NE(prop, nullptr) << error;
    Node* node = prop->Instantiate(*world);
    // Far from the wall at the origin, so a joint can come only from the events raised below.
    node->SetPosition(Vec3(0, 50, 0));
    Node* wall = world->CreateNode("Wall");
    wall->AddComponent<BoxCollider>();
    Rigidbody* wallBody = wall->AddComponent<Rigidbody>();
    Frame();
    SceneEvent& event = node->GetComponent<Gimic>()->onGimic;

    event.Invoke();  // raised without a contact: nothing to stick to
    EXPECT_EQ(node->GetComponent<Joint>(), nullptr);
    // The call without a contact must be reported exactly once and leave no joint behind, which
    // keeps the next check meaningful.
    EXPECT_EQ(log.Count(LogLevel::Error, "\"StickTo\" needs a collision"), 1);

    Collision hit;
    hit.rigidbody = wallBody;
    hit.node = wall;
    event.Invoke(hit);
    ASSERT_NE(node->GetComponent<Joint>(), nullptr);
    EXPECT_EQ(node->GetComponent<Joint>()->ConnectedBody(), wallBody);
}
