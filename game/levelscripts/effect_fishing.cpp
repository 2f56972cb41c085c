/*
 * Stretches a mesh node between two points in LateUpdate, after the frame's Update calls have
 * moved them.
 */
#include "game/levelscripts/effect_fishing.h"

#include "engine/core/fields.h"

void Fishing::LateUpdate() {
    if (!startPoint || !endPoint) return;
    const Vec3 from = startPoint->Position(), to = endPoint->Position();
    const Vec3 along = to - from;
    const float length = Math::Length(along);
    Node* line = node();
    line->SetPosition((from + to) * 0.5f);
    // Ends that coincide give no direction, so the last rotation stays and the division by zero is
    // avoided.
    if (length > 1e-5f) line->SetRotation(Math::FromToRotation(Vec3(0, 1, 0), along / length));
    // Ends 3 units apart give a y scale of 1.5.
    line->SetLocalScale(Vec3(lineWidth, length * 0.5f, lineWidth));
}

void Fishing::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("startPoint", startPoint);
    v("endPoint", endPoint);
    v("lineWidth", lineWidth, FieldRange::AtLeast(0));
}
