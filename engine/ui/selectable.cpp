/*
 * Keeps three flags for pointer inside, pointer down and selected, and derives one visual state
 * from them. The event handlers change a flag and call EvaluateAndTransition, which passes the
 * current state to DoStateTransition to fade the graphic's tint. Changes that arrive without an
 * event are picked up by RefreshState, which compares against shownState_.
 */
#include "engine/ui/selectable.h"

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"

void ColorBlock::Fields(FieldVisitor& v) {
    v("normalColor", normalColor);
    v("highlightedColor", highlightedColor);
    v("pressedColor", pressedColor);
    v("selectedColor", selectedColor);
    v("disabledColor", disabledColor);
    v("colorMultiplier", colorMultiplier);
    v("fadeDuration", fadeDuration);
}

void Selectable::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("interactable", interactable);
    v("transition", transition);
    v("targetGraphic", targetGraphic);
    v("colors", colors);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    world().System<UiSystem>().AddSelectable(this);
    // Instant, so the control appears in its current state without a fade.
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    if (auto* ui = world().FindSystem<UiSystem>()) ui->RemoveSelectable(this);
    // A control disabled while held would otherwise come back as Pressed, since the matching up
    // event may never reach it.
    isPointerInside_ = isPointerDown_ = hasSelection_ = false;
    // Called directly to get past the active check and show Normal even when interactable is
    // false.
    DoStateTransition(SelectionState::Normal, true);
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::GroupsAllowInteraction(node());
}

// The order of the tests is the priority: a selected control under the pointer shows Selected, not
// Highlighted, and one that is not interactable shows Disabled whatever its flags say.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshState() {
    // The comparison keeps a per-frame call from restarting the same fade.
    if (IsActiveAndEnabled() && CurrentSelectionState() != shownState_) EvaluateAndTransition(false);
}

void Selectable::EvaluateAndTransition(bool instant) {
    if (IsActiveAndEnabled()) DoStateTransition(CurrentSelectionState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    // Recorded before the early return; otherwise a control without a tint or graphic would look
    // out of date to RefreshState on every call.
    shownState_ = state;
    Graphic* graphic = targetGraphic.Get();
    if (transition != SelectableTransition::ColorTint || !graphic) return;
    Color tint = colors.normalColor;
    switch (state) {
        case SelectionState::Normal:
            tint = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            tint = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            tint = colors.pressedColor;
            break;
        case SelectionState::Selected:
            tint = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            tint = colors.disabledColor;
            break;
    }
    graphic->CrossFadeColor(tint * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    if (IsInteractable())
        if (EventSystem* eventSystem = eventData.GetEventSystem())
            eventSystem->SetSelectedGameObject(node(), &eventData);
    // Set even when the control isn't interactable. It still shows Disabled, but turns Pressed if
    // it becomes interactable while held.
    isPointerDown_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    isPointerDown_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    EvaluateAndTransition(false);
}
