// What rides on the hand or on what it hits: the ability orb, the octopus's tentacle chains and its
// ride until it is thrown, and the goo that sticks to a ragdoll part.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/character_joint.h"
#include "engine/physics/collision.h"
#include "engine/physics/hinge_joint.h"
#include "game/levelscripts/held_abilities.h"
#include "game/levelscripts/held_attachments.h"
#include "game/player/throwable_object.h"
#include "tests/game/enemies/enemy_test_world.h"

namespace {
// Checks things that attach themselves to a hand or a ragdoll part. The tests build small node
// trees, then call the scripts' trigger and collision handlers directly, so no case depends on the
// physics engine finding a contact. Stepping the world afterwards lets the scripts start and
// follow what they took. Targets come from a living enemy whose bones are looked up by path, and
// the shared log shows how often a script reported something.
class HeldAttachments : public EnemyTestWorld {
protected:
    /// A ragdoll part of a living enemy standing at `position`.
    Node* LivingPart(Vec3 position, const std::string& bone = "Hips/Spine/Chest") {
        Enemy* enemy = SpawnEnemy(position);
        StartLevel();
        Steps(1);
        return enemy->node()->Find(bone);
    }
    // The result is dereferenced unchecked, so the node passed in must already carry a collider.
    // Asking for the base type also finds a sphere collider such as the fist's.
    static Collider& ColliderOf(Node* node) { return *node->GetComponent<Collider>(); }
};
}  // namespace

TEST_F(HeldAttachments, TheOrbIsCollectedByTheHandAndRidesItsPalmMarkingEachPartOnce) {
    Node* part = LivingPart(Vec3(0, 0, 6));
    Node* orb = world->CreateNode("Orb", level->node());
    orb->SetPosition(Vec3(0, 1, 3));
    orb->AddComponent<SphereCollider>()->SetIsTrigger(true);
    Node* shell = world->CreateNode("Shell", orb);
    auto* ability = orb->AddComponent<PlayerAbility>();
    ability->positionOffset = Vec3(0, 0.2f, 0);
    ability->effectTransform.Load("Prefabs/Held/AbilitySpark");
    auto* setter = orb->AddComponent<PlayerGrabAbilitySetter>();
    setter->orbMeshParent = shell;
    setter->ability = ability;

    Node* fist = world->CreateNode("Fist", level->node());
    fist->SetLayer(Layers::Player);
    fist->AddComponent<SphereCollider>();
    fist->AddComponent<CharacterJoint>();  // the hand's grabbers: never taken for a part
    // The palm sits two levels below the fist, so the orb has to search deeper than the fist's
    // direct children to find it.
    Node* palm = world->CreateNode("palm", world->CreateNode("Model", fist));
    Node* stranger = world->CreateNode("Stranger", level->node());
    stranger->AddComponent<SphereCollider>();

    // Both touches come before the hand's, and neither may collect the orb: one node is on its
    // default layer, the other is a real ragdoll part.
    setter->OnTriggerEnter(ColliderOf(stranger));
    setter->OnTriggerEnter(ColliderOf(part));
    EXPECT_FALSE(setter->Collected()) << "only a collider on the Player layer collects it";
    setter->OnTriggerEnter(ColliderOf(fist));
    ASSERT_TRUE(setter->Collected());
    EXPECT_FALSE(shell->ActiveSelf());
    EXPECT_EQ(orb->Layer(), Layers::NonTarget);

    // From then on, every frame, it sits at the palm wherever the palm goes.
    for (Vec3 at : {Vec3(1, 2, 3), Vec3(-2, 1, 5)}) {
        fist->SetPosition(at);
        Steps(1);
        EXPECT_LT(Math::Distance(orb->Position(), palm->Position() + Vec3(0, 0.2f, 0)), 1e-4f);
    }

    // Counts direct children only, by the last segment of the prefab path loaded above. Each
    // comparison adds 0 or 1.
    auto sparks = [&](Node* n) {
        int count = 0;
        for (const auto& child : n->Children()) count += child->Name() == "AbilitySpark";
        return count;
    };
    setter->OnTriggerEnter(ColliderOf(part));
    setter->OnTriggerEnter(ColliderOf(part));
    // The fist has a CharacterJoint just as a ragdoll part may, so a joint alone must not be
    // enough to earn a spark.
    setter->OnTriggerEnter(ColliderOf(fist));
    EXPECT_EQ(sparks(part), 1) << "once per part";
    EXPECT_EQ(sparks(fist), 0);
    // The part was touched three times in all, once before the orb was collected, yet only one
    // line is logged.
    EXPECT_EQ(log.Count(LogLevel::Info, "OnGrabChest"), 1);
}

