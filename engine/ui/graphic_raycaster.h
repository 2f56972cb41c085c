#pragma once
// The raycaster of a canvas (on the canvas's node): hits its graphics under the pointer, topmost
// first, skipping those that are not raycast targets or sit under a group that lets rays through.
#include "engine/ui/base_raycaster.h"

class Canvas;

class GraphicRaycaster final : public BaseRaycaster {
public:
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    int SortOrderPriority() const override;
    int RenderOrderPriority() const override;

private:
    Canvas* GetCanvas() const;
};
