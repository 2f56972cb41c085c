#pragma once
// The world's UI: lays out every root canvas, runs the current event system in the input phase
// (order 100), and advances tints and button states in the render phase (order -1000). The draw
// list, the render scene's overlay from the start, is built only when read: by the renderer just
// before it draws, or by DrawList. Headless nobody reads it, so no text or UI geometry is built.
#include <vector>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_mesh.h"

class Canvas;
class Graphic;
class BaseRaycaster;
class EventSystem;
class Selectable;
struct UiLayoutFrame;

class UiSystem final : public WorldSystem {
public:
    static constexpr int kInputOrder = 100;
    static constexpr int kRenderOrder = -1000;

    explicit UiSystem(World& world);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void OnPhase(WorldPhase phase) override;

    /// Pixel size of the screen the canvases fill: the display's resolution.
    static Vec2 ScreenSize();

    /// This frame's UI geometry, built on the first read after the frame's render phase.
    const UiDrawList& DrawList();
    /// Lays out every canvas now; the frame does it before input and again before drawing.
    void Layout();

    /// The event system enabled last, or null.
    EventSystem* CurrentEventSystem() const;
    const std::vector<BaseRaycaster*>& Raycasters() const { return raycasters_; }

    // Registration, by the components themselves when they are enabled and disabled.
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    void AddRaycaster(BaseRaycaster* raycaster);
    void RemoveRaycaster(BaseRaycaster* raycaster);
    void AddEventSystem(EventSystem* eventSystem);
    void RemoveEventSystem(EventSystem* eventSystem);
    void AddSelectable(Selectable* selectable);
    void RemoveSelectable(Selectable* selectable);

private:
    struct GroupState {
        float alpha = 1.0f;
        bool blocksRaycasts = true;
    };
    void LayoutCanvas(Canvas& canvas);
    void Visit(Node* node, Canvas& canvas, const UiLayoutFrame& parent, GroupState group, bool isCanvasNode);
    void BuildDrawList();
    void AppendGraphic(Graphic& graphic, float scale);

    World& world_;
    Vec2 screenSize_{0.0f};  // of the current layout
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> rootCanvases_;
    std::vector<BaseRaycaster*> raycasters_;
    std::vector<EventSystem*> eventSystems_;
    std::vector<Selectable*> selectables_;
    UiDrawList drawList_;
    bool drawListStale_ = false;
    UiMesh mesh_;
};
