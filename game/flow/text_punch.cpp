/*
 * Compares the node's text with the last one seen in every LateUpdate and starts a scale tween
 * when it differs.
 */
#include "game/flow/text_punch.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/ui/text.h"

void TextPunch::LateUpdate() {
    const Text* text = GetComponent<Text>();
    if (!text || (seenAny_ && text->text == seen_)) return;
    // Read before seenAny_ is set below, so the first text counts as unchanged.
    const bool changed = seenAny_;
    seen_ = text->text;
    seenAny_ = true;
    if (!changed) return;
    punch_.Kill();
    // Back to rest size first, so that quick successive changes do not start from a half-swollen
    // scale.
    node()->SetLocalScale(Vec3(1.0f));
    // Two yoyo loops are one trip up and one back: 0.08 s each by default, 0.16 s in all.
    punch_ = Tween::Scale(node(), scale, duration)
                 .SetEase(Ease::OutQuad)
                 .SetLoops(2, LoopType::Yoyo)
                 .SetUpdate(true);
}

void TextPunch::OnDisable() {
    // A punch cut short must not leave the counter swollen.
    if (punch_) {
        punch_.Kill();
        node()->SetLocalScale(Vec3(1.0f));
    }
}

void TextPunch::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("scale", scale);
    v("duration", duration);
}
