#pragma once
// One hit of a raycaster: what was hit and how it sorts against the other hits of the pointer.
#include "engine/core/node.h"
#include "engine/math/math.h"

class BaseRaycaster;

struct RaycastResult {
    Ref<Node> node;
    Ref<BaseRaycaster> module;
    /// World units from the event camera; 0 for canvas hits.
    float distance = 0;
    /// Position in the raycaster's own result list.
    int index = 0;
    /// Draw order inside its canvas: higher is on top.
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vec3 worldPosition{0.0f};
    Vec3 worldNormal{0.0f};
    /// Screen pixels, origin bottom-left.
    Vec2 screenPosition{0.0f};
    int displayIndex = 0;

    bool IsValid() const { return node && module; }
    void Clear() { *this = RaycastResult{}; }
};
