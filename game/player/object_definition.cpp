#include "game/player/object_definition.h"

#include "engine/core/fields.h"

void ObjectDefinition::Fields(FieldVisitor& v) {
    Component::Fields(v);
    // "type" names the component in templates.
    v("objectType", type);
}
