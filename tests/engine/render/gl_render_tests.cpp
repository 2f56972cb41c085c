// The real window and GPU renderer: scenes are drawn under Xvfb (or any display) and the pictures
// checked at the places where the camera projects each object. Skipped without a display.
#include <SDL.h>

#include "gl_test_fixture.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/platform/display.h"
#include "engine/platform/pointer_input.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/shadow_cascades.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_registration.h"
#include "engine/render/render_scene.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen_capture.h"
#include "engine/render/texture.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/ui_draw_list.h"
#include "test_scene.h"

namespace {
/// A double-sided quad in the camera's view, drawn with a material of its own.
struct Quad {
    Node* node;
    std::shared_ptr<Material> material;
};

Quad AddQuad(World& world, const char* shader, Vec3 position = Vec3(0.0f), float scale = 1) {
    Node* node = world.CreateNode("Quad");
    node->SetPosition(position);
    node->SetLocalScale(Vec3(scale));
    node->AddComponent<MeshFilter>()->primitive = PrimitiveType::Quad;
    auto material = std::make_shared<Material>("Quad", shader);
    material->SetFloat("_Cull", 0);
    node->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return {node, material};
}

TEST_F(GlRender, LitSceneWithOverlayMatchesTheProjection) {
    PoseDefaultScreen();
    World world;
    TestScene s = BuildTestScene(world);
    // Hand-filled overlay: a plain yellow quad and a 2 x 2 checker texture.
    UiDrawList overlay;
    auto checker = std::make_shared<Texture>();
    checker->width = checker->height = 2;
    checker->linearFilter = false;
    checker->pixels = {255, 0, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 0, 255, 255};
    auto quad = [&](Vec2 min, Vec2 max, Color c, const Texture* t) {
        const uint32_t base = uint32_t(overlay.vertices.size());
        overlay.vertices.push_back({min, {0, 0}, c});
        overlay.vertices.push_back({{max.x, min.y}, {1, 0}, c});
        overlay.vertices.push_back({max, {1, 1}, c});
        overlay.vertices.push_back({{min.x, max.y}, {0, 1}, c});
        overlay.batches.push_back({t, uint32_t(overlay.indices.size()), 6});
        overlay.indices.insert(overlay.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    quad({20, 20}, {120, 120}, {1, 0.9f, 0, 1}, nullptr);
    quad({420, 20}, {520, 120}, Color::White(), checker.get());
    RenderScene::Of(world).AddOverlay(&overlay);

    const std::string png = (output / "lit_scene.png").string();
    const Picture pic = Run(world, 3, png);
    // The window is 540 x 960 unless the screen is too small for it (SDL's offscreen driver).
    ASSERT_GT(pic.height, 0);
    EXPECT_NEAR(float(pic.width) / pic.height, 540.0f / 960.0f, 0.01f);
    EXPECT_TRUE(std::filesystem::exists(png));

    const Camera& cam = *s.camera;
    EXPECT_TRUE(Dominant(pic.At(Pixel(cam, {-1.6f, 0.5f, -0.5f})), 0)) << "box face";
    EXPECT_TRUE(Dominant(pic.At(Pixel(cam, {0, 0.6f, -0.45f})), 1)) << "sphere";
    EXPECT_TRUE(Dominant(pic.At(Pixel(cam, {1.6f, 1.2f, -0.45f})), 2)) << "capsule";
    // The sun shines on the front faces: the box's front is brighter than its unlit side would be.
    EXPECT_GT(pic.At(Pixel(cam, {-1.6f, 0.5f, -0.5f})).r, 0.6f);

    // Sky above the horizon, bluish and bright.
    const Rgb sky = pic.At({270, 60});
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(sky.Luma(), 0.5f);

    // The box's shadow falls on the ground along the light (+X, +Z here): where the shadow of its
    // top face shows to the right of the box, the ground is darker than open ground in front.
    const Vec3 dir = s.sun->Direction();
    ASSERT_GT(dir.x, 0);
    ASSERT_GT(dir.z, 0);
    const Vec3 topCenter(-1.6f, 1.0f, 0);
    const Vec3 topShadow = topCenter + dir * (-topCenter.y / dir.y);
    const Vec3 shadowPoint(topShadow.x + 0.3f, 0, topShadow.z + 0.2f);
    const Rgb shaded = pic.At(Pixel(cam, shadowPoint));
    const Rgb open = pic.At(Pixel(cam, {-0.9f, 0, -1.5f}));
    EXPECT_LT(shaded.Luma(), open.Luma() * 0.8f) << "shadow at " << shadowPoint.x << ", " << shadowPoint.z;

    // Overlay on top: exact colours (no filtering on the checker).
    const Rgb yellow = pic.At({70, 70});
    EXPECT_NEAR(yellow.r, 1.0f, 0.01f);
    EXPECT_NEAR(yellow.g, 0.9f, 0.01f);
    EXPECT_NEAR(yellow.b, 0.0f, 0.01f);
    const Rgb topLeft = pic.At({445, 45}), topRight = pic.At({495, 45});
    EXPECT_NEAR(topLeft.r, 1.0f, 0.01f) << "first texel (magenta) at the top-left";
    EXPECT_NEAR(topLeft.b, 1.0f, 0.01f);
    EXPECT_NEAR(topRight.r + topRight.g + topRight.b, 0.0f, 0.01f);
}

TEST_F(GlRender, QualityScalesTheSceneAndMultisamples) {
    World world;
    TestScene s = BuildTestScene(world);
    auto quality = std::make_shared<RenderQuality>();
    quality->renderScale = 0.5f;
    quality->msaaSamples = 4;
    quality->shadowCascades = 2;
    quality->shadowDistance = 30;
    quality->mainLightShadowmapResolution = 1024;
    RenderQuality::SetCurrent(quality);

    const Picture pic = Run(world, 2, (output / "quality.png").string());
    const GlRenderer::Stats& stats = world.FindSystem<GlRenderer>()->LastStats();
    EXPECT_EQ(stats.sceneWidth, Display::Width() / 2);
    EXPECT_EQ(stats.sceneHeight, Display::Height() / 2);
    EXPECT_EQ(stats.msaaSamples, 4);
    EXPECT_EQ(stats.shadowCascades, 2);
    EXPECT_EQ(pic.width, Display::Width()) << "the output keeps the window's size";
    EXPECT_TRUE(Dominant(pic.At(Pixel(*s.camera, {0, 0.6f, -0.45f})), 1));
    EXPECT_TRUE(Dominant(pic.At(Pixel(*s.camera, {1.6f, 1.2f, -0.45f})), 2));
}

TEST_F(GlRender, CameraRendersIntoATextureTheUiShows) {
    PoseDefaultScreen();
    World world;
    // A second camera looks at a red box above a green one, into a render texture.
    Node* camNode = world.CreateNode("Capture");
    camNode->SetPosition({10, 0, -4});
    auto* capture = camNode->AddComponent<Camera>();
    capture->clearFlags = CameraClearFlags::SolidColor;
    capture->backgroundColor = Color::Black();
    auto target = std::make_shared<RenderTexture>(128, 128);
    capture->targetTexture.Set(target);
    AddShape(world, "Red", PrimitiveType::Box, {10, 1, 0}, Color::Red());
    AddShape(world, "Green", PrimitiveType::Box, {10, -1, 0}, Color::Green());
    Node* sun = world.CreateNode("Sun");
    sun->SetEulerAngles({10, 0, 0});
    sun->AddComponent<Light>()->shadows = LightShadows::None;

    // The screen has no camera: only the overlay showing the texture.
    UiDrawList overlay;
    const float w = 540, h = 960;
    overlay.vertices = {{{0, 0}, {0, 0}, Color::White()},
                        {{w, 0}, {1, 0}, Color::White()},
                        {{w, h}, {1, 1}, Color::White()},
                        {{0, h}, {0, 1}, Color::White()}};
    overlay.indices = {0, 1, 2, 0, 2, 3};
    overlay.batches = {{target->texture.get(), 0, 6}};
    RenderScene::Of(world).AddOverlay(&overlay);

    const Picture pic = Run(world, 2, (output / "render_texture.png").string());
    EXPECT_EQ(target->texture->gpuHandle, 0u) << "the GPU copy goes with the context";
    // The red box is above the centre, the green one below: the texture is not upside down.
    EXPECT_TRUE(Dominant(pic.At({270, 480 - 230}), 0));
    EXPECT_TRUE(Dominant(pic.At({270, 480 + 230}), 1));
    const Rgb corner = pic.At({5, 480});
    EXPECT_LT(corner.Luma(), 0.05f) << "background colour of the capture camera";
}

TEST_F(GlRender, ParticlesAndTrailsAreDrawn) {
    World world;
    Node* camNode = world.CreateNode("Main Camera");
    camNode->SetTag("MainCamera");
    camNode->SetPosition({0, 0, -5});
    auto* cam = camNode->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    Node* effect = world.CreateNode("Effect");
    auto* ps = effect->AddComponent<ParticleSystem>();
    ps->shape = ParticleShape::Sphere;
    ps->shapeRadius = 0;
    ps->startSpeed = {0, 0};
    ps->startSize = {1.5f, 1.5f};
    ps->startColor = {1, 0.5f, 0, 1};
    ps->rateOverTime = 0;
    ps->bursts.resize(1);
    ps->bursts[0].count = 3;
    auto additive = std::make_shared<Material>("Glow", "Particle");
    additive->SetFloat("_Blend", 1);
    ps->material.Set(additive);

    Node* hand = world.CreateNode("Hand");
    hand->SetPosition({-2.3f, -1.5f, 0});
    auto* trail = hand->AddComponent<TrailRenderer>();
    trail->time = 10;
    trail->startWidth = trail->endWidth = 0.4f;
    trail->startColor = trail->endColor = Color(0.2f, 0.4f, 1, 1);
    trail->SetSharedMaterial(std::make_shared<Material>("Trail", "Particle"));
    int frame = 0;
    WindowOptions options;
    options.frames = 10;
    options.fixedFrameTime = 1.0 / 60.0;
    options.screenshot = (output / "particles.png").string();
    Picture pic;
    const std::string captured = (output / "captured.png").string();
    std::filesystem::remove(captured);
    RunWindow(world, options, [&] {
        hand->SetPosition({-2.0f + 0.3f * float(frame), -1.5f, 0});
        if (frame == 5) ScreenCapture::CaptureScreenshot(captured);  // written with the next frame
        if (++frame == 10) world.FindSystem<GlRenderer>()->ReadPixels(pic.rgba, pic.width, pic.height);
        return true;
    });
    ASSERT_GT(pic.width, 0);
    const Rgb glow = pic.At(Pixel(*cam, {0, 0, 0}));
    EXPECT_GT(glow.r, 0.9f) << "three additive orange dots saturate red";
    EXPECT_GT(glow.g, 0.4f);
    const Rgb ribbon = pic.At(Pixel(*cam, {-1.0f, -1.5f, 0}));
    EXPECT_TRUE(Dominant(ribbon, 2)) << "trail behind the moving hand";
    EXPECT_LT(pic.At(Pixel(*cam, {0, 1.5f, 0})).Luma(), 0.05f);
    EXPECT_TRUE(std::filesystem::exists(captured)) << "a capture asked for by the game";
}
/// A camera at -5 on z looking along +z over a black background, nothing else.
Camera* AddBlackCamera(World& world) {
    Node* camNode = world.CreateNode("Main Camera");
    camNode->SetTag("MainCamera");
    camNode->SetPosition({0, 0, -5});
    auto* cam = camNode->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    return cam;
}

TEST_F(GlRender, RepeatedMeshesShareDrawsAndKeepTheirOwnColours) {
    PoseDefaultScreen();
    World world;
    TestScene s = BuildTestScene(world);
    // 36 boxes of one mesh in three colours, each with a material of its own.
    const Color colours[3] = {{0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.85f, 0.1f, 1}, {0.1f, 0.1f, 0.95f, 1}};
    std::vector<Vec3> centres;
    for (int i = 0; i < 36; ++i) {
        const Vec3 p{-2.5f + 1.0f * float(i % 6), 0.15f, -2.5f + 1.0f * float(i / 6)};
        AddShape(world, "Cube", PrimitiveType::Box, p, colours[i % 3])->node()->SetLocalScale(Vec3(0.3f));
        centres.push_back(p);
    }
    const Picture pic = Run(world, 2, (output / "instanced.png").string());
    const GlRenderer::Stats& stats = world.FindSystem<GlRenderer>()->LastStats();
    // Ground, the box mesh (the red box and every cube), sphere, capsule: one draw each.
    EXPECT_LE(stats.drawCalls, 5);
    EXPECT_LE(stats.shadowDrawCalls, 4 * std::max(1, stats.shadowCascades));
    for (int i : {1, 2, 3, 4, 7, 8, 9, 10})  // the two near rows, in view
        EXPECT_TRUE(Dominant(pic.At(Pixel(*s.camera, centres[i] + Vec3(0, 0.15f, -0.15f))), i % 3))
            << "cube " << i;
}

// Raises the box's top to full height on the second frame, after a half-way first frame.
class RaiseOnSecondFrame : public Component {
public:
    void Update() override {
        if (++frames_ == 2) GetComponent<MeshRenderer>()->SetBlendShapeWeight(0, 100);
    }

private:
    int frames_ = 0;
};

TEST_F(GlRender, BlendShapesShowOnScreenAndFollowTheirWeights) {
    PoseDefaultScreen();
    World world;
    TestScene s = BuildTestScene(world);
    const auto mesh = BoxWithShapes();
    const Color red{0.9f, 0.1f, 0.1f, 1};
    MeshRenderer* still = AddShape(world, "Still", PrimitiveType::None, {-0.8f, 0.5f, -1.5f}, red);
    MeshRenderer* raised = AddShape(world, "Raised", PrimitiveType::None, {0.8f, 0.5f, -1.5f}, red);
    for (MeshRenderer* r : {still, raised}) r->GetComponent<MeshFilter>()->SetMesh(mesh);
    raised->SetBlendShapeWeight(0, 50);
    raised->node()->AddComponent<RaiseOnSecondFrame>();
    const Picture pic = Run(world, 3, (output / "blend_shapes.png").string());
    // Fronts face -Z at z = -2; the raised top reaches 2.0, the still one 1.0.
    EXPECT_TRUE(Dominant(pic.At(Pixel(*s.camera, {0.8f, 1.8f, -2.0f})), 0)) << "raised to full height";
    EXPECT_TRUE(Dominant(pic.At(Pixel(*s.camera, {-0.8f, 0.6f, -2.0f})), 0)) << "the still box is drawn";
    EXPECT_FALSE(Dominant(pic.At(Pixel(*s.camera, {-0.8f, 1.8f, -2.0f})), 0)) << "and stays low";
}

TEST_F(GlRender, AParticleAtTheLensCoversLittleOfTheViewAndFades) {
    PoseDefaultScreen();
    World world;
    Camera* cam = AddBlackCamera(world);
    // A big opaque white particle at a given distance in front of the camera.
    auto burst = [&](const char* name, Vec3 at, float size) {
        Node* effect = world.CreateNode(name);
        effect->SetPosition(at);
        auto* ps = effect->AddComponent<ParticleSystem>();
        ps->shapeRadius = 0;
        ps->startSpeed = {0, 0};
        ps->startSize = {size, size};
        ps->startLifetime = {5, 5};
        ps->startColor = Color::White();
        ps->rateOverTime = 0;
        ps->bursts.resize(1);
        ps->bursts[0].count = 1;
    };
    burst("Close", {0, 0, -5 + 1.2f}, 3.0f);
    burst("AtTheLens", {0, 0, -5 + 0.32f}, 3.0f);
    const Picture pic = Run(world, 3, (output / "particle_at_lens.png").string());
    ASSERT_GT(pic.width, 0);
    int bright = 0;
    for (int y = 0; y < Display::Height(); y += 4)
        for (int x = 0; x < Display::Width(); x += 4)
            if (pic.At(Vec2(float(x), float(y))).Luma() > 0.2f) ++bright;
    const int samples = (Display::Height() / 4) * (Display::Width() / 4);
    // 3 world units at 1.2 would fill the view; capped, the soft dot covers a few percent.
    EXPECT_LT(float(bright) / float(samples), 0.04f);
    EXPECT_GT(pic.At(Pixel(*cam, {0, 0, -5 + 1.2f})).Luma(), 0.5f) << "the close particle still shows";
}

TEST_F(GlRender, TransparentMeshesBlendFarToNear) {
    PoseDefaultScreen();
    World world;
    AddBlackCamera(world);
    // Two half-transparent quads facing the camera; whichever is nearer tints the overlap most.
    auto quad = [&](float z, Color c) {
        auto m = AddQuad(world, "Unlit", {0, 0, z}).material;
        m->SetColor(c);
        m->SetFloat("_Surface", 1);
    };
    // Created near first, so draw order by creation would be wrong.
    quad(-1, {1, 0, 0, 0.6f});
    quad(1, {0, 0, 1, 0.6f});
    const Picture pic = Run(world, 2, (output / "transparent_order.png").string());
    const Rgb overlap = pic.At(Vec2(Display::Width() / 2.0f, Display::Height() / 2.0f));
    EXPECT_GT(overlap.r, overlap.b + 0.2f) << "the near red quad is drawn over the far blue one";
}

TEST_F(GlRender, DissolvingMaterialsLoseMoreOfTheirSurfaceAsTheRatioFalls) {
    PoseDefaultScreen();
    World world;
    Camera* cam = AddBlackCamera(world);
    // Glowing quads side by side; the fraction of each still drawn follows its ratio.
    const float ratios[3] = {1.5f, 0.5f, -1.0f};
    for (int i = 0; i < 3; ++i) {
        auto m = AddQuad(world, "Dissolve", {-1.5f + 1.5f * float(i), 0, 0}, 1.2f).material;
        m->SetColor(Color::Black());
        m->SetColor("_EmissionColor", Color::White());
        m->SetColor("_EdgeColor", Color::Black());
        m->SetFloat("_Ratio", ratios[i]);
    }
    const Picture pic = Run(world, 2, (output / "dissolve.png").string());
    ASSERT_GT(pic.width, 0);
    float drawn[3];
    for (int i = 0; i < 3; ++i) {
        int bright = 0, samples = 0;
        for (float y = -0.5f; y <= 0.5f; y += 0.05f)
            for (float x = -0.5f; x <= 0.5f; x += 0.05f, ++samples)
                if (pic.At(Pixel(*cam, {-1.5f + 1.5f * float(i) + x, y, 0})).Luma() > 0.5f) ++bright;
        drawn[i] = float(bright) / float(samples);
    }
    EXPECT_GT(drawn[0], 0.95f) << "above 1 the surface is whole";
    EXPECT_GT(drawn[1], 0.2f);
    EXPECT_LT(drawn[1], 0.8f) << "halfway, about half of the blocks remain";
    EXPECT_LT(drawn[2], 0.02f) << "below 0 nothing is left";
}

TEST_F(GlRender, SpotArraysLightOnlyInsideTheirCone) {
    PoseDefaultScreen();
    World world;
    Camera* cam = AddBlackCamera(world);
    auto m = AddQuad(world, "Lit", Vec3(0.0f), 4).material;
    m->SetFloat("_Smoothness", 0);
    // A red spot from in front of the wall, straight at its centre, about 0.8 wide there.
    m->SetVectorArray("_SpotLightPositions", {Vec4(0, 0, -3, 1)});
    m->SetVectorArray("_SpotLightDirections", {Vec4(0, 0, 1, 0)});
    m->SetFloatArray("_SpotLightConeCoses", {0.985f});
    m->SetFloatArray("_SpotLightPenumbraCoses", {0.995f});
    m->SetVectorArray("_SpotLightColors", {Vec4(1, 0, 0, 1)});
    m->SetFloatArray("_SpotLightIntensities", {2.0f});
    const Picture pic = Run(world, 2, (output / "spot_arrays.png").string());
    ASSERT_GT(pic.width, 0);
    const Rgb centre = pic.At(Pixel(*cam, {0, 0, 0}));
    const Rgb outside = pic.At(Pixel(*cam, {1.5f, 1.2f, 0}));
    EXPECT_GT(centre.r, outside.r + 0.3f) << "the spot's own colour inside its cone";
    EXPECT_GT(centre.r, centre.g + 0.3f);
}

TEST_F(GlRender, AmbientAndReflectionsLightSurfacesWithoutLightsAsTheSettingsSay) {
    PoseDefaultScreen();
    World world;
    Camera* cam = AddBlackCamera(world);
    auto [node, m] = AddQuad(world, "Lit", Vec3(0.0f), 2);
    m->SetFloat("_Smoothness", 0);
    RenderSettings& settings = RenderSettings::Of(world);
    settings.ambientSkyColor = {1, 0, 0, 1};
    settings.ambientGroundColor = Color::Black();
    Picture pic = Run(world, 2);
    ASSERT_GT(pic.width, 0);
    EXPECT_TRUE(Dominant(pic.At(Pixel(*cam, {0, 0, 0})), 0)) << "lit by the red sky alone";
    settings.ambientIntensity = 0;
    pic = Run(world, 2);
    EXPECT_LT(pic.At(Pixel(*cam, {0, 0, 0})).Luma(), 0.02f) << "no ambient, no light: dark";

    // Seen edge-on, a smooth surface mirrors the sky as strongly as the reflection intensity says.
    node->SetEulerAngles({0, 75, 0});
    m->SetFloat("_Smoothness", 1);
    pic = Run(world, 2);
    const float mirrored = pic.At(Pixel(*cam, {0, 0, 0})).Luma();
    EXPECT_GT(mirrored, 0.05f);
    settings.reflectionIntensity = 0;
    pic = Run(world, 2);
    EXPECT_LT(pic.At(Pixel(*cam, {0, 0, 0})).Luma(), 0.02f) << "no reflections";
}

TEST_F(GlRender, HitTextureTexelsPickTheirColoursAndFollowCpuChanges) {
    PoseDefaultScreen();
    World world;
    Camera* cam = AddBlackCamera(world);
    auto m = AddQuad(world, "Unlit", Vec3(0.0f), 4).material;
    m->SetColor(Color{0.5f, 0.5f, 0.5f, 1});
    m->SetColor("_R_COLOR", {1, 1, 0, 1});
    m->SetColor("_G_COLOR", {1, 0.5f, 0, 1});
    m->SetColor("_B_COLOR", {0, 1, 1, 1});
    m->SetColor("_N_COLOR", {1, 0, 1, 1});
    // Top row: red mask, opaque black; bottom row: blue mask, clear.
    auto mask = std::make_shared<Texture>();
    mask->width = mask->height = 2;
    mask->linearFilter = false;
    mask->pixels = {255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0};
    m->SetTexture("_HitTexture", mask);
    const struct {
        Vec3 at;
        Rgb expected;
    } quarters[] = {{{-1, 1, 0}, {1, 1, 0}},
                    {{1, 1, 0}, {0.5f, 0.5f, 0.5f}},
                    {{-1, -1, 0}, {0, 1, 1}},
                    {{1, -1, 0}, {1, 0, 1}}};
    Picture pic = Run(world, 2, (output / "hit_texture.png").string());
    ASSERT_GT(pic.width, 0);
    for (const auto& q : quarters) {
        const Rgb c = pic.At(Pixel(*cam, q.at));
        EXPECT_NEAR(c.r, q.expected.r, 0.05f) << q.at.x << ", " << q.at.y;
        EXPECT_NEAR(c.g, q.expected.g, 0.05f) << q.at.x << ", " << q.at.y;
        EXPECT_NEAR(c.b, q.expected.b, 0.05f) << q.at.x << ", " << q.at.y;
    }
    // Painting on the CPU shows once the texture's revision moves on.
    mask->pixels[4] = 0, mask->pixels[5] = 255;
    ++mask->revision;
    pic = Run(world, 2);
    const Rgb painted = pic.At(Pixel(*cam, {1, 1, 0}));
    EXPECT_NEAR(painted.r, 1, 0.05f);
    EXPECT_NEAR(painted.g, 0.5f, 0.05f);
    EXPECT_NEAR(painted.b, 0, 0.05f);
}

/// Centres of four unit quads in a square the narrow view shows whole.
Vec3 QuarterOf(int i) {
    return {i % 2 ? 0.8f : -0.8f, i < 2 ? 0.8f : -0.8f, 0};
}

TEST_F(GlRender, ScreenColorTintsBySurfaceBrightnessAsStronglyAsItsAlpha) {
    PoseDefaultScreen();
    World world;
    Camera* cam = AddBlackCamera(world);
    // White quads untinted, tinted green, tinted with a clear green; a black one tinted green.
    const struct {
        Color base;
        bool tinted;
        float alpha;
    } quads[] = {{Color::White(), false, 0},
                 {Color::White(), true, 1},
                 {Color::White(), true, 0},
                 {Color::Black(), true, 1}};
    for (int i = 0; i < 4; ++i) {
        auto m = AddQuad(world, "Unlit", QuarterOf(i)).material;
        m->SetColor(quads[i].base);
        if (quads[i].tinted) m->SetColor("_ScreenColor", {0, 1, 0, quads[i].alpha});
    }
    const Picture pic = Run(world, 2, (output / "screen_tint.png").string());
    ASSERT_GT(pic.width, 0);
    auto at = [&](int i) { return pic.At(Pixel(*cam, QuarterOf(i))); };
    EXPECT_GT(at(0).Luma(), 0.95f);
    EXPECT_TRUE(Dominant(at(1), 1)) << "white shows bright green";
    EXPECT_GT(at(1).g, 0.95f);
    EXPECT_GT(at(2).Luma(), 0.95f) << "a clear tint leaves the surface as it is";
    EXPECT_TRUE(Dominant(at(3), 1)) << "black keeps a dim tint";
    EXPECT_LT(at(3).g, 0.5f);
}

TEST_F(GlRender, EveryCombinationOfLitFeaturesBuildsWhenFirstDrawn) {
    PoseDefaultScreen();
    World world;
    Camera* cam = AddBlackCamera(world);
    auto mask = Texture::Solid(1, 1, 0x000000FF);
    // Each feature set so that it leaves a glowing white quad white.
    auto at = [](int features) {
        return Vec3(-1.125f + 0.75f * float(features % 4), 1.125f - 0.75f * float(features / 4), 0);
    };
    for (int features = 1; features < MaterialDrawParams::kFeatureCombinations; ++features) {
        const char* shader = features & MaterialDrawParams::Dissolve ? "Dissolve" : "Lit";
        auto m = AddQuad(world, shader, at(features), 0.5f).material;
        m->SetColor("_EmissionColor", Color::White());
        m->SetFloat("_Ratio", 1.5f);
        if (features & MaterialDrawParams::SpotLights)
            m->SetVectorArray("_SpotLightPositions", {Vec4(0, 0, -3, 1)});
        if (features & MaterialDrawParams::HitPaint) m->SetTexture("_HitTexture", mask);
        if (features & MaterialDrawParams::ScreenTint) m->SetColor("_ScreenColor", Color::Clear());
        ASSERT_EQ(m->DrawParams().features, features);
    }
    const Picture pic = Run(world, 2, (output / "lit_features.png").string());
    ASSERT_GT(pic.width, 0);
    for (int features = 1; features < MaterialDrawParams::kFeatureCombinations; ++features)
        EXPECT_GT(pic.At(Pixel(*cam, at(features))).Luma(), 0.9f) << "features " << features;
}

TEST_F(GlRender, MouseBecomesPointerEventsInPosedScreenPixels) {
    // A phone screen shown in a window of its aspect: the window's middle is the phone's middle.
    Display::Pose(1080, 2340, 400);
    World world;
    BuildTestScene(world);
    PointerInput::Clear();
    std::vector<PointerEvent> seen;
    int frame = 0;
    int windowW = 0, windowH = 0;
    WindowOptions options;
    options.frames = 4;
    options.fixedFrameTime = 1.0 / 60.0;
    RunWindow(world, options, [&] {
        // Other test windows on the shared display can move the real pointer over ours; only the
        // pushed press and release are this test's.
        for (const PointerEvent& e : PointerInput::FrameEvents())
            if (e.phase != PointerPhase::Move) seen.push_back(e);
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        SDL_GetWindowSize(window, &windowW, &windowH);
        SDL_Event e{};
        e.button.windowID = SDL_GetWindowID(window);
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = windowW / 2;
        e.button.y = windowH / 4;
        if (frame == 0) {
            e.type = SDL_MOUSEBUTTONDOWN;
            SDL_PushEvent(&e);
        } else if (frame == 1) {
            e.type = SDL_MOUSEBUTTONUP;
            SDL_PushEvent(&e);
        }
        ++frame;
        return true;
    });
    EXPECT_EQ(Display::Width(), 1080) << "the window does not override a posed display";
    EXPECT_NEAR(double(windowW) / windowH, 1080.0 / 2340.0, 0.01);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].phase, PointerPhase::Down);
    EXPECT_EQ(seen[1].phase, PointerPhase::Up);
    EXPECT_EQ(seen[0].pointerId, 0);
    EXPECT_NEAR(seen[0].position.x, 540, 1080.0 / windowW);
    EXPECT_NEAR(seen[0].position.y, 2340 / 4.0, 2340.0 / windowH);
    PointerInput::Clear();
}

TEST_F(GlRender, HeadlessStateRendersToAScreenshotWithoutAFrame) {
    World world;
    TestScene s = BuildTestScene(world);
    for (int i = 0; i < 5; ++i) world.Frame(1.0 / 60.0);
    const int64_t frames = Time::FrameCount();
    const std::string png = (output / "headless.png").string();
    std::filesystem::remove(png);
    ASSERT_EQ(RenderScreenshot(world, png, 540, 960), kWindowOk);
    EXPECT_EQ(Time::FrameCount(), frames) << "the world does not advance";
    EXPECT_FALSE(world.FindSystem<GlRenderer>()->IsReady()) << "the context is gone again";
    std::string error;
    auto shot = Texture::LoadFile(png, &error);
    ASSERT_TRUE(shot) << error;
    Picture pic{shot->pixels, shot->width, shot->height};
    EXPECT_TRUE(Dominant(pic.At(Pixel(*s.camera, {0, 0.6f, -0.45f})), 1));
}

// The cascade fit needs no context: every point of the view up to the shadow distance lands on its
// own tile of the atlas, inside the light's depth range.
TEST(ShadowCascades, CoverTheViewOnTheirTiles) {
    Display::Reset();
    World world;
    TestScene s = BuildTestScene(world);
    const Bounds casters{{0, 1, 0}, {6, 1, 6}};
    for (int count : {1, 2, 4}) {
        const ShadowLayout layout =
            FitShadowCascades(*s.camera, s.sun->Direction(), count, 20, 2048, casters);
        ASSERT_EQ(layout.count, count);
        EXPECT_EQ(layout.atlasWidth, 2048);
        EXPECT_EQ(layout.atlasHeight, count == 2 ? 1024 : 2048);
        EXPECT_FLOAT_EQ(layout.cascades[count - 1].farDistance, 20);
        for (float depth : {0.5f, 3.0f, 9.0f, 19.5f})
            for (Vec2 v : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 0.5f)}) {
                const Ray ray = s.camera->ViewportPointToRay(v);
                const Vec3 p = ray.origin +
                               ray.direction * (depth / glm::dot(ray.direction, s.camera->node()->Forward()));
                int c = 0;
                while (c + 1 < count && depth > layout.cascades[c].farDistance) ++c;
                const ShadowCascade& sc = layout.cascades[c];
                const Vec4 uv = sc.atlasMatrix * Vec4(p, 1);
                const float u0 = float(sc.tileX) / layout.atlasWidth,
                            v0 = float(sc.tileY) / layout.atlasHeight;
                const float du = float(layout.tileSize) / layout.atlasWidth,
                            dv = float(layout.tileSize) / layout.atlasHeight;
                EXPECT_TRUE(uv.x >= u0 && uv.x <= u0 + du && uv.y >= v0 && uv.y <= v0 + dv && uv.z > 0 &&
                            uv.z < 1)
                    << count << " cascades, depth " << depth << ", cascade " << c;
            }
    }
}
}  // namespace
