// The input catcher and the player rig: flags, aim cast, marker, the three hand calls, shakes.
#include <gtest/gtest.h>

#include "engine/camera/virtual_camera.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/display.h"
#include "engine/platform/pointer_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "foundation/input/multi_pointer_input_module.h"
#include "tests/game/player/player_fixture.h"

namespace {
/// What every frame's updates saw of the catcher, and the click counts of its taps.
struct InputProbe final : Component, IPointerClickHandler {
    // A copy of the catcher's state taken during an update. The just-pressed and just-released
    // flags are cleared before Frame returns, so a test that reads them afterwards would miss
    // them.
    struct Seen {
        bool down, justDown, justUp;
        Vec3 position;
    };
    // Must be set before the first frame, because Update reads through it without a check.
    Ref<InputManager> input;
    std::vector<Seen> frames;
    std::vector<int> clickCounts;
    void Update() override {
        frames.push_back(
            {input->pointerDown, input->justPointerDown, input->justPointerUp, input->pointerDownPos});
    }
    void OnPointerClick(PointerEventData& e) override { clickCounts.push_back(e.clickCount); }
};

/// The input catcher as the game has it: a full-screen graphic on a canvas, fed by the event
/// system's input module from the device's pointer queue.
class InputCatcherTest : public PlayerTest {
protected:
    // Builds the chain from device queue to InputManager. No level is loaded, so these tests see
    // the catcher without a player acting on it.
    void SetUp() override {
        PlayerTest::SetUp();
        PointerInput::Clear();
        Node* events = world->CreateNode("EventSystem");
        events->AddComponent<EventSystem>();
        events->AddComponent<Zenlo::MultiPointerInputModule>();
        Node* canvas = world->CreateNode("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
        Node* catcher = world->CreateNode("Input", canvas);
        catcher->AddComponent<RectTransform>()->Stretch();
        input = catcher->AddComponent<InputManager>();
        // Sits on the same node as the catcher, so taps on that graphic also reach its click
        // handler.
        probe = catcher->AddComponent<InputProbe>();
        probe->input = input;
        main->input = input;
        // One frame lets the new components start. Its record is then dropped, so that the probe
        // holds only frames the test asked for.
        Frame(0.05);
        probe->frames.clear();
    }
    void TearDown() override {
        PointerInput::Clear();
        PlayerTest::TearDown();
    }
    // Takes device coordinates as they are, with y counted from the top. The expected positions in
    // the tests do the flip.
    static void Push(PointerPhase phase, Vec2 position) {
        PointerInput::Push(
            {.phase = phase, .pointerId = 0, .position = position, .time = Time::UnscaledSinceStart()});
    }
    // Needs at least one frame since the last clear, as back() on an empty vector is undefined.
    const InputProbe::Seen& Last() const { return probe->frames.back(); }

    InputProbe* probe = nullptr;
};
}  // namespace

// Follows one press through down, move, up and an idle frame, with one event per frame so that
// each flag can be tied to its cause.
TEST_F(InputCatcherTest, PointerEventsBecomeOneFrameFlagsAndACameraPixelPosition) {
    Push(PointerPhase::Down, {100, 200});
    Frame(0.05);
    EXPECT_TRUE(Last().down && Last().justDown && !Last().justUp);
    // The fixture poses the display at 540 by 960, so a device y of 200 becomes 760 from the
    // bottom.
    EXPECT_EQ(Last().position, Vec3(100, 960 - 200, 0)) << "bottom-left pixels, as camera rays take them";
    EXPECT_FALSE(input->justPointerDown) << "cleared after the frame's updates";
    Push(PointerPhase::Move, {120, 260});
    Frame(0.05);
    EXPECT_TRUE(Last().down && !Last().justDown);
    EXPECT_EQ(Last().position, Vec3(120, 960 - 260, 0));
    Push(PointerPhase::Up, {120, 260});
    Frame(0.05);
    EXPECT_TRUE(!Last().down && Last().justUp);
    // A frame without events, which shows that the release flag lasts for a single frame.
    Frame(0.05);
    EXPECT_FALSE(Last().justUp);
}

// Tries one gap on each side of the 0.3 second limit.
TEST_F(InputCatcherTest, TwoTapsAQuarterSecondApartAreADoubleClick) {
    for (double gap : {0.25, 0.35}) {
        probe->clickCounts.clear();
        for (int tap = 0; tap < 2; ++tap) {
            Push(PointerPhase::Down, {300, 300});
            Frame(0.05);
            Push(PointerPhase::Up, {300, 300});
            // The press already used 0.05 seconds, so the two presses lie exactly `gap` apart:
            // 0.05 + 0.20 for the first case.
            Frame(gap - 0.05);
        }
        ASSERT_EQ(probe->clickCounts.size(), 2u);
        EXPECT_EQ(probe->clickCounts[1], gap < 0.3 ? 2 : 1) << "gap " << gap;
        // A long pause, so that the first tap of the next round is not counted together with the
        // last tap of this one.
        Frame(1.0);
    }
}

TEST_F(InputCatcherTest, WhileDisabledPressesAndReleasesAreIgnored) {
    Push(PointerPhase::Down, {100, 100});
    Frame(0.05);
    // Switched off while the pointer is held, so the catcher misses the release and goes on
    // reporting the pointer as down.
    input->inputEnabled = false;
    Push(PointerPhase::Up, {100, 100});
    Frame(0.05);
    EXPECT_TRUE(Last().down) << "the release was missed";
    EXPECT_FALSE(Last().justUp);
    // `down` is still true from the first press, so only `justDown` can show whether this press
    // got through.
    Push(PointerPhase::Down, {200, 200});
    Frame(0.05);
    EXPECT_FALSE(Last().justDown);
    input->inputEnabled = true;
    // The first release seen after switching on again clears the stale `down` flag, so the catcher
    // recovers without a new press.
    Push(PointerPhase::Up, {200, 200});
    Frame(0.05);
    EXPECT_TRUE(!Last().down && Last().justUp);
}

namespace {
// Tests the player in a loaded level. Presses go straight to the InputManager through the
// fixture's Press, Move and Release, with no canvas or device queue between.
class PlayerRigTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        ASSERT_NE(LoadLevel(), nullptr);
        // Both events append to one list, so comparing it checks the order of the calls as well as
        // their number.
        hand()->onGrab.Add([this] { calls.push_back("grab"); });
        hand()->onStartPunch.Add([this] { calls.push_back("launch"); });
    }
    Node* Target() const { return player()->Target(); }
    /// A static wall across the view at depth z, on `layer`.
    Node* Wall(float z, int layer) {
        // A child of the level. The box is 0.2 thick, so its front face lies at z - 0.1.
        Node* wall = world->CreateNode("Wall", level->node());
        wall->SetPosition(Vec3(0, 2, z));
        wall->SetLayer(layer);
        wall->AddComponent<BoxCollider>()->SetSize(Vec3(30, 30, 0.2f));
        // The wall goes through a frame before a test aims at it.
        Frame();
        return wall;
    }

