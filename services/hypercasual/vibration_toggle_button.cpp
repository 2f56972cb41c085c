/*
 * Flips and shows an on/off setting, leaving the new state and a clicked mark for its owner to
 * poll.
 */
#include "services/hypercasual/vibration_toggle_button.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace Zenlo::HyperCasual {

void VibrationToggleButton::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("button", button);
    v("icon", icon);
    v("onSprite", onSprite);
    v("offSprite", offSprite);
}

// Without support it returns before storing the state or adding the listener, so isOn keeps its
// earlier value.
void VibrationToggleButton::ManualStart(bool supported, bool on) {
    Button* target = button.Get();
    if (!supported) {
        if (target) target->node()->SetActive(false);
        return;
    }
    isOn = on;
    if (target) {
        Ref<VibrationToggleButton> self(this);
        target->onClick.AddListener([self] {
            if (VibrationToggleButton* toggle = self.Get()) toggle->OnClick();
        });
    }
    ShowState();
}

void VibrationToggleButton::OnClick() {
    // Stays set until ResetClicked, so two taps between polls leave isOn unchanged but still
    // report a click.
    clicked = true;
    isOn = !isOn;
    ShowState();
}

void VibrationToggleButton::ShowState() {
    if (Image* image = icon.Get()) image->sprite = isOn ? onSprite : offSprite;
}

}  // namespace Zenlo::HyperCasual
