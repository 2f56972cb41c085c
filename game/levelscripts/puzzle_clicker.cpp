/*
 * Counts collisions down from a starting value and, when they run out, shoves the whole object
 * back with a relative tween.
 */
#include "game/levelscripts/puzzle_clicker.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/tween/tween.h"
#include "game/flow/level.h"

namespace {
constexpr float kPushBack = 10;
constexpr float kPushSeconds = 0.2f;
}  // namespace

void Clicker::Awake() {
    // Replaces whatever count the level data held.
    count = initialCount;
}

Node* Clicker::RootOfObject() const {
    // Never the level itself, nor what holds it: only the clicker's own object moves.
    Node* n = node();
    while (n->Parent() && !n->Parent()->GetComponent<Level>()) n = n->Parent();
    // With no Level above, the climb ends at the scene's top node, so the clicker moves just
    // itself.
    return n->Parent() ? n : node();
}

void Clicker::OnCollisionEnter(const Collision&) {
    // With initialCount 3, hits one and two leave 2 and 1; the third pushes.
    if (--count > 0) return;
    Tween::MoveZ(RootOfObject(), kPushBack, kPushSeconds).SetRelative().SetEase(Ease::Linear);
}

void Clicker::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("initialCount", initialCount);
    v("count", count);
}
