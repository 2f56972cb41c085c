/*
 * Builds small scenes of images and inspects the draw list that the UI system produces for them:
 * vertex colours and positions, index order and batches. Each test sets up its graphics, calls
 * Draw to run one frame, and reads the list. Vertices are in screen space with y downwards, while
 * the rects passed to the scene helpers are measured from the bottom. Index order is draw order,
 * so what comes first in the list lies behind.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/resources.h"
#include "engine/render/render_registration.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/shadow.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_components.h"
#include "ui_test_scene.h"

namespace {
class UiDraw : public UiTestScene {
protected:
    // Returns the system's own list, not a copy. Another call runs a new frame, so read what you
    // need from the old list before drawing again.
    const UiDrawList& Draw() {
        world.Frame(kFrame);
        return world.System<UiSystem>().DrawList();
    }
    /// Area (canvas units at scale 1 = pixels) covered by the list's triangles.
    static float Area(const UiDrawList& list) {
        // Half the cross product of two edges is the area of a triangle. The absolute value makes
        // winding irrelevant, and overlapping triangles count twice, so the total equals the
        // covered area only when they do not overlap.
        float area = 0;
        for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
            Vec2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
                 c = list.vertices[list.indices[i + 2]].position;
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }
};
}  // namespace

TEST_F(UiDraw, CanvasGroupAlphaMultipliesItsChildren) {
    Node* outer = AddRect("Outer", {0, 0, 1080, 1920});
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Node* inner = AddRect("Inner", {0, 0, 1080, 1920}, outer);
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    auto* direct = AddGraphic<Image>("Direct", {0, 0, 100, 100}, outer);
    direct->color = Color(1, 0, 0, 0.8f);
    AddGraphic<Image>("Nested", {0, 0, 100, 100}, inner)->color = Color(0, 1, 0, 1);

    const UiDrawList& list = Draw();
    // Two images with four vertices each. Nested has 0.5 * 0.5 * 1 = 0.25 alpha from both groups,
    // Direct only 0.5 * 0.8 = 0.4 from the outer one.
    ASSERT_EQ(list.vertices.size(), 8u);
    EXPECT_EQ(list.vertices[0].color, Color(0, 1, 0, 0.25f));  // Inner (first child) draws first
    EXPECT_EQ(list.vertices[4].color, Color(1, 0, 0, 0.4f));

    // With the parents ignored, only the inner group's own 0.5 remains.
    innerGroup->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(Draw().vertices[0].color.a, 0.5f);

    // Invisible under the outer group: only the group that ignores it still draws.
    outer->GetComponent<CanvasGroup>()->alpha = 0.0f;
    const UiDrawList& faded = Draw();
    // Four vertices, not eight: a graphic whose alpha is zero is left out of the list instead of
    // being drawn transparent.
    ASSERT_EQ(faded.vertices.size(), 4u);
    EXPECT_EQ(faded.vertices[0].color, Color(0, 1, 0, 0.5f));
}

TEST_F(UiDraw, GraphicsDrawInHierarchyOrderBatchedByTexture) {
    auto texture = std::make_shared<Texture>();
    texture->width = texture->height = 4;
    auto* a = AddGraphic<Image>("A", {0, 0, 10, 10});
    auto* b = AddGraphic<Image>("B", {0, 0, 10, 10});
    // A and B have no texture and can share a batch, and this one needs its own. Two quads of six
    // indices give the first batch its 12, and B starts at index 6.
    AddGraphic<Image>("C", {0, 0, 10, 10})->texture.Set(texture);
    a->color = Color::Red();
    b->color = Color::Blue();
    const UiDrawList& list = Draw();
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].texture, nullptr);
    EXPECT_EQ(list.batches[0].indexCount, 12u);
    EXPECT_EQ(list.batches[1].texture, texture.get());
    EXPECT_EQ(list.vertices[list.indices[0]].color, Color::Red());
    EXPECT_EQ(list.vertices[list.indices[6]].color, Color::Blue());
}

TEST_F(UiDraw, FilledImagesCoverTheirShare) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.25f}, {FillMethod::Horizontal, 1, true, 0.7f},
        {FillMethod::Vertical, 1, true, 0.5f},    {FillMethod::Radial360, 0, true, 0.125f},
        {FillMethod::Radial360, 2, false, 0.5f},  {FillMethod::Radial360, 3, true, 0.625f},
        {FillMethod::Radial360, 1, true, 0.0f},
    };
    auto* image = AddGraphic<Image>("Timer", {100, 100, 400, 400});
    image->imageType = ImageType::Filled;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "method " << static_cast<int>(c.method) << " amount " << c.amount);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->fillAmount = c.amount;
        // The full image covers 160000 square pixels, so an amount of 0.125 must give 20000. An
        // amount of 0 must give no area at all, whatever the method, origin or direction.
        EXPECT_NEAR(Area(Draw()), 400.0f * 400.0f * c.amount, 1.0f);
    }
    image->fillMethod = FillMethod::Horizontal;
    image->fillOrigin = 1;
    // The image spans x from 100 to 500. A quarter of it is 100 wide, and when it is kept at the
    // right it starts at 400.
    image->fillAmount = 0.25f;
    float minX = 1e9f;
    for (const UiVertex& v : Draw().vertices) minX = std::min(minX, v.position.x);
    EXPECT_NEAR(minX, 400.0f, 1e-3f);  // a right-origin fill keeps the right end
}

TEST_F(UiDraw, PreserveAspectFitsThePictureAboutThePivot) {
    auto texture = std::make_shared<Texture>();
    texture->width = 200;
    texture->height = 100;
    auto* image = AddGraphic<Image>("Picture", {100, 100, 100, 100});
    image->sprite.Set(Sprite::Create(texture, Rect(0, 0, 200, 100)));
    image->preserveAspect = true;
    const UiDrawList& list = Draw();
    float minY = 1e9f, maxY = -1e9f;
    // With y downwards, the largest y is the bottom edge. It lies 100 above the bottom of a canvas
    // 1920 high, at 1820.
    for (const UiVertex& v : list.vertices) {
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    // Pivot at the bottom-left: the picture keeps the bottom edge, 100 wide and 50 high.
    EXPECT_NEAR(maxY, 1920 - 100, 1e-3f);
    // A picture of 200 by 100 in a square of 100 is limited by its width, so its height becomes
    // 50.
    EXPECT_NEAR(maxY - minY, 50.0f, 1e-3f);
    EXPECT_EQ(list.batches[0].texture, texture.get());
}

TEST_F(UiDraw, SpritesLoadFromPicturesThroughTheTextureLoader) {
    Resources::SetRoot(FLING_ASSET_DIR);
    // Both sets of loaders are registered, as the sprite is built on a texture that has to be
    // loaded as well.
    RegisterRenderAssetLoaders();
    RegisterUiAssetLoaders();
    auto sprite = Resources::Load<Sprite>("Zenlo/Fonts/DebugFont");
    ASSERT_TRUE(sprite && sprite->texture);
    // A sprite loaded straight from a picture covers all of it, so its far corner is at uv (1, 1).
    EXPECT_EQ(sprite->rect, Rect(0, 0, static_cast<float>(sprite->texture->width),
                                 static_cast<float>(sprite->texture->height)));
    EXPECT_EQ(sprite->UvBottomRight(), Vec2(1, 1));
    EXPECT_EQ(Resources::Load<Sprite>("Zenlo/Fonts/NoSuchPicture"), nullptr);
}

TEST_F(UiDraw, ShadowDrawsAnOffsetCopyBehind) {
    auto* image = AddGraphic<Image>("Label", {100, 100, 50, 50});
    image->color = Color(1, 1, 1, 0.5f);
    auto* shadow = image->node()->AddComponent<Shadow>();
    shadow->effectDistance = {4, -6};
    shadow->effectColor = Color(0, 0, 0, 0.8f);
    const UiDrawList& list = Draw();
    // The effect doubles the geometry: four vertices and six indices for the shadow, and the same
    // again for the image.
    ASSERT_EQ(list.vertices.size(), 8u);
    ASSERT_EQ(list.indices.size(), 12u);
    // The first six indices belong to the shadow, so it is painted before the image and ends up
    // behind it.
    const UiVertex& first = list.vertices[list.indices[0]];
    const UiVertex& original = list.vertices[list.indices[6]];
    // The shadow's alpha is multiplied by that of the image, 0.8 * 0.5 = 0.4, so a fading image
    // takes its shadow along.
    EXPECT_EQ(first.color, Color(0, 0, 0, 0.4f));
    EXPECT_EQ(original.color, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(first.position - original.position, Vec2(4, 6));  // screen y grows downwards
}
