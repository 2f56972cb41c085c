#pragma once
// Base of the input modules on the event system's node: turn device input into UI events. The
// event system updates every module each frame, activates the first that should run, and lets
// the active one Process.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer_event_data.h"

class EventSystem;

class BaseInputModule : public Component {
public:
    BaseInputModule();
    ~BaseInputModule() override;

    virtual bool IsModuleSupported() const { return true; }
    virtual bool ShouldActivateModule() const { return IsActiveAndEnabled(); }
    virtual void ActivateModule() {}
    virtual void DeactivateModule() {}
    /// Runs every frame for every enabled module, active or not.
    virtual void UpdateModule() {}
    /// Runs every frame for the active module only.
    virtual void Process() = 0;
    virtual bool IsPointerOverGameObject(int) const { return false; }

    /// The event system on this module's node.
    EventSystem* GetEventSystem() const;

protected:
    /// Sends exit to what the pointer left and enter to what it entered, up to their common
    /// ancestor, and pointer-move to what it still hovers while it moves.
    void HandlePointerExitAndEnter(PointerEventData& eventData, Node* newEnterTarget);
    /// Clears the selection when a press lands on something that does not take selection.
    void DeselectIfSelectionChanged(Node* currentOverGo, BaseEventData& eventData);
    /// Sends update-selected to the selected object; true when a handler used the event.
    bool SendUpdateEventToSelectedObject();
    BaseEventData& GetBaseEventData();

    static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& results);
    /// Nearest node that is `a` or `b` or an ancestor of both; null when they share none.
    static Node* FindCommonRoot(Node* a, Node* b);

private:
    std::unique_ptr<BaseEventData> baseEventData_;
};
