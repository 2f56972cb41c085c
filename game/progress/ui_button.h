#pragma once
// A button read once per frame by polling: pointer events on its node (or a graphic below it) set
// the flags, and they stay set for the rest of that frame.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"

class UiButton : public Component,
                 public IPointerClickHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler {
public:
    void OnPointerClick(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    /// Clears the three "just" flags once every update of the frame has seen them.
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Enables or disables the button component (its node stays as it is).
    void SetActive(bool active) { SetEnabled(active); }

    void Fields(FieldVisitor& v) override;

    bool justClicked = false;
    bool justPointerDown = false;
    bool justPointerUp = false;
    bool pointerDown = false;
    /// Sound played through the sound manager on a click ("" for none), e.g. "Sounds/Click".
    std::string clickSe;

private:
    void ClearFlags();
    /// Canvas groups above may make the button non-interactive.
    bool Interactable() const;
};
