// The render components headless (no GPU backend): materials, particles, trails, cameras, bounds.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/display.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_scene.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen_capture.h"
#include "engine/render/skinned_renderer.h"
#include "engine/render/trail_renderer.h"
#include "test_scene.h"

namespace {
constexpr double kFrame = 1.0 / 60.0;

// GoogleTest builds a new fixture for each test, so every test starts with an empty world. Display
// and Log are reached through static calls instead, which is why SetUp resets the display, since
// the camera test poses it, and TearDown turns the log echo back on.
class RenderComponents : public ::testing::Test {
protected:
    void SetUp() override {
        Display::Reset();
        Log::SetEcho(false);
    }
    void TearDown() override { Log::SetEcho(true); }
    void Run(double seconds) {
        // The small slack keeps rounding from adding a frame when the sum of steps lands just
        // under the target: Run(0.4) gives 24 frames of 1/60 s and Run(0.15) gives 9. A duration
        // that is no whole number of frames is rounded up.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) world.Frame(kFrame);
    }
    World world;
};

// Two renderers start on one material. Asking one of them for material() must give it a private
// copy, while sharedMaterial() alone must not copy.
TEST_F(RenderComponents, MaterialWriteThroughOneRendererLeavesTheOthersAlone) {
    auto shared = std::make_shared<Material>("Enemy");
    shared->SetColor({1, 1, 1, 1});
    MeshRenderer* a = AddShape(world, "A", PrimitiveType::Box, {}, Color::White());
    MeshRenderer* b = AddShape(world, "B", PrimitiveType::Box, {}, Color::White());
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first material() call makes the copy and puts it in the renderer's slot, so from here
    // a->sharedMaterial() returns the copy too and no longer the object passed in.
    Material* own = a->material();
    own->SetColor({1, 0, 0, 1});
    own->SetColor("_EmissionColor", {0.5f, 0, 0, 1});

    EXPECT_EQ(a->material(), own) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_EQ(own->name, "Enemy");
    EXPECT_EQ(b->sharedMaterial(), shared.get());
    EXPECT_EQ(shared->color(), Color(1, 1, 1, 1));
    // Emission was written on the copy only. The shared material never had it set, so it still
    // answers with the black default.
    EXPECT_EQ(shared->GetColor("_EmissionColor"), Color::Black());
    // Writing through the shared material reaches every renderer that still shares it.
    b->sharedMaterial()->SetColor("_Color", {0, 0, 1, 1});
    EXPECT_EQ(shared->color(), Color(0, 0, 1, 1)) << "_Color names the base colour";
    EXPECT_EQ(a->material()->color(), Color(1, 0, 0, 1));
    // A new shared material replaces the copy; the next write copies again.
    a->SetSharedMaterial(shared);
    // Compared with the shared material, because that is the object a write must not reach.
    // Setting a shared material drops the earlier private copy from the slot, so material() has to
    // copy afresh.
    EXPECT_NE(a->material(), shared.get());
}

TEST_F(RenderComponents, MaterialPropertiesReadDefaultsUntilSet) {
    Material m("Sky", "Sky");
    EXPECT_FALSE(m.HasProperty("_Tint"));
    // An unset property reads as a default that belongs to its name, here half grey with half
    // alpha, while HasProperty still says false. Code that must tell "unset" from "set to the
    // default" has to ask HasProperty.
    EXPECT_EQ(m.GetColor("_Tint"), Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(m.GetFloat("_Smoothness"), 0.5f);
    // The hex digits read as red, green, blue, alpha, so the last byte 0x98 = 152 becomes the
    // alpha 152/255 checked below.
    m.SetColor("_Tint", Color::FromHex(0xA1A1A198));
    m.SetFloat("_Ratio", 1.5f);
    m.SetVectorArray("_SpotLightPositions", {Vec4(1, 2, 3, 1)});
    EXPECT_TRUE(m.HasProperty("_Tint"));
    EXPECT_FLOAT_EQ(m.GetColor("_Tint").a, 152.0f / 255.0f);
    EXPECT_EQ(m.GetFloat("_Ratio"), 1.5f);
    // GetVectorArray returns a pointer, so the test must stop here on null, as the next line
    // dereferences it.
    ASSERT_NE(m.GetVectorArray("_SpotLightPositions"), nullptr);
    EXPECT_EQ(m.GetVectorArray("_SpotLightPositions")->at(0), Vec4(1, 2, 3, 1));
    // A clone owns its values: painting the copy black leaves the original's red at 0xA1 =
    // 161/255.
    auto copy = m.Clone();
    copy->SetColor("_Tint", Color::Black());
    EXPECT_FLOAT_EQ(m.GetColor("_Tint").r, float(0xA1) / 255.0f);
}

TEST_F(RenderComponents, MaterialDrawParametersFollowEveryChange) {
    Material m("Enemy");
    // This first read fills the cached parameters. Each later check therefore shows that the
    // change before it made the cache refresh, not merely that the values are computed correctly
    // once.
    EXPECT_EQ(m.DrawParams().baseColor, Color::White());
    EXPECT_TRUE(m.DrawParams().lit);
    // Read once (cached), then changed through each route the game uses.
    m.SetColor(Color::FromHex(0xFF0000FF));
    EXPECT_EQ(m.DrawParams().baseColor, Color::FromHex(0xFF0000FF));
    m.SetFloat("_Surface", 1);
    m.SetFloat("_Cull", 0);
    // The property itself accepts 3. The limit is applied when the draw parameters are derived,
    // giving 1.
    m.SetFloat("_Smoothness", 3);
    EXPECT_TRUE(m.DrawParams().transparent);
    EXPECT_EQ(m.DrawParams().cull, 0);
    EXPECT_EQ(m.DrawParams().smoothness, 1.0f) << "clamped";
    // The shader is a plain field written without a setter call, so the cache has to notice this
    // change as well as those made through SetColor and SetFloat.
    m.shader = "Unlit";
    EXPECT_FALSE(m.DrawParams().lit);
    Material dead("EnemyDead");
    dead.SetColor("_EmissionColor", Color(0.5f, 0.5f, 0.5f, 1));
    (void)m.DrawParams();
    // Copying replaces the whole state and does not merge it. The source never set _Surface, so
    // transparency goes back to off, and its shader replaces "Unlit", so the material is lit
    // again.
    m.CopyPropertiesFrom(dead);
    EXPECT_EQ(m.DrawParams().emission, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FALSE(m.DrawParams().transparent);
    EXPECT_TRUE(m.DrawParams().lit);
}

/// Configured while its node is off, as a template does, then switched on.
ParticleSystem* AddBurst(World& world, float duration, float lifetime, int count) {
    Node* node = world.CreateNode("HitEffect");
    // Adding the component to an active node could start it with its default settings. Staying off
    // until the last field is set means the first start sees the full configuration.
    node->SetActive(false);
    auto* ps = node->AddComponent<ParticleSystem>();
    ps->duration = duration;
    // The lifetime is a range. Equal ends remove the randomness, so the tests can tell when the
    // particles die.
    ps->startLifetime = {lifetime, lifetime};
    // No continuous emission: the single burst is the only source, which makes the particle count
    // exactly the burst's count.
    ps->rateOverTime = 0;
    ps->bursts.resize(1);
    ps->bursts[0].count = count;
    ps->stopAction = ParticleStopAction::Disable;
    node->SetActive(true);
    return ps;
}

TEST_F(RenderComponents, ParticleSystemDisablesItsNodeWhenFinished) {
    // The system emits for 0.5 s but its particles live only 0.3 s, so the end of emission decides
    // when the node goes off.
    ParticleSystem* ps = AddBurst(world, 0.5f, 0.3f, 8);
    Node* node = ps->node();
    world.Frame(kFrame);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 8);

    // The burst dies at 0.3 s but the system emits until 0.5 s: the node stays on until then.
    Run(0.4);
    EXPECT_TRUE(node->ActiveSelf());
    EXPECT_EQ(ps->ParticleCount(), 0);
    // One frame, then 24, then 9 make 34 frames, about 0.57 s. That is past the 0.5 s duration,
    // whereas the check before stood at 25 frames, about 0.42 s.
    Run(0.15);
    EXPECT_FALSE(node->ActiveSelf()) << "switched off once stopped and empty";
    EXPECT_FALSE(ps->IsPlaying());

    // Taken from the pool again: switching it on restarts it.
    node->SetActive(true);
    world.Frame(kFrame);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 8);
}

TEST_F(RenderComponents, ParticleSystemWaitsForItsLastParticle) {
    // Particles outliving the duration keep the node on until they die.
    ParticleSystem* ps = AddBurst(world, 0.2f, 1.0f, 3);
    // At 0.6 s emission ended long ago (0.2 s) but the particles live to 1.0 s. The system counts
    // as playing while particles remain, so IsPlaying and IsEmitting differ here.
    Run(0.6);
    EXPECT_TRUE(ps->node()->ActiveSelf());
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsEmitting());
    // This brings the total to 1.1 s, past the last particle's death at about 1.0 s.
    Run(0.5);
    EXPECT_FALSE(ps->node()->ActiveSelf());
}