    std::vector<std::string> calls;
};
}  // namespace

// Both flags are set before the player updates once, so it has to handle the press before the
// release within the same update.
TEST_F(PlayerRigTest, DownAndUpInOneFrameDeliverAllThreeHandCalls) {
    const Vec3 crate = Find("Crate")->Position();
    Press(ScreenOf(crate));
    Release();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"grab", "launch"}));
    EXPECT_TRUE(hand()->Punching());
    EXPECT_EQ(Target()->Position(), Vec3(0, 0, -100)) << "the marker leaves after a release";
    EXPECT_FALSE(input->justPointerDown || input->justPointerUp);
}

TEST_F(PlayerRigTest, ALayer8HitStopsTheAimAndTheRelease) {
    // Stands at z 0, between the camera and the crate, so the aim ray meets it first.
    Wall(0, Layers::StopAim);
    Press(ScreenOf(Find("Crate")->Position()));
    Release();
    Frame();
    EXPECT_EQ(calls, std::vector<std::string>{"grab"}) << "the press reached the hand, the release did not";
    // The hand stays in the state the press gave it, because no release arrived to launch it.
    EXPECT_EQ(hand()->GetHandState(), HandState::Grab);
    EXPECT_EQ(Target()->Position(), Vec3(0, 0, -100));
}

