#pragma once
// Raises a scene event when the hand catches the object (or enemy) it sits on or below.
#include "engine/core/component.h"
#include "engine/core/scene_event.h"

class GrabTrigger : public Component {
public:
    void OnGrab() { onGrab.Invoke(); }

    void Fields(FieldVisitor& v) override;

    SceneEvent onGrab;
};