TEST_F(RenderComponents, ParticleSystemStopLetsParticlesFinish) {
    Node* node = world.CreateNode("Smoke");
    auto* ps = node->AddComponent<ParticleSystem>();
    ps->looping = true;
    ps->rateOverTime = 100;
    ps->startLifetime = {0.5f, 0.5f};
    ps->stopAction = ParticleStopAction::Destroy;
    Run(1.0);
    // In the steady state births balance deaths: 100 per second x 0.5 s = 50. The margin of 2
    // covers births and deaths that fall on frame edges.
    EXPECT_NEAR(ps->ParticleCount(), 50, 2) << "rate x lifetime";
    ps->Stop();
    // Stop() ends playing at once even though particles are still alive, unlike a system that runs
    // out its duration and keeps playing until they die.
    EXPECT_FALSE(ps->IsPlaying());
    Run(0.25);
    EXPECT_GT(ps->ParticleCount(), 0);
    // Ref watches the node without keeping it alive and turns false once the node is destroyed.
    // After the next run the raw pointers node and ps must not be used.
    Ref<Node> alive(node);
    // With the 0.25 s before, 0.6 s have passed since Stop(), longer than the 0.5 s the youngest
    // particle can live.
    Run(0.35);
    EXPECT_FALSE(alive) << "destroyed once the last particle died";
}

