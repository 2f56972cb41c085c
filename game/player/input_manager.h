#pragma once
// The invisible full-screen UI element that catches the single pointer and turns it into three
// per-frame flags and a screen position.
#include "engine/math/math.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"

class InputManager : public Graphic,
                     public IPointerDownHandler,
                     public IPointerMoveHandler,
                     public IPointerUpHandler {
public:
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerMove(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    /// Clears the two "just" flags once every update of the frame has seen them.
    void LateUpdate() override;
    /// Draws nothing: a hit target only.
    void PopulateMesh(UiMesh&, const Rect&) override {}

    void Fields(FieldVisitor& v) override;

    bool pointerDown = false;
    bool justPointerDown = false;
    bool justPointerUp = false;
    /// Screen pixels (origin bottom-left, as camera rays take them; z = 0), last position while
    /// pressed.
    Vec3 pointerDownPos{0.0f};
    /// While false, pointer events are ignored (the hand-selection window is open).
    bool inputEnabled = true;

private:
    void SetPosition(const PointerEventData& eventData);
};
