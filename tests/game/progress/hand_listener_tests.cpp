/*
 * Exercises the components that react to a hand: animations played on its events, an arm body that
 * follows a catch, material replacement and filtered trigger contacts. The fixture builds a level
 * and a player without a hand, and most tests add the hand later to show that the components cope
 * with its late arrival. Events are then invoked directly on the hand, and frames are run so that
 * delays, lookups and physics can take effect before the results are read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/layers.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_renderer.h"
#include "game/enemies/collision_event_handlers_broadcast.h"
#include "game/flow/level.h"
#include "game/player/arm_helper.h"
#include "game/player/hand.h"
#include "game/player/hand_event_handlers_broadcast.h"
#include "game/player/hand_listener.h"
#include "game/player/hand_material_replacer.h"
#include "game/player/player.h"
#include "game/register_game_components.h"
#include "tests/services/log_capture.h"

namespace {
// Delays are counted in these steps: 0.2 seconds is 12 frames.
constexpr double kFrame = 1.0 / 60.0;
}  // namespace

/// A level with a player whose hand is a bare Hand component (only its events are used here).
class HandListenerTest : public ::testing::Test {
protected:
    // Component types are registered before any node is built. The player is left without a hand,
    // so each test decides when one appears.
    void SetUp() override {
        RegisterAllComponents(ComponentRegistry::Get());
        Node* levelNode = world.CreateNode("Level");
        level = levelNode->AddComponent<Level>();
        level->player = world.CreateNode("Player", levelNode)->AddComponent<Player>();
    }
    // Parents the hand under the player and also assigns it to the player's field. A component
    // that looks for the hand notices it only once a frame has run.
    Hand* GiveHand() {
        Hand* hand = world.CreateNode("Hand", level->player->node())->AddComponent<Hand>();
        level->player->hand = hand;
        return hand;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }

    // Declared before the world and therefore destroyed after it, so the capture is still in place
    // while the world is torn down.
    LogCapture log;
    World world;
    Level* level = nullptr;
};

TEST_F(HandListenerTest, PlaysEachRecordOfTheEventAfterItsDelay) {
    std::string error;
    auto controller = AnimatorController::Parse(
        R"({"layers": [{"states": [{"name": "Idle", "slot": "Idle"}, {"name": "Open", "slot": "Open"},
                                     {"name": "Close", "slot": "Close"}]}]})",
        "door.json", &error);
    ASSERT_NE(controller, nullptr) << error;
    Node* door = world.CreateNode("Door", level->node());
    Animator* animator = door->AddComponent<Animator>();
    animator->SetRuntimeController(controller);
    HandListener* listener = door->AddComponent<HandListener>();
    using State = HandListener::State;
    // Two records share StartPunch with different delays, and the one without a target comes
    // first, which shows that it does not hold up the record behind it.
    listener->_animationEvents = {
        {State::StartPunch, nullptr, "Open", 0.05f},  // no target: waits, then does nothing
        {State::StartPunch, animator, "Open", 0.2f},
        {State::CompletePunch, animator, "Close", 0.0f},
    };
    // Without a hand the listener already knows its level but keeps looking for the hand on later
    // frames.
    Frames(2);
    EXPECT_FALSE(listener->_hand) << "no hand yet";
    EXPECT_EQ(listener->_level.Get(), level);

    Hand* hand = GiveHand();
    Frames(1);
    ASSERT_EQ(listener->_hand.Get(), hand);
    // The records cover only StartPunch and CompletePunch, so this event must leave the animator
    // in Idle.
    hand->onExtendedPunch.Invoke();  // no record for it
    hand->onStartPunch.Invoke();
    // Six frames are 0.1 seconds: past the 0.05 of the record without a target, but short of the
    // 0.2 of the Open record.
    Frames(6);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "still within the delay";
    // Sixteen frames in all, about 0.27 seconds, so the 0.2 second delay has run out.
    Frames(10);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Open"));
    hand->onCompletePunch.Invoke();
    // A delay of zero still gets one frame before the state is read.
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Close"));
}

TEST_F(HandListenerTest, ArmBodyFollowsCatchesSidewaysAndReturnsOnThrow) {
    Hand* hand = GiveHand();
    Node* arm = world.CreateNode("Arm", level->player->node());
    arm->SetPosition(Vec3(0, 1, 2));
    Rigidbody* body = arm->AddComponent<Rigidbody>();
    // A kinematic body is not moved by gravity, so its height stays at 1 unless the helper changes
    // it.
    body->SetIsKinematic(true);
    Node* holding = world.CreateNode("Holding", level->player->node());
    // Differs from the arm on all three axes, so the checks can tell which ones are followed: from
    // (0, 1, 2) the body must reach (3, 1, 2), taking x alone.
    holding->SetPosition(Vec3(3, 7, 9));
    ArmHelper* helper = arm->AddComponent<ArmHelper>();
    helper->rigidbody = body;
    helper->grabbingPosition = holding;
    Frames(1);
    EXPECT_EQ(helper->player.Get(), level->player.Get());

    hand->onGrabbing.Invoke();
    Frames(3);
    EXPECT_NEAR(body->Position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(body->Position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(body->Position().z, 2.0f, 1e-4f);
    // The logged text means "grabbed", followed by the name of the arm's node.
    EXPECT_EQ(log.Count(LogLevel::Info, "掴んだ : Arm"), 1);
    hand->onThrow.Invoke();
    Frames(3);
    // After the throw the body is back at its starting x, so the helper has to keep that position
    // from before the catch.
    EXPECT_NEAR(body->Position().x, 0.0f, 1e-4f);
    EXPECT_EQ(log.Count(LogLevel::Info, "投げた : Arm"), 1);

    // A frame is run after Destroy, so that the component is really gone before the event fires
    // again. The count covers the whole test and must stay at 1.
    world.Destroy(helper);
    Frames(1);
    hand->onThrow.Invoke();
    EXPECT_EQ(log.Count(LogLevel::Info, "投げた : Arm"), 1) << "unsubscribed when destroyed";
}

TEST_F(HandListenerTest, MaterialReplacerReskinsSingleMaterialRenderersOnly) {
    // Gives each material its own object and name, so the name read back at the end tells which
    // one a renderer ended up with.
    auto own = [](const char* name) { return AssetRef<Material>(std::make_shared<Material>(name)); };
    Node* replacerNode = world.CreateNode("Replacer");
    HandMaterialReplacer* replacer = replacerNode->AddComponent<HandMaterialReplacer>();
    replacer->replaceHandMaterial = own("LevelHand");
    replacer->replaceArmMaterial = own("LevelArm");
    // The replacer runs before there is a hand, and must find it afterwards without being created
    // again.
    Frames(2);
    EXPECT_FALSE(replacer->hand) << "no hand in the scene yet";

    Hand* hand = GiveHand();
    // Both renderers are put under the hand before the next frame, the one in which the replacer
    // finds the hand and reskins it.
    SkinnedRenderer* skin = world.CreateNode("Model", hand->node())->AddComponent<SkinnedRenderer>();
    skin->materials = {own("Skin")};
    MeshRenderer* arm = world.CreateNode("Arm", hand->node())->AddComponent<MeshRenderer>();
    arm->materials = {own("Arm"), own("ArmStripes")};  // two materials: kept
    Frames(1);
    ASSERT_EQ(replacer->GetHand(), hand);
    EXPECT_EQ(replacer->HandSkinnedMeshRenderer(), skin);
    // The arm's renderer is found even though its materials are left alone: the number of
    // materials decides the replacement, not the lookup.
    EXPECT_EQ(replacer->ArmMeshRenderer(), arm);
    EXPECT_EQ(skin->sharedMaterial()->name, "LevelHand");
    EXPECT_EQ(arm->sharedMaterial()->name, "Arm");
}

TEST_F(HandListenerTest, OnlyTheHandsTriggerContactsAreBroadcast) {
    Node* wall = world.CreateNode("Wall");
    BoxCollider* box = wall->AddComponent<BoxCollider>();
    // A cube of side 4 reaches 2 units from the centre each way, so the movers placed at z = 0.5
    // start well inside it.
    box->SetSize(Vec3(4.0f));
    box->SetIsTrigger(true);
    wall->AddComponent<CollisionEventHandlersBroadcast>();
    HandEventHandlersBroadcast* broadcast = wall->AddComponent<HandEventHandlersBroadcast>();
    std::vector<std::string> heard;
    broadcast->OnTriggerEnterHandler.Add([&](Collider& other, Collider* self) {
        heard.push_back(other.node()->Name());
        EXPECT_EQ(self, box);
    });
    struct Mover {
        const char* name;
        int layer;
    };
    // The three movers differ only in name and layer, so the layer alone can explain which one is
    // heard.
    for (Mover m : {Mover{"Fist", Layers::NameToLayer("Player")}, Mover{"Grunt", Layers::RagDoll},
                    Mover{"Crate", Layers::Default}}) {
        Node* node = world.CreateNode(m.name);
        node->SetLayer(m.layer);
        node->SetPosition(Vec3(0, 0, 0.5f));
        node->AddComponent<SphereCollider>();
        // Without gravity the bodies do not fall out of the trigger during the five frames.
        node->AddComponent<Rigidbody>()->SetUseGravity(false);
    }
    Frames(5);
    // The whole list is compared, so this also fails if Fist is reported more than once while it
    // stays inside.
    EXPECT_EQ(heard, std::vector<std::string>{"Fist"});
}