TEST_F(HeldAttachments, TheOctopusHangsHingeChainsOfShrinkingMassAndRidesThePartItMeetsUntilThrown) {
    Node* octopus = world->CreateNode("Octopus", level->node());
    octopus->SetPosition(Vec3(3, 1.2f, 6));
    auto* root = octopus->AddComponent<Rigidbody>();
    root->SetMass(2);
    root->SetUseGravity(false);
    // With the root's position frozen, the chain hangs from a fixed point and the distances
    // measured below are the chain's own.
    root->SetConstraints(RigidbodyConstraints::FreezePosition);
    auto* mainCollider = octopus->AddComponent<SphereCollider>();
    mainCollider->SetRadius(0.2f);
    Node* tentacle = world->CreateNode("Tentacle", octopus);
    // Two links in a row, a third under the second, and one that brings its own body.
    Node* a = world->CreateNode("A", tentacle);
    Node* b = world->CreateNode("B", tentacle);
    Node* c = world->CreateNode("C", b);
    Node* own = world->CreateNode("Own", tentacle);
    // The counter goes up before use, so the links sit 0.1, 0.2, 0.3 and 0.4 below their parents.
    // C is under B, which puts it 0.2 + 0.3 = 0.5 below the octopus.
    for (int i = 0; Node * n : {a, b, c, own}) n->SetLocalPosition(Vec3(0, -0.1f * float(++i), 0));
    own->AddComponent<Rigidbody>()->SetMass(7);
    // Kept inactive until the fields are filled, so the script does not start and build its chain
    // from default values.
    octopus->SetActive(false);
    auto* script = octopus->AddComponent<Octopus>();
    script->tentacleRootList = {tentacle};
    script->rootRigid = root;
    script->massRatio = 0.5f;
    script->inertiaTensor = 0.003f;
    script->colliderScale = 0.05f;
    octopus->SetActive(true);
    Steps(1);

    // Each mass is the previous body's times massRatio: 2 x 0.5 = 1, then 0.5, then 0.25. A and B
    // are siblings, yet B hinges to A, not to the root: links are joined in the order they are
    // met.
    const struct {
        Node* link;
        Rigidbody* previous;
        float mass;
    } chain[] = {
        {a, root, 1.0f}, {b, a->GetComponent<Rigidbody>(), 0.5f}, {c, b->GetComponent<Rigidbody>(), 0.25f}};
    for (const auto& link : chain) {
        SCOPED_TRACE(link.link->Name());
        EXPECT_EQ(link.link->Layer(), Layers::NonTarget);
        auto* body = link.link->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FLOAT_EQ(body->Mass(), link.mass);
        EXPECT_NEAR(body->InertiaTensor().x, 0.003f, 1e-6f);
        EXPECT_NEAR(body->InertiaTensor().z, 0.003f, 1e-6f);
        auto* hinge = link.link->GetComponent<HingeJoint>();
        ASSERT_NE(hinge, nullptr);
        EXPECT_EQ(hinge->ConnectedBody(), link.previous);
        auto* sphere = link.link->GetComponent<SphereCollider>();
        ASSERT_NE(sphere, nullptr);
        EXPECT_FLOAT_EQ(sphere->Radius(), 0.05f);
    }
    EXPECT_FLOAT_EQ(own->GetComponent<Rigidbody>()->Mass(), 7) << "a link with a body keeps it";
    // Bringing a body exempts a link from being hinged into the chain, but not from the layer
    // change.
    EXPECT_EQ(own->GetComponent<HingeJoint>(), nullptr);
    EXPECT_EQ(own->Layer(), Layers::NonTarget);

    Steps(20);
    // C starts 0.5 away, so 0.6 leaves little room for stretching, while the lower bound catches a
    // chain that collapses onto the root.
    EXPECT_GT(Math::Distance(c->Position(), octopus->Position()), 0.05f) << "the chain holds together";
    EXPECT_LT(Math::Distance(c->Position(), octopus->Position()), 0.6f);

    Node* part = LivingPart(Vec3(0, 0, 6));
    Node* other = part->Parent()->Parent();  // the hips
    // A collision with nothing filled in must be ignored, not taken as a target.
    script->OnCollisionEnter(Collision{});
    EXPECT_EQ(script->Target(), nullptr);
    script->OnTriggerEnter(ColliderOf(part));
    script->OnTriggerEnter(ColliderOf(other));
    EXPECT_EQ(script->Target(), part) << "the first part only";
    // The octopus's own collider stays off for the whole ride, and the steps further down check
    // when it returns.
    EXPECT_FALSE(mainCollider->Enabled());
    Steps(2);
    // A step behind the animated part at most.
    EXPECT_LT(Math::Distance(root->Position(), part->Position()), 0.05f);

    // Caught and thrown again, it comes back solid.
    auto* throwable = octopus->AddComponent<ThrowableObject>();
    throwable->rigidbody = root;
    throwable->rigidbodyList = {root};
    Steps(1);
    throwable->SetGrabbed();
    Steps(1);
    // Being grabbed is not enough to make it solid again; only the throw that follows does that.
    EXPECT_FALSE(mainCollider->Enabled());
    throwable->Throw(octopus->Position(), Vec3(0, 0, 1), 1);
    Steps(1);
    EXPECT_TRUE(mainCollider->Enabled());
}

