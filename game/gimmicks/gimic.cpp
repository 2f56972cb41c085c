/*
 * Passes the touch event to the field visitor after the base component's fields.
 */
#include "game/gimmicks/gimic.h"

#include "engine/core/fields.h"

void Gimic::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("onGimic", onGimic);
}
