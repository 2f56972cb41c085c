#pragma once
// An on/off control: a click flips it; its graphic (the check mark) shows while it is on.
#include "engine/core/signal.h"
#include "engine/ui/selectable.h"

class Toggle : public Selectable, public IPointerClickHandler {
public:
    /// Shown while on (its tint's alpha fades between 0 and 1).
    Ref<Graphic> graphic;
    /// Runs with the new value whenever it changes through a click or SetIsOn.
    Signal<bool> onValueChanged;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnPointerClick(PointerEventData& eventData) override;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    /// Changes the value without running onValueChanged.
    void SetIsOnWithoutNotify(bool on);

private:
    void Set(bool on, bool notify);
    void PlayEffect(bool instant);
    bool isOn_ = true;
};
