/*
 * Turns pointer events into flags that other code polls. Clicks and presses count only while the
 * canvas groups above allow interaction. LateUpdate clears the one-frame flags, whereas
 * pointerDown lasts until the release. Enabling and disabling clear all four, so a button does not
 * come back with an old click or hold.
 */
#include "game/progress/ui_button.h"

#include "engine/core/fields.h"
#include "engine/ui/canvas_group.h"
#include "foundation/sound/sound_manager.h"

bool UiButton::Interactable() const {
    return CanvasGroup::GroupsAllowInteraction(node());
}

void UiButton::OnPointerClick(PointerEventData&) {
    if (!Interactable()) return;
    justClicked = true;
    // The sound is optional: the click is already recorded when the manager or the sound name is
    // missing.
    if (Zenlo::SoundManager* sounds = Zenlo::SoundManager::Instance(); sounds && !clickSe.empty())
        sounds->PlaySe(clickSe);
}

void UiButton::OnPointerDown(PointerEventData&) {
    if (!Interactable()) return;
    justPointerDown = true;
    pointerDown = true;
}

void UiButton::OnPointerUp(PointerEventData&) {
    // A release always ends the hold, even when the group stopped being interactive meanwhile.
    justPointerUp = true;
    pointerDown = false;
}

void UiButton::LateUpdate() {
    justClicked = false;
    justPointerDown = false;
    justPointerUp = false;
}

void UiButton::OnEnable() {
    ClearFlags();
}

void UiButton::OnDisable() {
    ClearFlags();
}

void UiButton::ClearFlags() {
    justClicked = false;
    justPointerDown = false;
    justPointerUp = false;
    pointerDown = false;
}

void UiButton::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("clickSe", clickSe);
}
