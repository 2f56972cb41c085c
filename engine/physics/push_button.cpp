/*
 * Animates a button cap from a single clock, elapsed_: negative means at rest, up to pressSeconds
 * the cap sinks, then it rises for releaseSeconds. Touches pass the layer filter into Press, which
 * starts the clock; Update advances it and places the cap.
 */
#include "engine/physics/push_button.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

void PushButton::Press() {
    if (elapsed_ >= 0 && elapsed_ < pressSeconds) return;
    // The rest position is wherever the cap sits when a press finds it still.
    if (elapsed_ < 0 && cap) rest_ = cap->LocalPosition();
    // Set before the event, so a listener that calls Press again meets the guard above.
    elapsed_ = 0;
    onPressed.Invoke();
}

void PushButton::Update() {
    if (elapsed_ < 0) return;
    elapsed_ += Time::DeltaTime();
    float depth = 0;
    if (elapsed_ < pressSeconds) {
        depth = pressDepth * elapsed_ / pressSeconds;
    } else if (elapsed_ < pressSeconds + releaseSeconds) {
        // With the defaults, 0.18 s gives 0.06 * (1 - 0.1 / 0.2) = 0.03.
        depth = pressDepth * (1 - (elapsed_ - pressSeconds) / releaseSeconds);
    } else {
        elapsed_ = -1;
    }
    // Also runs on the finishing frame, where depth 0 puts the cap exactly at rest_.
    if (cap) cap->SetLocalPosition(rest_ - Vec3(0, std::max(depth, 0.0f), 0));
}

void PushButton::PressedBy(const Node* other) {
    if (other && (pressLayers & (1 << other->Layer()))) Press();
}

void PushButton::OnCollisionEnter(const Collision& collision) {
    PressedBy(collision.collider ? collision.collider->node() : collision.node.Get());
}

void PushButton::OnTriggerEnter(Collider& other) {
    PressedBy(other.node());
}

void PushButton::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("cap", cap);
    v("pressDepth", pressDepth);
    v("pressSeconds", pressSeconds);
    v("releaseSeconds", releaseSeconds);
    v("pressLayers", pressLayers);
    v("onPressed", onPressed);
}
