#pragma once
// A 3D push button: its cap dips when something on `pressLayers` touches the button (a contact or
// a trigger entry) and springs back. A touch while the cap is still going down is the same press,
// so an object made of several colliders presses once.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/scene_event.h"
#include "engine/math/math.h"

class PushButton : public Component {
public:
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
    void Fields(FieldVisitor& v) override;

    /// Dips the cap and raises `onPressed`.
    void Press();
    /// True while the cap is away from its rest position.
    bool IsMoving() const { return elapsed_ >= 0; }

    Ref<Node> cap;
    /// Local distance the cap travels down.
    float pressDepth = 0.06f;
    float pressSeconds = 0.08f;
    float releaseSeconds = 0.2f;
    /// Bit mask of the layers that press it.
    int32_t pressLayers = -1;
    SceneEvent onPressed;

private:
    void PressedBy(const Node* other);
    Vec3 rest_{0.0f};
    float elapsed_ = -1;
};
