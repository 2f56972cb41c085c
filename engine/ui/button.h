#pragma once
// A clickable control: a left click on it (while interactable) runs onClick.
#include "engine/core/scene_event.h"
#include "engine/ui/selectable.h"

class Button : public Selectable, public IPointerClickHandler {
public:
    SceneEvent onClick;

    void Fields(FieldVisitor& v) override;
    void OnPointerClick(PointerEventData& eventData) override;
    /// Runs onClick as a click would (nothing when not interactable).
    void Press();
};
