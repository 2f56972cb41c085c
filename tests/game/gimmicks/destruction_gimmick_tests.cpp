// Blasts, explosives, breaking and dismantling, on small fixtures with real physics where the
// contacts matter.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/fixed_joint.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/gimmicks/break_gimmick.h"
#include "game/gimmicks/dismantle_gimmick.h"
#include "game/gimmicks/explosion.h"
#include "game/gimmicks/explosive.h"
#include "tests/game/enemies/enemy_test_world.h"

// Sets off explosives, breakable meshes and a tower by direct calls, then steps the world and
// checks what is left. In the chain and enemy tests real trigger contacts carry the blast from one
// object to the next, while the push test calls the blast's trigger handler itself. Gravity is off
// throughout, so a measured speed comes from a blast and not from falling. Destroyed nodes and
// components are looked for only after a step.
class DestructionGimmicks : public EnemyTestWorld {
protected:
    void SetUp() override {
        EnemyTestWorld::SetUp();
        // Comes after the base set-up, so that this is the gravity the tests run with.
        Physics::SetGravity(Vec3(0.0f));
    }
    /// A barrel at `x` holding an inactive blast of radius 1.2.
    Explosive* Barrel(const std::string& name, float x) {
        Node* barrel = world->CreateNode(name, level->node());
        barrel->SetPosition(Vec3(x, 0, 0));
        barrel->AddComponent<Rigidbody>();
        barrel->AddComponent<SphereCollider>()->SetRadius(0.3f);
        Node* blast = world->CreateNode(name + "Blast", barrel);
        // Switched off before the collider and the Explosion are added, so neither acts until the
        // Explosive turns the node on.
        blast->SetActive(false);
        SphereCollider* volume = blast->AddComponent<SphereCollider>();
        volume->SetRadius(1.2f);
        // A trigger reports overlaps without a solid contact, so what moves the neighbours is the
        // Explosion's force and not a collision with the volume.
        volume->SetIsTrigger(true);
        Explosion* explosion = blast->AddComponent<Explosion>();
        explosion->force = 2;
        explosion->collider = volume;
        Explosive* explosive = barrel->AddComponent<Explosive>();
        explosive->explosion = blast;
        explosive->destroyObject = true;
        return explosive;
    }
    // Searches only the level's direct children. A blast starts out as a child of its barrel, so
    // it is found here only after it has been moved up to the level and switched on.
    static bool Blasted(const Node* level, const std::string& name) {
        for (const auto& child : level->Children())
            if (child->Name() == name + "Blast" && child->ActiveSelf()) return true;
        return false;
    }
};

// Barrels of radius 0.3 stand 1 apart and a blast reaches 1.2. The next barrel begins at 0.7 and
// is caught; the one after it begins at 1.7 and is not, so the chain has to pass through every
// barrel in turn.
TEST_F(DestructionGimmicks, ChainOfExplosivesGoesOffOneAfterAnother) {
    for (int i = 0; i < 4; ++i) Barrel("Barrel" + std::to_string(i), 1.0f * i);
    // Five units from the last barrel of the chain, well beyond the reach of its blast.
    Barrel("FarAway", 8.0f);
    Steps(1);
    level->node()->FindDeep("Barrel0")->GetComponent<Explosive>()->Explosion();
    // Minus one marks a barrel not yet seen to go off; after that its first step is kept and never
    // overwritten.
    std::vector<int> wentOffAt(4, -1);
    for (int step = 0; step < 40; ++step) {
        for (int i = 0; i < 4; ++i)
            if (wentOffAt[i] < 0 && Blasted(level->node(), "Barrel" + std::to_string(i))) wentOffAt[i] = step;
        Steps(1);
    }
    // Starts at 1, because barrel 0 was set off by hand and has no predecessor to compare with.
    for (int i = 1; i < 4; ++i) {
        EXPECT_GE(wentOffAt[i], 0) << i;
        EXPECT_GT(wentOffAt[i], wentOffAt[i - 1]) << "each blast sets off the next as it reaches it";
    }
    EXPECT_FALSE(Blasted(level->node(), "FarAway"));
    EXPECT_NE(level->node()->FindDeep("FarAway"), nullptr);
    EXPECT_EQ(level->node()->FindDeep("Barrel0"), nullptr) << "the prop is gone, its blast stayed";
}

