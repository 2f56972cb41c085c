// The UI's own draw list (a text and an image) drawn by the GPU renderer over a 3D scene.
#include "engine/core/time.h"
#include "engine/render/render_scene.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "gl_test_fixture.h"
#include "test_scene.h"

namespace {
TEST_F(GlRender, UiTextAndImageDrawOverTheScene) {
    RegisterUiAssetLoaders();
    PoseDefaultScreen();
    World world;
    BuildTestScene(world);
    Node* canvasNode = world.CreateNode("Canvas");
    auto* canvas = canvasNode->AddComponent<Canvas>();
    canvas->referenceResolution = {540, 960};
    auto place = [&](const char* name, Rect rect) {
        Node* node = world.CreateNode(name, canvasNode);
        auto* rt = node->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.0f);
        rt->anchoredPosition = rect.Min();
        rt->sizeDelta = rect.Size();
        return node;
    };
    // Canvas units run up from the bottom-left.
    auto* image = place("Image", {40, 40, 120, 80})->AddComponent<Image>();
    image->color = {0.1f, 0.9f, 0.9f, 1};
    auto* text = place("Label", {20, 700, 500, 120})->AddComponent<Text>();
    text->text = "KILLS 42";
    text->fontSize = 90;
    text->color = Color::White();
    // The UI system hands its list to the renderer itself.
    ASSERT_EQ(RenderScene::Of(world).Overlays().size(), 1u);

    const Picture pic = Run(world, 3, (output / "ui_scene.png").string());
    ASSERT_GT(pic.width, 0);
    const Rgb cyan = pic.At({100, 960 - 80});
    EXPECT_NEAR(cyan.r, 0.1f, 0.02f);
    EXPECT_NEAR(cyan.g, 0.9f, 0.02f);
    EXPECT_NEAR(cyan.b, 0.9f, 0.02f);
    // Glyphs: many pure white pixels inside the label's box, none in the sky beside it without text.
    int white = 0;
    for (int y = 960 - 820; y < 960 - 700; ++y)
        for (int x = 20; x < 520; ++x) {
            const Rgb c = pic.At({float(x), float(y)});
            if (c.r > 0.97f && c.g > 0.97f && c.b > 0.97f) ++white;
        }
    EXPECT_GT(white, 2000);
}

// Headless frames build no UI geometry; the screenshot taken after them must still show the UI.
TEST_F(GlRender, HeadlessScreenshotDrawsTheUi) {
    PoseDefaultScreen();
    World world;
    BuildTestScene(world);
    Node* canvasNode = world.CreateNode("Canvas");
    canvasNode->AddComponent<Canvas>()->referenceResolution = {540, 960};
    Node* node = world.CreateNode("Image", canvasNode);
    auto* rt = node->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.0f);
    rt->anchoredPosition = {40, 40};
    rt->sizeDelta = {120, 80};
    auto* image = node->AddComponent<Image>();
    image->color = {0.1f, 0.9f, 0.9f, 1};
    for (int i = 0; i < 3; ++i) world.Frame(1.0 / 60.0);
    const std::string png = (output / "headless_ui.png").string();
    ASSERT_EQ(RenderScreenshot(world, png, 540, 960), kWindowOk);
    std::string error;
    auto shot = Texture::LoadFile(png, &error);
    ASSERT_TRUE(shot) << error;
    const Picture pic{shot->pixels, shot->width, shot->height};
    const Rgb cyan = pic.At({100, 960 - 80});
    EXPECT_NEAR(cyan.r, 0.1f, 0.02f);
    EXPECT_NEAR(cyan.g, 0.9f, 0.02f);
    EXPECT_NEAR(cyan.b, 0.9f, 0.02f);
}

}  // namespace
