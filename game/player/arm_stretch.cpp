#include "game/player/arm_stretch.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"

void ArmStretch::LateUpdate() {
    if (!from || !to) return;
    const Vec3 a = from->Position(), b = to->Position();
    const float length = Math::Distance(a, b);
    Node* arm = node();
    arm->SetPositionAndRotation((a + b) * 0.5f,
                                Math::FromToRotation(Vec3(0, 1, 0), length > 1e-5f ? b - a : Vec3(0, 1, 0)));
    // The parent's scale is undone so the arm keeps its world size (the cylinder is 2 high).
    const Vec3 parentScale = arm->Parent() ? glm::abs(arm->Parent()->LossyScale()) : Vec3(1.0f);
    arm->SetLocalScale(Vec3(thickness, length * 0.5f, thickness) / parentScale);
}

void ArmStretch::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("from", from);
    v("to", to);
    v("thickness", thickness);
}