// The body above gets a speed of 4 from a force of 4 although it is 3 units away, so distance does
// not weaken the push. The body at the centre has no direction to be pushed in and must stay at
// exactly zero.
TEST_F(DestructionGimmicks, BlastPushesOutwardsButNotWhatSitsAtItsCentre) {
    Node* blastNode = world->CreateNode("Blast", level->node());
    blastNode->SetPosition(Vec3(5, 0, 0));
    // The blast gets no collider, so stepping the world raises no trigger contacts and each body
    // is pushed once, by the direct call below.
    Explosion* blast = blastNode->AddComponent<Explosion>();
    blast->force = 4;
    // Returns the collider, as that is what the trigger handler takes; the body is reached through
    // it again for the checks.
    auto body = [this](Vec3 at) {
        Node* n = world->CreateNode("Body");
        n->SetPosition(at);
        n->AddComponent<Rigidbody>();
        return n->AddComponent<SphereCollider>();
    };
    SphereCollider* centre = body(Vec3(5, 0, 0));
    SphereCollider* above = body(Vec3(5, 3, 0));
    Steps(1);
    blast->OnTriggerStay(*centre);
    blast->OnTriggerStay(*above);
    Steps(1);
    EXPECT_EQ(centre->AttachedRigidbody()->Velocity(), Vec3(0.0f));
    EXPECT_NEAR(above->AttachedRigidbody()->Velocity().y, 4.0f, 1e-3f);
}

TEST_F(DestructionGimmicks, EnemyCaughtInABlastDiesByExplosion) {
    Explosive* barrel = Barrel("Barrel", 0);
    BareEnemy target(*world, enemies->node(), {{0.5f, 1, 0}});
    // Stands on the +X side of the barrel, so that a push away from the centre shows as a positive
    // X speed.
    target.enemy->node()->SetPosition(Vec3(0.3f, -0.9f, 0));
    StartLevel();
    Steps(1);
    barrel->Explosion();
    // More than one step, since the contact has to be found by the physics before the kill and the
    // push can follow.
    Steps(8);
    EXPECT_TRUE(target.enemy->killed);
    EXPECT_EQ(kills, 1);
    EXPECT_GT(target.parts[0]->Velocity().x, 0.5f) << "pushed away from the blast's centre";
}

// The prop hangs in the world and not under the level, so there is nowhere to put the blast: the
// first call logs the error and the second does nothing. The component is still used up, while the
// node stays because destroyObject was not set.
TEST_F(DestructionGimmicks, ExplosiveOutsideALevelStillChangesButShowsNoBlast) {
    Node* prop = world->CreateNode("Lonely");
    Node* blast = world->CreateNode("LonelyBlast", prop);
    blast->SetActive(false);
    Explosive* explosive = prop->AddComponent<Explosive>();
    explosive->explosion = blast;
    explosive->Explosion();
    explosive->Explosion();
    EXPECT_EQ(log.Count(LogLevel::Error, "Level not found"), 1) << "it goes off once";
    EXPECT_FALSE(blast->ActiveSelf());
    Steps(1);
    EXPECT_EQ(prop->GetComponent<Explosive>(), nullptr) << "without destroyObject only the component goes";
}

TEST_F(DestructionGimmicks, FrozenAxisStaysOutOfTheCutNormals) {
    using FA = BreakGimmick::FreezeAxis;
    for (FA axis : {FA::X, FA::Y, FA::Z, static_cast<FA>(int(FA::X) | int(FA::Z))}) {
        // The normals are random, so each mask is tried many times. The last mask freezes two axes
        // at once and leaves only Y free.
        for (int i = 0; i < 50; ++i) {
            const Vec3 n = BreakGimmick::RandomCutNormal(axis);
            // The comparison works both ways: a frozen axis must be exactly zero and a free one
            // must not be.
            EXPECT_EQ(n.x == 0.0f, (int(axis) & int(FA::X)) != 0);
            EXPECT_EQ(n.y == 0.0f, (int(axis) & int(FA::Y)) != 0);
            EXPECT_EQ(n.z == 0.0f, (int(axis) & int(FA::Z)) != 0);
            // The normal need not have unit length; its components only have to stay below 360.
            EXPECT_LT(std::max({n.x, n.y, n.z}), 360.0f);
        }
    }
}

