/*
 * Drives an animator through a controller loaded from the test data folder and reads the result
 * from the state name and the arm's local position. Each clip moves the arm along its own axis at
 * a steady rate (Idle along x, Wave along y, Walk along z), so one position tells both which clip
 * is playing and how far it has run. The fixture builds the node tree, loads the controller and
 * steps the world in frames of 0.1 s. The remaining tests parse faulty JSON for its exact error
 * text and build an animator from a template. Resources is static state, so it is cleared around
 * the tests, and the loaders must be registered before anything is loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/anim_components.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_override_controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: old assets are dropped first, then the root and the loaders are set,
        // and only then can the controller load.
        Resources::Clear();
        Resources::SetRoot(FLING_SOURCE_DIR "/tests/engine/anim/data");
        RegisterAnimAssetLoaders();
        root = world.CreateNode("Enemy");
        arm = world.CreateNode("Arm", root);
        Node* hips = world.CreateNode("Hips", root);
        // The head sits below the hips under a prefixed name, so finding it takes a search through
        // the tree and a match on the end of the name.
        head = world.CreateNode("mixamorig1_Head", hips);
        animator = root->AddComponent<Animator>();
        controller = Resources::Load<AnimatorController>("Animations/Controllers/Test");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the
        // controller without checking it.
        ASSERT_TRUE(controller);
        animator->SetRuntimeController(controller);
    }
    void TearDown() override { Resources::Clear(); }
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
    bool InState(const char* name) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(name); }

    World world;
    Node* root = nullptr;
    Node* arm = nullptr;
    Node* head = nullptr;
    Animator* animator = nullptr;
    std::shared_ptr<AnimatorController> controller;
};
}  // namespace

TEST_F(AnimatorTest, PlaysTheDefaultStateLooping) {
    Frames(5);
    EXPECT_TRUE(InState("Idle"));
    EXPECT_NEAR(arm->LocalPosition().x, 0.5f, 1e-5f);
    Frames(10);  // 1.5 s into a 1 s loop
    // 1.5 s wraps to 0.5 s, so the pose equals the earlier one. Only normalizedTime, which keeps
    // counting past 1, shows that a loop has been completed.
    EXPECT_NEAR(arm->LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-4f);
}

TEST_F(AnimatorTest, ATriggerMovesTheMachineOnce) {
    animator->SetTrigger("triggerGo");
    Frames(1);
    EXPECT_TRUE(InState("Wave"));
    // Wave -> Idle also listens to triggerGo, but the trigger was used up by the first move.
    Frames(3);
    EXPECT_TRUE(InState("Wave"));
    // The frame that takes the transition leaves Wave at time 0; the three after it give 0.3 s at
    // 2 units per second, which is 0.6.
    EXPECT_NEAR(arm->LocalPosition().y, 0.6f, 1e-4f);
    // A trigger reset before any update moves nothing.
    animator->SetTrigger("triggerGo");
    animator->ResetTrigger("triggerGo");
    Frames(1);
    EXPECT_TRUE(InState("Wave"));
    // The non-looping clip holds its last pose, then the exit-time transition takes it home.
    Frames(6);
    // Wave had run 0.4 s before these six frames, which bring it to about 1.0 s, the length of its
    // clip.
    EXPECT_TRUE(InState("Idle"));
}

TEST_F(AnimatorTest, BoolAndFloatConditionsCrossFade) {
    // The transition needs both conditions, so the bool alone must not start it.
    animator->SetFloat("Speed", 0.2f);
    animator->SetBool("Walking", true);
    Frames(1);
    EXPECT_TRUE(InState("Idle"));  // Speed must exceed 0.5
    animator->SetFloat("Speed", 1.0f);
    Frames(1);
    EXPECT_TRUE(animator->IsInTransition(0));
    Frames(2);  // half way through the 0.5 s fade: Walk (speed 2) has run 0.4 s of its clip
    float walkZ = 4.0f * 0.4f / 2.0f;
    // 0.2 s into a 0.5 s fade gives Walk a weight of 0.4. Its clip stands at 4 * 0.4 / 2 = 0.8,
    // and Idle adds nothing along z, so 0.8 * 0.4 = 0.32 is expected.
    EXPECT_NEAR(arm->LocalPosition().z, walkZ * 0.4f, 1e-3f);
    Frames(3);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(InState("Walk"));
}

TEST_F(AnimatorTest, OverrideReplacesTheDefaultSlot) {
    auto walk = Resources::Load<AnimationClip>("Animations/Walk");
    ASSERT_TRUE(walk);
    // The override wraps the controller now in use and swaps clips by slot name. Set returns false
    // for a slot the controller does not have.
    auto overrides = std::make_shared<AnimatorOverrideController>(animator->RuntimeController());
    EXPECT_TRUE(overrides->Set("Default", walk));
    EXPECT_FALSE(overrides->Set("NoSuchSlot", walk));
    animator->SetRuntimeController(overrides);
    animator->Evaluate(0.0f);
    animator->Play("Default", 0, 0.0f);
    Frames(5);
    // 0.5 s of the walk clip at 2 units per second. The speed of 2 belongs to the Walk state, not
    // to the clip, so it does not apply in this state.
    EXPECT_NEAR(arm->LocalPosition().z, 1.0f, 1e-4f);  // the walk clip
    EXPECT_NEAR(arm->LocalPosition().x, 0.0f, 1e-4f);  // not the idle one it replaced
    // The controller itself still plays its own clip.
    EXPECT_EQ(controller->ClipForSlot(static_cast<size_t>(controller->FindSlot("Default")))->Name(), "Idle");
    // Overriding an override keeps what it had swapped.
    AnimatorOverrideController again(overrides);
    EXPECT_EQ(again.Get("Default"), walk.get());
}

TEST_F(AnimatorTest, PlayAtNormalisedTimeZeroRestartsAndKeepTimeGoesOn) {
    animator->Play("Wave", 0, 0.0f);
    Frames(5);
    // Unlike a state entered by a transition, a played state advances in its first frame: five
    // frames give 0.5 s, and so 1.0.
    EXPECT_NEAR(arm->LocalPosition().y, 1.0f, 1e-4f);
    animator->Play("Wave");  // already playing: goes on
    Frames(1);
    EXPECT_NEAR(arm->LocalPosition().y, 1.2f, 1e-4f);
    animator->Play("Wave", 0, 0.0f);
    // Evaluating with zero seconds applies the pose without moving time on. A normal frame would
    // already show 0.2.
    animator->Evaluate(0.0f);
    EXPECT_NEAR(arm->LocalPosition().y, 0.0f, 1e-5f);
    // The state can also be named by its hash. Half of the one-second clip is 0.5 s, where y is
    // 1.0.
    animator->Play(Animator::StringToHash("Wave"), 0, 0.5f);
    animator->Evaluate(0.0f);
    EXPECT_NEAR(arm->LocalPosition().y, 1.0f, 1e-5f);
}

TEST_F(AnimatorTest, SpeedZeroFreezesThePose) {
    Frames(3);
    Vec3 pose = arm->LocalPosition();
    animator->speed = 0.0f;
    Frames(10);
    // An exact comparison is right here: with no time passing, the same pose must be written each
    // frame.
    EXPECT_EQ(arm->LocalPosition(), pose);
    animator->SetEnabled(false);
    // The speed goes back to 1 so that only the disabled state can explain why the bones stay
    // where they were put.
    animator->speed = 1.0f;
    arm->SetLocalPosition(Vec3(9, 9, 9));
    Frames(3);
    EXPECT_EQ(arm->LocalPosition(), Vec3(9, 9, 9));  // a disabled animator leaves the bones alone
}

TEST_F(AnimatorTest, IntConditionFromAnyStateAndUnknownNames) {
    // The transition from any state waits for this value. Mode stays at 2 during the later frames,
    // so the condition keeps holding after the move.
    animator->SetInteger("Mode", 2);
    Frames(1);
    EXPECT_TRUE(InState("Default"));
    Frames(3);
    EXPECT_TRUE(InState("Default"));  // no re-entry: canTransitionToSelf is off
    std::string warnings;
    // The callback holds a reference to the local string, so it must be unsubscribed before the
    // test returns.
    int id = Log::Subscribe(
        [&](std::string_view m, std::string_view, LogLevel) { warnings += std::string(m) + "\n"; });
    Log::SetEcho(false);
    // Three different mistakes: an unknown parameter, a parameter of another type and an unknown
    // state. Each must log a warning that names the culprit.
    animator->SetTrigger("nope");
    animator->SetBool("Mode", true);
    animator->Play("Nowhere");
    Log::SetEcho(true);
    Log::Unsubscribe(id);
    EXPECT_NE(warnings.find("\"nope\" does not exist"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("\"Mode\" is of type Int, not Bool"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("no state \"Nowhere\""), std::string::npos) << warnings;
}

TEST_F(AnimatorTest, HumanoidBonesByMapOrByName) {
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head), nullptr);  // not humanoid
    animator->humanoid = true;
    // The map covers only the left hand. Other bones fall back to a search by name: Head matches
    // "mixamorig1_Head", Hips matches exactly, and RightHand finds nothing and stays null.
    animator->humanBones = {{HumanBodyBones::LeftHand, "Arm"}};
    animator->Rebind();
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head), head);
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::LeftHand), arm);
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Hips), root->Find("Hips"));
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::RightHand), nullptr);
}

TEST(AnimatorAssets, BadContentNamesTheFileAndThePlace) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"layers": [{"states": [{"name": "A", "slot": "A"}],
             "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]}]})",
         "c.json: $.layers[0].transitions[0].to: no state \"B\" in this layer"},
        {R"({"layers": [{"states": [{"name": "A", "clip": "Animations/Nothing"}]}]})",
         "c.json: $.layers[0].states[0].clip: no animation clip \"Animations/Nothing\""},
        {R"({"parameters": [{"name": "x", "type": "Bool"}],
             "layers": [{"states": [{"name": "A", "slot": "A"}],
             "transitions": [{"from": "Any", "to": "A", "conditions": [{"parameter": "x", "mode": "Greater"}]}]}]})",
         "c.json: $.layers[0].transitions[0].conditions[0].mode: \"Greater\" does not apply to parameter "
         "\"x\""},
        {R"({"layers": [{"states": [{"name": "A", "slot": "A", "spead": 2}]}]})",
         "c.json: $.layers[0].states[0].spead: unknown field"},
    };
    // This test does not use the fixture, so it sets up Resources itself. The case with a missing
    // clip needs the root and the loaders to look the clip up.
    Resources::SetRoot(FLING_SOURCE_DIR "/tests/engine/anim/data");
    RegisterAnimAssetLoaders();
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AnimatorController::Parse(c.json, "c.json", &error), nullptr);
        // The whole text is compared, because the path to the faulty field is what lets someone
        // find it in the file.
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // The number of values decides how a rotation key is read: four are a time and Euler angles,
    // five a time and a quaternion. Three fit neither.
    EXPECT_EQ(
        AnimationClip::Parse(R"({"tracks": [{"path": "A", "rotation": [[0, 1, 2]]}]})", "w.json", &error),
        nullptr);
    EXPECT_EQ(
        error,
        "w.json: $.tracks[0].rotation[0]: expected [time, x, y, z] (Euler degrees) or [time, x, y, z, w]");
    Resources::Clear();
}

TEST_F(AnimatorTest, BuiltFromATemplate) {
    RegisterAnimComponents(ComponentRegistry::Get());
    const std::string json = R"({
        "name": "Walker",
        "components": [ { "type": "Animator", "controller": "Animations/Controllers/Test", "speed": 0.5,
                          "updateMode": "UnscaledTime", "humanoid": true,
                          "humanBones": [ { "bone": "LeftHand", "node": "Arm" } ] } ],
        "children": [ { "name": "Arm" } ] })";
    std::string error;
    auto t = Template::Parse(json, "Prefabs/Walker.json", &error);
    ASSERT_TRUE(t) << error;
    Node* walker = t->Instantiate(world);
    auto* a = walker->GetComponent<Animator>();
    ASSERT_TRUE(a);
    // Comparing pointers shows that animators naming the same controller share one loaded object.
    EXPECT_EQ(a->RuntimeController().get(), controller.get());
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::LeftHand), walker->Find("Arm"));
    Time::SetTimeScale(0.0f);  // unscaled: plays on at half speed
    for (int i = 0; i < 5; ++i) world.Frame(0.1);
    // Five frames of 0.1 s at half speed make 0.25 s of the Idle clip, although the scaled time
    // stands still.
    EXPECT_NEAR(walker->Find("Arm")->LocalPosition().x, 0.25f, 1e-4f);

    // Switched off before it woke (a level script hiding an enemy until its entrance): it still
    // names its controller, so the enemy can override its clip.
    Node* hidden = t->Instantiate(world);
    hidden->SetActive(false);
    // The parent is already inactive when this copy is created, so its animator has had no chance
    // to wake.
    Node* sleeper = t->Instantiate(world, hidden);
    EXPECT_EQ(sleeper->GetComponent<Animator>()->RuntimeController().get(), controller.get());

    std::string bad;
    EXPECT_FALSE(Template::Parse(R"({"components": [ { "type": "Animator", "updateMode": "Sometimes" } ]})",
                                 "Bad.json", &bad));
    EXPECT_NE(bad.find("updateMode"), std::string::npos) << bad;
}