TEST_F(RenderComponents, ParticlesFallAndMoveInTheirSpace) {
    Node* node = world.CreateNode("Drop");
    node->SetPosition({10, 0, 0});
    node->SetActive(false);
    auto* ps = node->AddComponent<ParticleSystem>();
    // Switching the node on must not start the system, so the one particle emitted by hand below
    // is the only one there is.
    ps->playOnAwake = false;
    ps->startSpeed = {0, 0};
    ps->gravityModifier = 1;
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->shape = ParticleShape::Sphere;
    // A zero radius puts the birth point exactly on the node, and zero start speed leaves gravity
    // as the only source of motion.
    ps->shapeRadius = 0;
    node->SetActive(true);
    world.Frame(kFrame);
    EXPECT_FALSE(ps->IsPlaying());
    ps->Emit(1);
    node->SetPosition({20, 0, 0});  // world-space particles stay where they were born
    ps->Simulate(0.5f);
    ASSERT_EQ(ps->ParticleCount(), 1);
    const Particle& p = ps->Particles()[0];
    EXPECT_NEAR(p.position.x, 10, 1e-4);
    // Free fall for 0.5 s gives 9.81 x 0.5 = 4.905 downwards. The fall would be about 1.23 units;
    // the looser bound of 1 leaves room for the size of the simulation steps.
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3);
    EXPECT_LT(p.position.y, -1.0f);
}

TEST_F(RenderComponents, TrailRecordsRecentPositionsOnly) {
    Node* node = world.CreateNode("Hand");
    auto* trail = node->AddComponent<TrailRenderer>();
    trail->time = 0.3f;
    trail->minVertexDistance = 0.05f;
    for (int i = 0; i < 60; ++i) {
        // Each step of 0.1 exceeds the minimum vertex distance of 0.05, so no frame's position is
        // skipped. The last one is 59 x 0.1 = 5.9.
        node->SetPosition({i * 0.1f, 0, 0});
        world.Frame(kFrame);
    }
    // 0.3 s at 60 fps: about 18 points, the newest at the node.
    EXPECT_NEAR(double(trail->Points().size()), 19.0, 1.0);
    EXPECT_NEAR(trail->Points().back().position.x, 5.9f, 1e-4);
    // The oldest point must be less than 20 steps of 0.1 behind, which proves that old points are
    // dropped from the tail.
    EXPECT_GT(trail->Points().front().position.x, 5.9f - 0.1f * 20);
    trail->time = 0;
    world.Frame(kFrame);
    EXPECT_TRUE(trail->Points().empty()) << "a zero length keeps no trail";
}

