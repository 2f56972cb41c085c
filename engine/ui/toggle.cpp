/*
 * Clicks and both setters meet in Set, which stores a changed value, fades the graphic and then
 * notifies if asked.
 */
#include "engine/ui/toggle.h"

#include "engine/core/fields.h"

void Toggle::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v("isOn", isOn_);
    v("graphic", graphic);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Shows the stored state at once, without a fade.
    PlayEffect(true);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    // An unchanged value ends here, so a listener that sets the same value again causes no loop.
    if (isOn_ == on) return;
    isOn_ = on;
    PlayEffect(false);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::PlayEffect(bool instant) {
    if (Graphic* g = graphic.Get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}
