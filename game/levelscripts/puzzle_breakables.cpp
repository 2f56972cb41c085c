/*
 * Reacts to outside calls by swapping, hiding, releasing or exploding things; an unset main,
 * weapon or explosive makes its method do nothing.
 */
#include "game/levelscripts/puzzle_breakables.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/gimmicks/explosive.h"
#include "game/player/throwable_object.h"

void Egg::Break() {
    if (!main) return;
    main->SetActive(false);
    for (const Ref<Node>& cell : cells) {
        if (!cell) continue;
        // Pieces move out to the egg's parent, as those left under main would stay hidden along
        // with it.
        cell->SetParent(main->Parent());
        cell->SetActive(true);
    }
}

void Egg::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("main", main);
    v("cells", cells);
}

void Puchi::Break() {
    node()->SetActive(false);
}

void Drop::BeginDrop() {
    if (!weapon) return;
    weapon->SetParent(parent.Get());
    if (Collider* collider = weapon->GetComponent<Collider>()) collider->SetEnabled(true);
    if (Rigidbody* body = weapon->GetComponent<Rigidbody>()) {
        // A kinematic body ignores gravity, so both switches are needed for the weapon to fall.
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
    }
}

void Drop::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("weapon", weapon);
    v("parent", parent);
}

void Dynamite::ExplodeImmediately() {
    if (explosive) explosive->Explosion();
}

void Dynamite::Explode() {
    // Without a throwable this does nothing; ExplodeImmediately skips the state check.
    if (throwable && throwable->GetThrowableState() == ThrowableState::Thrown) ExplodeImmediately();
}

void Dynamite::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("explosive", explosive);
    v("throwable", throwable);
}
