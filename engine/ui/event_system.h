#pragma once
// The scene's event system: holds the selection, asks every raycaster what a pointer is over, and
// runs the active input module once per frame (in the frame's input phase). Input modules are
// components on the same node.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer_event_data.h"

class BaseInputModule;

class EventSystem final : public Component {
public:
    /// Selected when a module activates while nothing is selected.
    Ref<Node> firstSelectedGameObject;
    /// Screen pixels the pointer must move from its press before a drag begins.
    int pixelDragThreshold = 10;

    EventSystem() : baseEventData_(this) {}

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// The current world's event system (the one enabled last), or null.
    static EventSystem* Current();

    Node* CurrentSelectedGameObject() const { return selected_.Get(); }
    /// Sends deselect to the old selection and select to the new one.
    void SetSelectedGameObject(Node* selected, BaseEventData* eventData = nullptr);
    /// True while SetSelectedGameObject runs (a handler must not select again from inside it).
    bool AlreadySelecting() const { return selecting_; }

    /// Every enabled raycaster's hits for the pointer, best first: higher raycaster priority
    /// (canvas sorting order), then sorting layer and order, then depth on the same canvas, then
    /// nearer distance, then the raycaster's own order.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
    /// Whether the pointer (-1: the mouse or single pointer) is over an object that took its enter.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    BaseInputModule* CurrentInputModule() const { return currentModule_.Get(); }

    /// Updates the modules, activates the first that wants to run and lets the active one process
    /// the frame's input. The UI system calls it in the input phase.
    void Tick();

private:
    void ChangeModule(BaseInputModule* module);

    Ref<Node> selected_;
    bool selecting_ = false;
    Ref<BaseInputModule> currentModule_;
    std::vector<BaseInputModule*> modules_;
    BaseEventData baseEventData_;
};
