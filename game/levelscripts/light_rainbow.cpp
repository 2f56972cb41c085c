/*
 * Recolours every material of the node's renderer at each physics step, with a hue worked out
 * afresh from the time since start, so no phase is stored.
 */
#include "game/levelscripts/light_rainbow.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

Color Rainbow::ColorAt(double seconds, float speed) {
    const double turns = seconds * double(speed);
    // Only the fraction of a turn counts: 12 s at speed 0.1 is 1.2 turns, hue 0.2.
    return Color::HSVToRGB(float(turns - std::floor(turns)), 1, 1);
}

void Rainbow::FixedUpdate() {
    Renderer* renderer = node()->GetComponent<Renderer>();
    if (!renderer) return;
    const Color c = ColorAt(Time::SinceStart(), speed);
    for (size_t slot = 0; slot < renderer->MaterialCount(); ++slot)
        if (Material* m = renderer->GetMaterial(slot)) m->SetColor(c);
}

void Rainbow::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("speed", speed);
}
