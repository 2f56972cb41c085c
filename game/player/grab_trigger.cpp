/*
 * Shows `onGrab` to the field visitor, so scenes can bind it.
 */
#include "game/player/grab_trigger.h"

#include "engine/core/fields.h"

void GrabTrigger::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("onGrab", onGrab);
}
