#pragma once
// A prop that fires one scene event when the hand touches it.
#include "engine/core/component.h"
#include "engine/core/scene_event.h"

class Gimic : public Component {
public:
    /// Called by the hand on contact and by level scripts.
    virtual void OnGimic() { onGimic.Invoke(); }

    void Fields(FieldVisitor& v) override;

    SceneEvent onGimic;
};
