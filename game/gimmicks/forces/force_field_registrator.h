#pragma once
// The trigger volume of a force field: non-kinematic bodies that enter are handed to the field,
// and taken from it again when they leave (unless leaving is switched off).
#include "engine/core/component.h"
#include "engine/core/object.h"

class ForceField;

class ForceFieldRegistrator : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Fields(FieldVisitor& v) override;

    Ref<ForceField> forceField;
    bool isTriggerExitEnabled = true;
};
