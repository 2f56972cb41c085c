#pragma once
// Finds what a pointer is over, for the event system. Enabled raycasters register themselves; the
// event system asks all of them and sorts their hits (see EventSystem::RaycastAll).
#include <climits>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer_event_data.h"

class BaseRaycaster : public Component {
public:
    /// Appends the hits of `eventData.position`, topmost first.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    /// Raycasters with a higher priority sort first (a screen-space canvas uses its sorting order).
    virtual int SortOrderPriority() const { return INT_MIN; }
    virtual int RenderOrderPriority() const { return INT_MIN; }

    void OnEnable() override;
    void OnDisable() override;
};
