/*
 * Clones a rigid body that enters the trigger and lines the clones up along X beside the original.
 * An entry passes the ignore tests and then the cooldown before anything is copied. The clones are
 * remembered in copies_, which stops them from multiplying again in the same gate.
 */
#include "game/levelscripts/puzzle_multiply_gate.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"

void MultiplyObject::Start() {
    if (text) text->text = "X " + std::to_string(multiplyCount);
}

bool MultiplyObject::Ignores(const Node& body) const {
    for (const Ref<Node>& copy : copies_)
        if (copy.Get() == &body) return true;
    // Tags and layer names must match exactly. The ragdoll layer is excluded even when both lists
    // are empty.
    if (std::find(ignoreTags.begin(), ignoreTags.end(), body.Tag()) != ignoreTags.end()) return true;
    const std::string& layer = Layers::LayerToName(body.Layer());
    if (std::find(ignoreLayers.begin(), ignoreLayers.end(), layer) != ignoreLayers.end()) return true;
    return body.Layer() == Layers::RagDoll;
}

void MultiplyObject::OnTriggerEnter(Collider& other) {
    Rigidbody* body = other.AttachedRigidbody();
    if (!body || multiplyCount <= 0) return;
    Node* original = body->node();
    if (Ignores(*original)) return;
    const double now = Time::SinceStart();
    // The cooldown is shared by all bodies, and ignored ones do not start it. The multiplied_ flag
    // lets the first body through even when the game has run for less than the interval.
    if (multiplied_ && now - lastMultiplied_ < instantiateInterval) return;
    multiplied_ = true;
    lastMultiplied_ = now;

    Log::Warning("Multiplied" + original->Name());
    const Vec3 velocity = body->Velocity() * speedMultiplier;
    const Vec3 side = Vec3(positionSpace, 0, 0);
    // The original moves to the start of the row and the copies follow it. With count 2, spacing 1
    // and the body at X 0, the original lands at -1 and the copies at 0 and 1, making three
    // bodies.
    const Vec3 start = original->Position() - side * (0.5f * static_cast<float>(multiplyCount));
    original->SetPosition(start);
    // Dead copies drop out of the list so it does not grow with every pass.
    std::erase_if(copies_, [](const Ref<Node>& copy) { return !copy; });
    for (int i = 1; i <= multiplyCount; ++i) {
        Node* copy = Instantiate(*original, original->Parent());
        copy->SetPosition(start + side * static_cast<float>(i));
        if (Rigidbody* copyBody = copy->GetComponent<Rigidbody>()) copyBody->SetVelocity(velocity);
        copies_.emplace_back(copy);
    }
}

void MultiplyObject::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("multiplyCount", multiplyCount, FieldRange::AtLeast(0));
    v("text", text);
    v("instantiateInterval", instantiateInterval, FieldRange::AtLeast(0));
    v("ignoreTags", ignoreTags);
    v("ignoreLayers", ignoreLayers);
    v("positionSpace", positionSpace);
    v("speedMultiplier", speedMultiplier);
}
