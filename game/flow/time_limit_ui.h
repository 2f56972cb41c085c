#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

class Text;

/// The countdown display of a TimeLimitRule.
class TimeLimitUi : public Component {
public:
    /// Shows `time` in decimal, or "0" when it is negative.
    void UpdateTime(int time);
    void Fields(FieldVisitor& v) override;

    Ref<Text> countdownText;
};