// Every level of cutting can at most double the pieces, so three levels give no more than 2 * 2 *
// 2 = 8. More than two pieces show that the halves of the first cut were cut again.
TEST_F(DestructionGimmicks, PlaneCutsBreakAMeshIntoPiecesThatGoAfterThreeSeconds) {
    Node* prop = world->CreateNode("Pillar", level->node());
    BoxCollider* box = prop->AddComponent<BoxCollider>();
    Node* stone = world->CreateNode("Stone", prop);
    stone->AddComponent<MeshFilter>()->primitive = PrimitiveType::Box;
    MeshRenderer* renderer = stone->AddComponent<MeshRenderer>();
    BreakGimmick* breaker = prop->AddComponent<BreakGimmick>();
    breaker->breakType = BreakGimmick::BreakType::MeshCut;
    breaker->colliderList.emplace_back(box);
    breaker->meshRendererList.emplace_back(renderer);
    breaker->pieceLayer = Layers::Fragment;
    Steps(1);
    breaker->BreakSelf();
    // Checked before any step: the call itself switches the whole object off, so it never overlaps
    // its own pieces.
    EXPECT_FALSE(box->Enabled());
    EXPECT_FALSE(stone->ActiveSelf());
    std::vector<Node*> pieces;
    // The pieces are made beside the stone under the same parent, so every child but the stone is
    // one.
    for (const auto& child : prop->Children())
        if (child.get() != stone) pieces.push_back(child.get());
    EXPECT_GT(pieces.size(), 2u) << "cut again and again";
    EXPECT_LE(pieces.size(), 8u) << "three cuts deep at most";
    for (Node* piece : pieces) {
        EXPECT_EQ(piece->Layer(), Layers::Fragment);
        EXPECT_NE(piece->GetComponent<Rigidbody>(), nullptr);
    }
    Steps(5);
    float fastest = 0;
    for (Node* piece : pieces)
        fastest = std::max(fastest, Math::Length(piece->GetComponent<Rigidbody>()->Velocity()));
    EXPECT_GT(fastest, 0.1f) << "the pieces are blown apart";
    // The pointers in `pieces` are no longer valid after this, so only the child count is read.
    Steps(150);
    EXPECT_EQ(prop->ChildCount(), 1u) << "only the deactivated mesh is left after 3 s";
}

TEST_F(DestructionGimmicks, DismantleRunsItsStepsOnceAndOnlyForDisableRecords) {
    Node* tower = world->CreateNode("Tower", level->node());
    Node* crate = world->CreateNode("Crate", tower);
    Rigidbody* body = crate->AddComponent<Rigidbody>();
    // Starts with everything frozen while the record frees all but one axis. Ending with rotation
    // Y alone shows that the record replaces the old constraints and does not add to them.
    body->SetConstraints(RigidbodyConstraints::FreezeAll);
    FixedJoint* joint = crate->AddComponent<FixedJoint>();
    Node* banner = world->CreateNode("Banner", tower);
    Node* kept = world->CreateNode("Kept", tower);
    auto* dismantle = tower->AddComponent<DismantleGimmick>();
    using DT = DismantleGimmick::DismantleType;
    dismantle->dismantleType =
        static_cast<DT>(int(DT::AdjustRigidbody) | int(DT::DestroyJoint) | int(DT::RemoveNode));
    DismantleGimmick::RigidbodyAdjustment loosen;
    loosen.adjustmentType = DismantleGimmick::RigidbodyAdjustmentType::AdjustConstraints;
    loosen.rigidbodyList.emplace_back(body);
    loosen.freezeRotY = true;
    dismantle->rigidBodyAdjustmentList.push_back(loosen);
    dismantle->jointList.emplace_back(joint);
    // Both records fall under the enabled RemoveNode step, so it is the record's own type that
    // spares `kept`.
    dismantle->nodeRemovalList.push_back({DismantleGimmick::RemoveType::Disable, {banner}});
    dismantle->nodeRemovalList.push_back({DismantleGimmick::RemoveType::Destroy, {kept}});
    Steps(1);
    dismantle->Dismantle();
    Steps(1);
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints::FreezeRotationY) << "exactly the record's flags";
    EXPECT_EQ(crate->GetComponent<FixedJoint>(), nullptr);
    EXPECT_FALSE(banner->ActiveSelf());
    EXPECT_TRUE(kept->ActiveSelf()) << "Destroy records do nothing";
    EXPECT_EQ(tower->GetComponent<DismantleGimmick>(), nullptr) << "a second Dismantle finds nothing to run";
}
