/*
 * Checks how virtual cameras drive the real one. A brain on the main camera's node picks the
 * enabled virtual camera with the highest priority and copies its place, either at once or through
 * a timed blend. Following, looking at a target, impulse shakes and zoom feed into the same
 * result, so most tests change the scene, run a frame and read the main camera's position,
 * rotation or lens. Changes show only after World::Frame, because the rig is updated there. Two
 * further tests cover registration and building a rig from a template.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_components.h"
#include "engine/camera/follow_zoom.h"
#include "engine/camera/impulse_manager.h"
#include "engine/camera/impulse_source.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/component_registry.h"
#include "engine/core/random.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"

namespace {
// The members are initialised in the order they are declared, so the world must come first: the
// camera node and the brain are created from it.
struct Rig {
    World world;
    Node* main = world.CreateNode("Main Camera");
    CameraBrain* brain = main->AddComponent<CameraBrain>();

    VirtualCamera* Camera(Vec3 position, int priority) {
        Node* n = world.CreateNode("vcam");
        n->SetPosition(position);
        auto* c = n->AddComponent<VirtualCamera>();
        c->priority = priority;
        return c;
    }
};
}  // namespace

TEST(CameraRig, FollowsTheLiveCameraAndLetsGoWithoutOne) {
    Rig rig;
    // Without a blend time the main camera jumps, so exact positions can be compared after a
    // single frame.
    rig.brain->defaultBlend = 0.0f;
    VirtualCamera* low = rig.Camera(Vec3(1, 0, 0), 5);
    VirtualCamera* high = rig.Camera(Vec3(2, 0, 0), 10);
    rig.world.Frame(0.02);
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), high);
    EXPECT_EQ(rig.main->Position(), Vec3(2, 0, 0));
    high->SetEnabled(false);
    rig.world.Frame(0.02);
    EXPECT_EQ(rig.main->Position(), Vec3(1, 0, 0));
    VirtualCamera* tie = rig.Camera(Vec3(3, 0, 0), 5);  // equal priority: the latest enabled wins
    rig.world.Frame(0.02);
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), tie);
    // One camera is taken out by disabling its component, the other by deactivating its node; the
    // brain must ignore both kinds.
    low->SetEnabled(false);
    tie->node()->SetActive(false);
    rig.world.Frame(0.02);
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), nullptr);
    rig.main->SetPosition(Vec3(0, 5, 0));  // nobody drives the camera now: code may
    rig.world.Frame(0.02);
    EXPECT_EQ(rig.main->Position(), Vec3(0, 5, 0));
    // Picking a camera up again after none is a cut, not a blend.
    rig.brain->defaultBlend = 1.0f;
    high->SetEnabled(true);
    // A one-second blend would be only 0.02 s along after this frame, so standing exactly at the
    // target proves the cut.
    rig.world.Frame(0.02);
    EXPECT_EQ(rig.main->Position(), Vec3(2, 0, 0));
}

TEST(CameraRig, BlendsBetweenCamerasWithEaseInOut) {
    Rig rig;
    rig.brain->defaultBlend = 1.0f;
    rig.Camera(Vec3(0, 0, 0), 5);
    // The first camera must be live for a frame; otherwise there is nothing to blend from and the
    // second would be a cut.
    rig.world.Frame(0.1);
    VirtualCamera* next = rig.Camera(Vec3(10, 0, 0), 10);
    next->node()->SetRotation(Math::Euler(0, 90, 0));
    // 0.5 s of a one-second blend. Ease in-out is symmetric, so half the time is also half the
    // way: x is 5 and the turn 45 degrees.
    for (int i = 0; i < 5; ++i) rig.world.Frame(0.1);
    EXPECT_TRUE(rig.brain->IsBlending());
    EXPECT_NEAR(rig.main->Position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(Math::Angle(rig.main->Rotation(), Math::Euler(0, 45, 0)), 0.0f, 0.01f);
    for (int i = 0; i < 5; ++i) rig.world.Frame(0.1);
    EXPECT_FALSE(rig.brain->IsBlending());
    EXPECT_EQ(rig.main->Position(), Vec3(10, 0, 0));
}

TEST(CameraRig, VirtualCameraFollowsAndLooksAtAfterLateTweens) {
    Rig rig;
    Node* player = rig.world.CreateNode("player");
    VirtualCamera* cam = rig.Camera(Vec3(0.0f), 10);
    cam->follow.Reset(player);
    cam->lookAt.Reset(player);
    cam->followOffset = Vec3(0, 2, -5);
    // A late tween moves the player; the rig runs after it in the same frame.
    Tween::Move(player, Vec3(4, 0, 0), 0.1f).SetEase(Ease::Linear).SetUpdate(UpdateType::Late);
    // One frame completes the 0.1 s tween. Had the rig run before it, the camera would still be
    // placed for the player's old position.
    rig.world.Frame(0.1);
    EXPECT_EQ(cam->node()->Position(), Vec3(4, 2, -5));
    EXPECT_EQ(rig.main->Position(), Vec3(4, 2, -5));
    // The direction from the camera at (4, 2, -5) to the player at (4, 0, 0).
    Vec3 towards = Math::Normalized(Vec3(0, -2, 5));
    EXPECT_GT(Math::Dot(rig.main->Forward(), towards), 0.9999f);
}

TEST(CameraRig, ImpulseShakesTheFollowedCameraThenSettles) {
    Rig rig;
    Random::InitState(11);
    rig.Camera(Vec3(0, 1, -10), 10);
    Node* hit = rig.world.CreateNode("hit");
    auto* source = hit->AddComponent<ImpulseSource>();
    source->duration = 0.3f;
    source->amplitude = 0.5f;
    rig.world.Frame(0.01);
    source->GenerateImpulse(Vec3(0, 0, 0), Vec3(0, 1, 0));
    float peak = 0.0f;
    // 30 frames of 0.01 s span the whole 0.3 s impulse, so the peak falls inside the loop.
    for (int i = 0; i < 30; ++i) {
        rig.world.Frame(0.01);
        Vec3 off = rig.main->Position() - Vec3(0, 1, -10);
        EXPECT_NEAR(off.x, 0.0f, 1e-6f);  // along the impulse's velocity only
        peak = std::max(peak, std::fabs(off.y));
    }
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 0.5f);
    rig.world.Frame(0.01);
    // The camera returns exactly, so the shake is an offset on top of the virtual camera's place
    // and leaves nothing behind.
    EXPECT_EQ(rig.main->Position(), Vec3(0, 1, -10));
    EXPECT_EQ(rig.world.System<ImpulseManager>().ActiveCount(), 0u);

    // Too far away to feel it.
    source->impactRadius = 1.0f;
    source->dissipationDistance = 2.0f;
    // The impulse is more than 100 units from the camera, while its reach ends after a radius of 1
    // and a falloff of 2.
    source->GenerateImpulse(Vec3(0, 0, 100), Vec3(0, 1, 0));
    for (int i = 0; i < 10; ++i) {
        rig.world.Frame(0.01);
        EXPECT_EQ(rig.main->Position(), Vec3(0, 1, -10));
    }
}

TEST(CameraRig, RegisteredForTemplates) {
    // A local registry, so entries that other tests put into the shared one cannot make this pass.
    ComponentRegistry registry;
    RegisterCameraComponents(registry);
    EXPECT_NE(registry.Find("CameraBrain"), nullptr);
    EXPECT_NE(registry.Find("VirtualCamera"), nullptr);
    const ComponentType* source = registry.Find("ImpulseSource");
    ASSERT_NE(source, nullptr);
    EXPECT_NE(registry.FindOperation(*source, "GenerateImpulse"), nullptr);
}

TEST(CameraRig, BuiltFromATemplate) {
    RegisterCameraComponents(ComponentRegistry::Get());
    const std::string json = R"({
        "name": "Rig",
        "children": [
            { "name": "Main Camera", "components": [ { "type": "CameraBrain", "defaultBlend": 0 } ] },
            { "name": "Target", "position": [1, 0, 0] },
            { "name": "Follow", "components": [ { "type": "VirtualCamera", "priority": 20, "follow": "Target",
                                                  "followOffset": [0, 1, -3] } ] },
            { "name": "Shake", "components": [ { "type": "ImpulseSource", "duration": 0.5, "amplitude": 2,
                                                 "defaultVelocity": [1, 0, 0] } ] } ] })";
    std::string error;
    auto t = Template::Parse(json, "Prefabs/Rig.json", &error);
    ASSERT_TRUE(t) << error;
    World world;
    Node* rig = t->Instantiate(world);
    world.Frame(0.02);
    // The target at (1, 0, 0) plus the offset (0, 1, -3). This also shows that the name "Target"
    // was resolved to the node within the same template.
    EXPECT_EQ(rig->Find("Main Camera")->Position(), Vec3(1, 1, -3));
    auto* source = rig->Find("Shake")->GetComponent<ImpulseSource>();
    EXPECT_FLOAT_EQ(source->duration, 0.5f);
    EXPECT_EQ(source->defaultVelocity, Vec3(1, 0, 0));
}

TEST(CameraRig, FollowZoomKeepsItsTargetWidthWithinTheLimitsOfTheLens) {
    Rig rig;
    auto* lens = rig.main->AddComponent<::Camera>();
    lens->fieldOfView = 45;
    VirtualCamera* cam = rig.Camera(Vec3(0, 0, 0), 10);
    rig.world.Frame(0.02);
    EXPECT_EQ(lens->fieldOfView, 45) << "a virtual camera without a lens leaves the camera's own";

    Node* target = rig.world.CreateNode("Target");
    target->SetPosition(Vec3(0, 0, 20));
    auto* zoom = cam->node()->AddComponent<FollowZoom>();
    zoom->target = target;
    // Without damping the lens reaches its goal within one frame, so each case below can be
    // checked at once.
    zoom->damping = 0;
    zoom->width = 2;
    // 2 units at 20 need 2 atan(1 / 20) = 5.7 degrees.
    const struct {
        float minFov, maxFov, expected;
    } cases[] = {{60, 60, 60}, {3, 60, 5.725f}, {10, 60, 10}, {1, 4, 4}};
    // The needed 5.725 degrees are clamped to the limits: 3 to 60 lets them through, 10 to 60
    // raises them to 10, and 1 to 4 lowers them to 4.
    for (const auto& c : cases) {
        zoom->minFOV = c.minFov;
        zoom->maxFOV = c.maxFov;
        rig.world.Frame(0.02);
        EXPECT_NEAR(lens->fieldOfView, c.expected, 0.01f) << c.minFov << " to " << c.maxFov;
    }
    // With damping the lens eases towards its goal.
    zoom->damping = 1;
    // The last case left the lens at 4 degrees and the goal is now 60. One frame of 0.02 s must
    // move it, but only a little.
    zoom->minFOV = zoom->maxFOV = 60;
    rig.world.Frame(0.02);
    EXPECT_GT(lens->fieldOfView, 4);
    EXPECT_LT(lens->fieldOfView, 10);
}
