/*
 * Keeps the overlay list sorted as entries come and go, and finds the main camera by tag.
 */
#include "engine/render/render_scene.h"

#include <utility>

#include "engine/render/camera.h"

Camera* RenderScene::MainCamera() const {
    for (Camera* c : cameras_)
        if (c->node()->CompareTag("MainCamera")) return c;
    return nullptr;
}

void RenderScene::AddOverlay(const UiDrawList* list, int order, std::function<void()> refresh) {
    // Dropping the old entry first turns a repeated add into a move.
    RemoveOverlay(list);
    // upper_bound lands after equal orders: adding 0 to orders 0, 0, 5 inserts at index 2.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const Overlay& e) { return o < e.order; });
    overlays_.insert(at, {list, order, std::move(refresh)});
}

void RenderScene::RemoveOverlay(const UiDrawList* list) {
    std::erase_if(overlays_, [&](const Overlay& e) { return e.list == list; });
}

void RenderScene::RefreshOverlays() const {
    for (const Overlay& overlay : overlays_)
        if (overlay.refresh) overlay.refresh();
}