TEST_F(RenderComponents, CameraMapsBetweenWorldAndScreen) {
    TestScene s = BuildTestScene(world);
    // The scene builder tags the camera node "MainCamera", and that is how Main() finds it.
    EXPECT_EQ(Camera::Main(), s.camera);
    const Node* cam = s.camera->node();
    const Vec3 ahead = cam->Position() + cam->Forward() * 5.0f;
    const Vec3 center = s.camera->WorldToScreenPoint(ahead);
    // A point straight ahead falls on the middle of the screen, (270, 480), so the display after a
    // reset is 540 x 960. The z of a screen point is its distance in front of the camera, here 5.
    EXPECT_NEAR(center.x, 270, 1e-2);
    EXPECT_NEAR(center.y, 480, 1e-2);
    EXPECT_NEAR(center.z, 5, 1e-4);
    // Screen y grows upwards from the bottom-left corner, x to the right.
    const Vec3 upRight = s.camera->WorldToScreenPoint(ahead + cam->Up() + cam->Right());
    EXPECT_GT(upRight.y, 480);
    EXPECT_GT(upRight.x, 270);

    for (Vec2 screen : {Vec2(10, 20), Vec2(500, 900), Vec2(270, 480)}) {
        const Ray ray = s.camera->ScreenPointToRay(screen);
        // The distance 7 is arbitrary: every point on the ray must project back to the pixel the
        // ray came from.
        const Vec3 back = s.camera->WorldToScreenPoint(ray.GetPoint(7));
        EXPECT_NEAR(back.x, screen.x, 1e-2);
        EXPECT_NEAR(back.y, screen.y, 1e-2);
        // Going the other way, the third component is the wanted depth, and it must survive the
        // round trip.
        const Vec3 world3 = s.camera->ScreenToWorldPoint({screen.x, screen.y, 4});
        EXPECT_NEAR(s.camera->WorldToScreenPoint(world3).z, 4, 1e-3);
    }
    // A posed phone changes the aspect and the pixel grid.
    Display::Pose(1080, 2340, 400);
    // No frame runs after the pose, so the camera reads the display size when asked. The middle is
    // now 1080 / 2 = 540.
    EXPECT_NEAR(s.camera->WorldToScreenPoint(ahead).x, 540, 1e-2);
    EXPECT_FLOAT_EQ(s.camera->Aspect(), 1080.0f / 2340.0f);
}

TEST_F(RenderComponents, PrimitivesWindClockwiseSeenFromOutside) {
    for (PrimitiveType type : {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule,
                               PrimitiveType::Cylinder, PrimitiveType::Plane, PrimitiveType::Quad}) {
        auto mesh = Mesh::Primitive(type);
        ASSERT_TRUE(mesh);
        std::string error;
        EXPECT_TRUE(mesh->Validate(&error)) << error;
        int wrong = 0;
        for (const auto& idx : mesh->submeshes)
            for (size_t t = 0; t < idx.size(); t += 3) {
                const Vec3 a = mesh->positions[idx[t]], b = mesh->positions[idx[t + 1]],
                           c = mesh->positions[idx[t + 2]];
                const Vec3 n = mesh->normals[idx[t]];
                // A triangle is wrong when the cross product of its edges points against its first
                // vertex's normal. Zero-area triangles give 0, and the small tolerance lets them
                // pass.
                if (glm::dot(glm::cross(b - a, c - a), n) < -1e-7f) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "primitive " << int(type);
    }
    // The capsule is 1 wide and 2 tall, and the plane measures 10 x 10 with no thickness. Objects
    // are scaled and placed on the strength of these sizes.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Capsule)->LocalBounds().extents, Vec3(0.5f, 1.0f, 0.5f));
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Plane)->LocalBounds().extents, Vec3(5, 0, 5));
}

TEST_F(RenderComponents, WorldBoundsFollowTheNodeAndTheBones) {
    MeshRenderer* box = AddShape(world, "Box", PrimitiveType::Box, {1, 2, 3}, Color::White());
    box->node()->SetLocalScale({2, 1, 1});
    // The scale stretches local x to a half size of 1, then the quarter turn swaps x and z. The
    // world half sizes become 0.5 in x and 1 in z, with the centre unmoved.
    box->node()->SetEulerAngles({0, 90, 0});
    const Bounds b = box->WorldBounds();
    EXPECT_NEAR(b.center.x, 1, 1e-5);
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-5);
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-5);

    Node* root = world.CreateNode("Enemy");
    Node* hips = world.CreateNode("Hips", root);
    Node* hand = world.CreateNode("Hand", hips);
    hand->SetLocalPosition({0, 0, 4});
    auto* skin = root->AddComponent<SkinnedRenderer>();
    skin->rootBone = hips;
    skin->parts.resize(2);
    skin->parts[0].bone = hips;
    skin->parts[1].bone = hand;
    skin->parts[1].primitive = PrimitiveType::Sphere;
    // The hand is at z = 4 and its sphere has radius 0.5, so the bounds end at 4.5. Moving the
    // bone to 6 gives 6.5 without a frame in between: the bounds follow the bones on each query.
    EXPECT_NEAR(skin->WorldBounds().Max().z, 4.5f, 1e-5);
    hand->SetLocalPosition({0, 0, 6});
    EXPECT_NEAR(skin->WorldBounds().Max().z, 6.5f, 1e-5);
    EXPECT_NEAR(skin->WorldBounds().Min().z, -0.5f, 1e-5);
}

