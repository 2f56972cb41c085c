/*
 * Checks where rects end up on the canvas and on the screen for given anchors, transforms and
 * display sizes. The placement tests set fields, run the layout pass, then reduce the four canvas
 * corners to a box and compare it within a small tolerance. The scaling tests pose other display
 * sizes and follow one image through to its vertices and its hit test.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui_test_scene.h"

namespace {
class UiLayout : public UiTestScene {
protected:
    // Takes the bounds over all four corners, since a rotation changes which of them is lowest or
    // leftmost.
    Rect CanvasRect(const RectTransform& rt) {
        Vec2 corners[4];
        rt.GetCanvasCorners(corners);
        Vec2 min = corners[0], max = corners[0];
        for (Vec2 c : corners) {
            min = glm::min(min, c);
            max = glm::max(max, c);
        }
        return Rect::MinMax(min, max);
    }
};

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}
}  // namespace

TEST_F(UiLayout, AnchorsPivotAndOffsetsPlaceTheRect) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect expected;  // canvas units on the 1080 x 1920 canvas
    };
    // The pivot lands at the anchor point plus anchoredPosition. Centred: (540, 960) + (10, 20) =
    // (550, 980), less half of 100 x 50, gives (500, 955). Stretched: sizeDelta is added to the
    // span between the anchors, so 1080 - 40 by 1920 - 60 around (530, 950) starts at (10, 20).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {500, 955, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-10, -10}, {870, 1810, 200, 100}},
        {"stretched, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -60}, {-10, -10}, {10, 20, 1040, 1860}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 150}, {0, 0}, {0, 0, 1080, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = world.CreateNode(c.what, canvasNode);
        auto* rt = node->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->anchoredPosition = c.anchoredPosition;
        world.System<UiSystem>().Layout();
        ExpectRect(CanvasRect(*rt), c.expected);
    }
}

TEST_F(UiLayout, OffsetsAreAnotherViewOfSizeAndPosition) {
    auto* rt = AddRect("Panel", {0, 0, 10, 10})->GetComponent<RectTransform>();
    // The stretched case again, given by its edges: width 1080 - 10 - 30 = 1040, height 1920 - 20
    // - 40 = 1860. The upper offsets are negative when they go inward.
    rt->Stretch({10, 20}, {-30, -40});
    EXPECT_EQ(rt->OffsetMin(), Vec2(10, 20));
    EXPECT_EQ(rt->OffsetMax(), Vec2(-30, -40));
    world.System<UiSystem>().Layout();
    ExpectRect(CanvasRect(*rt), {10, 20, 1040, 1860});
}

TEST_F(UiLayout, ChildrenFollowTheParentAndTheNodeTransform) {
    Node* parent = AddRect("Parent", {100, 200, 400, 400});
    Node* child = AddRect("Child", {0, 0, 100, 100}, parent);
    auto* childRect = child->GetComponent<RectTransform>();
    // Scales about the pivot, which AddRect puts at the bottom-left, so the corner stays at (100,
    // 200) and the size doubles.
    child->SetLocalScale({2, 2, 1});
    world.System<UiSystem>().Layout();
    ExpectRect(CanvasRect(*childRect), {100, 200, 200, 200});

    // The node's local position moves the rect on top of its anchored position (tweens use it).
    child->SetLocalScale({1, 1, 1});
    child->SetLocalPosition({50, -25, 0});
    world.System<UiSystem>().Layout();
    ExpectRect(CanvasRect(*childRect), {150, 175, 100, 100});

    // A quarter turn about the pivot (its bottom-left corner).
    child->SetLocalPosition({0, 0, 0});
    // The turn is counter-clockwise, so the rect swings to the left of its pivot at x = 100.
    child->SetLocalEulerAngles({0, 0, 90});
    world.System<UiSystem>().Layout();
    ExpectRect(CanvasRect(*childRect), {0, 200, 100, 100});
}

TEST_F(UiLayout, CanvasScalesWithTheScreen) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // A match of 0 uses width / 1080 and 1 uses height / 1920, so a 1080 square gives 1 or 0.5625.
    // The blend between them is geometric: at 0.5 it is the square root of 0.5625, which is 0.75,
    // not the plain average of 0.78.
    const Case cases[] = {
        {540, 960, 0.0f, 0.5f},      {1080, 1920, 1.0f, 1.0f},  {1080, 1080, 0.0f, 1.0f},
        {1080, 1080, 1.0f, 0.5625f}, {1080, 1080, 0.5f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " match " << c.match);
        Display::Pose(c.width, c.height, 0);
        canvas->matchWidthOrHeight = c.match;
        world.System<UiSystem>().Layout();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(canvas->Size().x * canvas->ScaleFactor(), static_cast<float>(c.width), 1e-2f);
    }
}

TEST_F(UiLayout, ScaledCanvasDrawsAndHitsInScreenPixels) {
    // Width and height are both halved, so the scale is 0.5 whatever the match setting, and the
    // 192-unit bar is 96 px tall.
    Display::Pose(540, 960, 0);
    auto* image = AddGraphic<Image>("Bar", {0, 0, 1080, 192});  // the bottom tenth of the canvas
    world.Frame(kFrame);
    const auto& vertices = world.System<UiSystem>().DrawList().vertices;
    ASSERT_EQ(vertices.size(), 4u);
    float minY = 1e9f, maxY = -1e9f, maxX = -1e9f;
    for (const UiVertex& v : vertices) {
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
        maxX = std::max(maxX, v.position.x);
    }
    // Vertices count y down from the top, so the bar runs from 864 to 960.
    EXPECT_NEAR(minY, 960 - 96, 1e-3f);
    EXPECT_NEAR(maxY, 960, 1e-3f);
    EXPECT_NEAR(maxX, 540, 1e-3f);
    PointerEventData data(eventSystem);
    EXPECT_TRUE(image->Raycast({270, 10}, data));  // event positions run up from the bottom
    // 110 is above the 96 px bar but below 192, so a hit test that left out the scale would report
    // a hit here.
    EXPECT_FALSE(image->Raycast({270, 110}, data));
}
