#pragma once
// A world with a 1080 x 1920 display, one canvas at scale 1, an event system with the standalone
// input module, and helpers that place rects in canvas units and press the pointer in pixels.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/platform/display.h"
#include "engine/platform/pointer_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/standalone_input_module.h"
#include "engine/ui/ui_system.h"

class UiTestScene : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        Display::Reset();
        Display::Pose(1080, 1920, 0);
        PointerInput::Clear();
        canvasNode = world.CreateNode("Canvas");
        canvas = canvasNode->AddComponent<Canvas>();
        canvasNode->AddComponent<GraphicRaycaster>();
        Node* events = world.CreateNode("EventSystem");
        eventSystem = events->AddComponent<EventSystem>();
        events->AddComponent<StandaloneInputModule>();
    }
    void TearDown() override {
        PointerInput::Clear();
        Display::Reset();
    }

    /// A node under `parent` (the canvas when null) covering `rect` of its parent, in canvas units
    /// from the parent's bottom-left corner.
    Node* AddRect(const char* name, Rect rect, Node* parent = nullptr) {
        Node* node = world.CreateNode(name, parent ? parent : canvasNode);
        auto* rt = node->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.0f);
        rt->anchoredPosition = rect.Min();
        rt->sizeDelta = rect.Size();
        return node;
    }
    template <class T = Graphic>
    T* AddGraphic(const char* name, Rect rect, Node* parent = nullptr) {
        return AddRect(name, rect, parent)->AddComponent<T>();
    }

    /// Screen pixels (top-left origin) of a canvas point at scale 1.
    static Vec2 Screen(Vec2 canvasPoint) { return {canvasPoint.x, 1920.0f - canvasPoint.y}; }
    static void Push(PointerPhase phase, Vec2 canvasPoint, int id = 0) {
        PointerInput::Push({phase, id, Screen(canvasPoint), 0.0});
    }
    void Tap(Vec2 canvasPoint) {
        Push(PointerPhase::Down, canvasPoint);
        Push(PointerPhase::Up, canvasPoint);
        world.Frame(kFrame);
    }

    World world;
    Node* canvasNode = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* eventSystem = nullptr;
};