TEST_F(PlayerRigTest, TheMarkerSitsOnTheHitFacingTheCameraAndMissesLeaveItWhereItWas) {
    Node* wall = Wall(4, Layers::Default);
    // Nearer than the solid wall. If the aim stopped at triggers, the marker would sit at z 1.9
    // instead of 3.9.
    Wall(2, Layers::Default)->GetComponent<BoxCollider>()->SetIsTrigger(true);  // a force field's volume
    const Vec2 screen(270, 760);
    Press(screen);
    Frame();
    const Vec3 onWall = Target()->Position();
    EXPECT_NEAR(onWall.z, 4 - 0.1f, 1e-3f) << "the front of the wall; the aim passes through triggers";
    EXPECT_TRUE(Target()->ActiveSelf());
    const Vec3 toCamera = Math::Normalized(Camera::Main()->node()->Position() - onWall);
    // A dot product above 0.999 allows less than three degrees between the two directions.
    EXPECT_GT(glm::dot(Target()->Forward(), toCamera), 0.999f);

    // Removed in a frame of its own, so the wall is gone before the pointer moves to the sky.
    world->Destroy(wall);
    Frame();
    Move(Vec2(270, 910));  // open sky
    Frame();
    EXPECT_EQ(Target()->Position(), onWall) << "a miss keeps the last aim";
    const Vec3 facing = hand()->GetRigidbody()->node()->Forward();
    EXPECT_GT(glm::dot(facing, Math::Normalized(onWall - hand()->GetRigidbody()->node()->Position())), 0.99f)
        << "the hand is still aimed at the marker";
}

// Runs the floor first and adds the wall only for the second case, since the wall stays in the
// level from then on.
TEST_F(PlayerRigTest, TheMarkerPictureLiesFlatOnTheSurfaceItHits) {
    Node* visual = Target()->Find("Visual");
    ASSERT_NE(visual, nullptr);
    // The floor below the view's centre, then a wall across it: the picture follows each normal
    // while the marker itself keeps facing the camera.
    struct Case {
        const char* what;
        Vec2 screen;
        Vec3 normal;
    } cases[] = {{"floor", {270, 150}, {0, 1, 0}}, {"wall", {270, 760}, {0, 0, -1}}};
    for (const Case& c : cases) {
        if (std::string(c.what) == "wall") Wall(4, Layers::Default);
        Press(c.screen);
        Frame();
        const Vec3 point = Target()->Position();
        EXPECT_GT(glm::dot(visual->Forward(), c.normal), 0.999f) << c.what;
        // Signed distance along the surface normal: on the floor it is the difference in y, and a
        // negative value would mean the picture is below the surface.
        const float height = glm::dot(visual->Position() - point, c.normal);
        EXPECT_GT(height, 0.005f) << c.what << ": lifted off the surface, not sunk into it";
        EXPECT_LT(height, 0.05f) << c.what;
        const Vec3 toCamera = Math::Normalized(Camera::Main()->node()->Position() - point);
        EXPECT_GT(glm::dot(Target()->Forward(), toCamera), 0.999f) << c.what;
        // Ends this aim, so that the next case starts with a new press.
        Release();
        Frame();
    }
}

// The scale is half the distance, held between 0.5 and 1.5. 1.6 gives 0.8, while 0.4 would give
// 0.2 and is raised to 0.5, and 5 would give 2.5 and is cut to 1.5.
TEST_F(PlayerRigTest, TheMarkerScalesWithItsDistanceFromTheHandWithinLimits) {
    Wall(4, Layers::Default);
    Press(Vec2(270, 760));
    Frame();
    hand()->shakeTween.Kill();  // the tremble would move the hand between frames
    Frame();
    for (auto [distance, scale] : {std::pair{0.4f, 0.5f}, {2.0f, 1.0f}, {5.0f, 1.5f}, {1.6f, 0.8f}}) {
        // Measured from the marker towards negative z, so the hand stands exactly `distance` away
        // from it.
        const Vec3 at = Target()->Position() + Vec3(0, 0, -distance);
        hand()->GetRigidbody()->node()->SetPosition(at);
        // Node and body are both moved, so that neither pulls the other back to an old position in
        // the frame that follows.
        hand()->GetRigidbody()->SetPosition(at);
        Frame();
        EXPECT_NEAR(Target()->LocalScale().x, scale, 1e-3f) << "distance " << distance;
    }
}

