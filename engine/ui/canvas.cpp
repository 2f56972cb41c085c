/*
 * Registers the canvas with the UI system while it is enabled, and works out how many screen
 * pixels one canvas unit takes.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

void Canvas::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("sortingOrder", sortingOrder);
}

void Canvas::OnEnable() {
    world().System<UiSystem>().AddCanvas(this);
}

void Canvas::OnDisable() {
    if (auto* ui = world().FindSystem<UiSystem>()) ui->RemoveCanvas(this);
}

bool Canvas::IsRootCanvas() const {
    Node* parent = node()->Parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

// Blending logarithms lets opposite ratios cancel: twice the width and half the height at match
// 0.5 give 1, where a plain average gives 1.25.
float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(Math::LerpUnclamped(logWidth, logHeight, Math::Clamp01(match)));
}
