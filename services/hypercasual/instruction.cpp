/*
 * Moves a finger image along a straight line in a loop while its root node is active. Show
 * restarts the loop; after that the owner has to call ManualUpdate with its own delta to keep it
 * moving.
 */
#include "services/hypercasual/instruction.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Zenlo::HyperCasual {

void Instruction::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("start", start);
    v("end", end);
    v("moveDuration", moveDuration);
    v("root", root);
    v("fingerImage", fingerImage);
}

void Instruction::Show() {
    // Activation comes first: ManualUpdate returns early while hidden, and the finger would keep
    // its last position.
    if (Node* r = root.Get()) r->SetActive(true);
    time = 0;
    ManualUpdate(0);
}

void Instruction::Hide() {
    if (Node* r = root.Get()) r->SetActive(false);
}

bool Instruction::Visible() const {
    const Node* r = root.Get();
    return r && r->ActiveSelf();
}

void Instruction::ManualUpdate(float deltaTime) {
    if (!Visible()) return;
    time += deltaTime;
    const float x = time / moveDuration;
    const float f = x - std::floor(x);
    // Halfway through, f = 0.5 gives k = 0.75 and an alpha of 0.25.
    const float k = Math::Clamp01(1 - (1 - f) * (1 - f));
    Image* finger = fingerImage.Get();
    if (!finger) return;
    if (RectTransform* rect = finger->node()->GetComponent<RectTransform>())
        rect->anchoredPosition = start + (end - start) * k;
    finger->color.a = (1 - f) * (1 - f);
}

}  // namespace Zenlo::HyperCasual
