#pragma once
// Sends its node to a point while it grows to twice its size; the body is placed there at the end.
#include "engine/core/component.h"
#include "engine/core/object.h"

class Rigidbody;

class Mover : public Component {
public:
    void Awake() override;
    /// Moves to `point`'s world position over `duration` seconds, linearly.
    void Move(Node* point);
    void Fields(FieldVisitor& v) override;

    float duration = 1;
    Ref<Rigidbody> _rb;
};
