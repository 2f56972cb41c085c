/*
 * Writes the whole seconds it is given into a text widget, and does nothing when none is assigned.
 */
#include "game/flow/time_limit_ui.h"

#include <string>

#include "engine/core/fields.h"
#include "engine/core/resources.h"
#include "engine/ui/text.h"

void TimeLimitUi::UpdateTime(int time) {
    if (countdownText) countdownText->text = time < 0 ? "0" : std::to_string(time);
}

void TimeLimitUi::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("countdownText", countdownText);
}