TEST_F(RenderComponents, BlendShapeWeightsMorphTheDrawnMesh) {
    // PrimitiveType::None leaves the filter without a built-in shape, so the mesh set below is the
    // one drawn.
    MeshRenderer* box = AddShape(world, "Box", PrimitiveType::None, {0, 0, 0}, Color::White());
    auto mesh = BoxWithShapes();
    box->GetComponent<MeshFilter>()->SetMesh(mesh);
    ASSERT_EQ(box->BlendShapeCount(), 2u);
    EXPECT_EQ(box->Part(0).mesh, mesh.get()) << "no weight: the shared mesh itself";

    const struct {
        float raise, widen;
        // Weights are percentages of a shape's offset. Raise at 50 moves the top from 0.5 to 1.0.
        // The last case, 250 and -5, acts as 100 and 0, so the top stops at 1.5 and the side stays
        // at 0.5.
        Vec3 max;  // of the drawn box
    } cases[] = {{50, 0, {0.5f, 1.0f, 0.5f}}, {100, 100, {1.5f, 1.5f, 0.5f}}, {250, -5, {0.5f, 1.5f, 0.5f}}};
    for (const auto& c : cases) {
        box->SetBlendShapeWeight(0, c.raise);
        box->SetBlendShapeWeight(1, c.widen);
        const Mesh* drawn = box->Part(0).mesh;
        // Any non-zero weight must draw a separate mesh, or every other user of the shared one
        // would be deformed too.
        ASSERT_NE(drawn, mesh.get());
        Vec3 hi(-1e9f);
        for (const Vec3& p : drawn->positions) hi = glm::max(hi, p);
        EXPECT_NEAR(Math::Distance(hi, c.max), 0, 1e-5) << c.raise << ", " << c.widen;
        // The box sits unscaled at the origin, so its world bounds can be compared directly with
        // the morphed local corner.
        EXPECT_NEAR(box->WorldBounds().Max().y, c.max.y, 1e-5);
    }
    EXPECT_EQ(box->GetBlendShapeWeight(0), 100) << "weights stop at 100";
    EXPECT_EQ(box->GetBlendShapeWeight(1), 0) << "and at 0";
    EXPECT_EQ(mesh->LocalBounds().Max().y, 0.5f) << "the shared mesh never moves";

    // Moving the weights again rewrites the vertices only; back at 0 the shared mesh is drawn.
    const Mesh* drawn = box->Part(0).mesh;
    const uint32_t topology = drawn->topologyRevision, revision = drawn->revision;
    box->SetBlendShapeWeight(0, 20);
    // The same morphed mesh is reused and only its contents change. The revision rises to announce
    // new vertices, while the topology revision stays, since the triangles are the same.
    EXPECT_EQ(box->Part(0).mesh, drawn);
    EXPECT_EQ(drawn->topologyRevision, topology);
    EXPECT_GT(drawn->revision, revision);
    box->SetBlendShapeWeight(0, 0);
    EXPECT_EQ(box->Part(0).mesh, mesh.get());
}

TEST_F(RenderComponents, TheLitSceneRunsHeadless) {
    TestScene s = BuildTestScene(world);
    RenderSettings& settings = RenderSettings::Of(world);
    settings.ambientIntensity = 1.2f;
    Run(0.5);
    const RenderScene& scene = RenderScene::Of(world);
    // The scene builder adds four shapes: ground, box, sphere and capsule.
    EXPECT_EQ(scene.Renderers().size(), 4u);
    EXPECT_EQ(scene.Lights().size(), 1u);
    EXPECT_EQ(settings.MainLight(), s.sun);
    s.sun->intensity = 0;
    EXPECT_EQ(s.sun->intensity, 0.0f);
    EXPECT_EQ(s.box->sharedMaterial()->color(), Color(0.9f, 0.15f, 0.12f, 1));

    // Disabled and inactive components leave the scene.
    s.sphere->SetEnabled(false);
    s.capsule->node()->SetActive(false);
    s.sun->SetEnabled(false);
    // Disabling a component and deactivating its node both take it out of the scene at once, with
    // no frame run in between. The ground and the box remain.
    EXPECT_EQ(scene.Renderers().size(), 2u);
    EXPECT_EQ(settings.MainLight(), nullptr);
    s.camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // No GPU backend: a screenshot request is dropped.
    ScreenCapture::CaptureScreenshot("unused.png");
    EXPECT_TRUE(ScreenCapture::TakeRequest().empty());
}
}  // namespace