TEST_F(PlayerRigTest, TheMarkerShowsOnlyWhenBothSwitchesAllowIt) {
    for (auto [enabled, crosshair] : {std::pair{true, true}, {false, true}, {true, false}}) {
        player()->SetTargetEnabled(enabled);
        // A static switch that the last case leaves off. The fixture's TearDown turns it on again
        // for later tests.
        AbTests::CrosshairEnabled = crosshair;
        Press(Vec2(270, 760));
        Frame();
        EXPECT_EQ(Target()->ActiveSelf(), enabled && crosshair);
        Release();
        // The release may launch the hand, so 0.6 seconds pass before the next press.
        Frames(30);
    }
}

TEST_F(PlayerRigTest, TheRestingHandTravelsWithTheCameraUnlessPunchingOrAWindowIsPending) {
    Node* vcam = player()->virtualCamera->node();
    vcam->SetPosition(vcam->Position() + Vec3(1, 0, 0));
    Frame();
    EXPECT_EQ(hand()->node()->Position(), vcam->Position());

    // Any value will do here: the hand stops following while reward data is present.
    Main::game->rewardData = RewardHandData{};
    vcam->SetPosition(vcam->Position() + Vec3(1, 0, 0));
    Frame();
    EXPECT_NE(hand()->node()->Position(), vcam->Position());
    // Cleared again, otherwise the last part would pass because of the pending reward and not
    // because of the punch.
    Main::game->rewardData.reset();

    // Calls the hand directly, so no aim cast is needed to start the punch.
    hand()->JustPointerDown();
    hand()->JustPointerUp(Vec3(-1, 3, 1));
    const Vec3 during = hand()->node()->Position();
    vcam->SetPosition(vcam->Position() + Vec3(1, 0, 0));
    Frame();
    EXPECT_EQ(hand()->node()->Position(), during) << "a punching hand stays put";
}

// Each shake lasts 0.3 seconds, or 15 frames of 0.02. The second starts after 5 frames, while the
// first is still running.
TEST_F(PlayerRigTest, ASecondShakeStartsFromTheRestingCameraAndTheRigWaitsForTheLast) {
    Node* camera = Camera::Main()->node();
    Frame();
    const Vec3 rest = camera->LocalPosition();
    Time::SetTimeScale(0.1f);  // a hit-stop does not slow the shake
    player()->ShakeCamera(0.3f, Vec3(0, 0, 1), 30);
    EXPECT_FALSE(player()->virtualCamera->Enabled());
    Frames(5);
    EXPECT_GT(Math::Distance(camera->LocalPosition(), rest), 1e-4f) << "shaking";
    player()->ShakeCamera(0.3f, Vec3(0, 0, 1), 30);
    // Checked with no frame in between, so the position must be restored inside ShakeCamera
    // itself.
    EXPECT_EQ(camera->LocalPosition(), rest) << "put back before the new shake";
    // 17 frames since the first shake began, past its 15, but only 12 since the second.
    Frames(12);
    EXPECT_FALSE(player()->virtualCamera->Enabled()) << "the first shake's end does not release the rig";
    // 18 frames since the second shake began, so it is over too. At the slowed time scale only
    // 0.046 seconds would have passed in all 23 frames, and the rig would still be waiting.
    Frames(6);
    EXPECT_TRUE(player()->virtualCamera->Enabled());
    EXPECT_EQ(camera->LocalPosition(), rest);
}

TEST_F(PlayerRigTest, SetHandReplacesTheHand) {
    player()->SetHand("HandOct", *level);
    // The old hand is looked up only after a frame has passed since the swap.
    Frame();
    ASSERT_NE(hand(), nullptr);
    EXPECT_EQ(hand()->node()->Name(), "HandOct");
    EXPECT_EQ(hand()->node()->Parent(), player()->node());
    EXPECT_EQ(player()->node()->Find("HandPunch"), nullptr) << "the old hand is gone";
    // The new hand takes its throw force from the player, so a swap does not lose that setting.
    EXPECT_EQ(hand()->throwForce, player()->throwForce);
}
