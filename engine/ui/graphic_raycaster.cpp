/*
 * Turns one pointer position into hits on the graphics of the canvas found on its own node. Hits
 * are appended, topmost first, to the caller's list, and each carries its depth and the canvas's
 * sorting order. That sorting order also serves as both priorities, with the base class's sort
 * priority used when there is no canvas.
 */
#include "engine/ui/graphic_raycaster.h"

#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

Canvas* GraphicRaycaster::GetCanvas() const {
    return node()->GetComponent<Canvas>();
}

int GraphicRaycaster::SortOrderPriority() const {
    Canvas* canvas = GetCanvas();
    return canvas ? canvas->sortingOrder : BaseRaycaster::SortOrderPriority();
}

int GraphicRaycaster::RenderOrderPriority() const {
    return SortOrderPriority();
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* canvas = GetCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled()) return;
    // The canvas lists its graphics in draw order: walking it backwards gives the topmost first.
    const auto& graphics = canvas->Graphics();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* graphic = it->Get();
        if (!graphic || !graphic->raycastTarget || graphic->node()->IsDestroying()) continue;
        if (!graphic->Raycast(eventData.position, eventData)) continue;
        RaycastResult hit;
        hit.node = graphic->node();
        hit.module = this;
        // Position in the whole list, earlier entries included: with 3 hits present, this one gets
        // 3.
        hit.index = static_cast<int>(results.size());
        hit.depth = graphic->Depth();
        hit.sortingOrder = canvas->sortingOrder;
        hit.screenPosition = eventData.position;
        results.push_back(hit);
    }
}
