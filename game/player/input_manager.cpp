/*
 * Pointer events set the flags and the position, and LateUpdate clears the one-frame flags while
 * pointerDown lasts until the release.
 */
#include "game/player/input_manager.h"

#include "engine/core/fields.h"

void InputManager::SetPosition(const PointerEventData& eventData) {
    pointerDownPos = Vec3(eventData.position, 0.0f);
}

void InputManager::OnPointerDown(PointerEventData& eventData) {
    if (!inputEnabled) return;
    pointerDown = true;
    justPointerDown = true;
    SetPosition(eventData);
}

void InputManager::OnPointerMove(PointerEventData& eventData) {
    if (!inputEnabled) return;
    SetPosition(eventData);
}

void InputManager::OnPointerUp(PointerEventData&) {
    if (!inputEnabled) return;
    justPointerUp = true;
    // A press and release within one frame leaves both "just" flags true but pointerDown already
    // false.
    pointerDown = false;
}

void InputManager::LateUpdate() {
    justPointerDown = false;
    justPointerUp = false;
}

void InputManager::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("inputEnabled", inputEnabled);
}
