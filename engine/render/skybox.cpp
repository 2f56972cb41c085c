/*
 * Serialises the sky material after the fields of the Component base.
 */
#include "engine/render/skybox.h"

#include "engine/core/fields.h"

void Skybox::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("material", material);
}
