#pragma once
// A short scale punch of this node whenever the text on it changes (the kill counter's reward
// beat). The first text it sees sets the baseline without a punch; the punch runs on real time
// so a hit-stop does not stretch it.
#include <string>

#include "engine/core/component.h"
#include "engine/tween/tween.h"

class Text;

class TextPunch : public Component {
public:
    void LateUpdate() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;

    /// Peak scale of the punch (1: none).
    float scale = 1.35f;
    /// Seconds to the peak; as long again back to rest.
    float duration = 0.08f;

private:
    Tween punch_;
    std::string seen_;
    bool seenAny_ = false;
};