TEST_F(HeldAttachments, GooSticksToTheFirstLivingPartByTriggerOrByHit) {
    for (StickCollisionType type : {StickCollisionType::Trigger, StickCollisionType::Collision}) {
        SCOPED_TRACE(int(type));
        // The enum's number spaces the passes three units apart, so the second pair of enemies
        // does not stand inside the first.
        Node* part = LivingPart(Vec3(0, 0, 6 + 3 * float(type)));
        Node* dead = LivingPart(Vec3(2, 0, 6 + 3 * float(type)));
        // The layer is the one thing changed on this part, so it alone must make the goo refuse
        // it.
        dead->SetLayer(Layers::DeadRagDoll);
        Node* goo = world->CreateNode("Goo", level->node());
        Node* blob = world->CreateNode("Blob", level->node());
        Node* hat = world->CreateNode("Hat", level->node());
        auto* stick = goo->AddComponent<StickOnCollision>();
        stick->collisionType = type;
        stick->changeParentTransforms = {hat};
        stick->stickObjectTransform = blob;
        auto meet = [&](Node* n) {
            if (type == StickCollisionType::Trigger) {
                stick->OnTriggerEnter(ColliderOf(n));
            } else {
                // Both the collider and the node are set, as a real contact would report them.
                Collision c;
                c.collider = n->GetComponent<Collider>();
                c.node = n;
                stick->OnCollisionEnter(c);
            }
        };
        meet(dead);
        EXPECT_EQ(stick->Target(), nullptr) << "a dead part does not count";
        meet(part);
        // The hips belong to the same enemy, and the goo must still keep the part it met first.
        meet(part->Parent()->Parent());
        EXPECT_EQ(stick->Target(), part);
        // The two modes reparent different nodes: a trigger moves the listed transforms, a hit
        // moves the stick object.
        EXPECT_EQ(hat->Parent() == part, type == StickCollisionType::Trigger);
        EXPECT_EQ(blob->Parent() == part, type == StickCollisionType::Collision);
        // The enum value doubles as the expected number of warnings, so renumbering
        // StickCollisionType would break this check.
        EXPECT_EQ(log.Count(LogLevel::Warning, "hit enemy"), int(type));
        Steps(1);
        // Checked in both modes: after a trigger the blob is not a child of the part, yet it must
        // still follow it.
        EXPECT_LT(Math::Distance(blob->Position(), part->Position()), 0.05f) << "a step behind at most";
    }
}
