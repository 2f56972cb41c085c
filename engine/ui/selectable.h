#pragma once
// Base of the controls the pointer operates (buttons, toggles): interactable flag, the canvas
// groups' interactable, and a colour tint of the target graphic per state.
#include <array>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"

enum class SelectableTransition { None, ColorTint };
template <>
struct EnumNames<SelectableTransition> {
    static constexpr std::array names{"None", "ColorTint"};
};

/// Tints per state; the target graphic fades to the state's colour × colorMultiplier.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    Color pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    Color selectedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    Color disabledColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};
    float colorMultiplier = 1.0f;
    /// Seconds of unscaled time.
    float fadeDuration = 0.1f;

    void Fields(FieldVisitor& v);
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    /// The graphic the tint applies to; the graphic on the same node when not set.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// `interactable` and every canvas group above allows interaction.
    bool IsInteractable() const;
    SelectionState CurrentSelectionState() const;
    /// Follows changes of `interactable` and of canvas groups; the UI system calls it every frame.
    void RefreshState();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    void EvaluateAndTransition(bool instant);
    virtual void DoStateTransition(SelectionState state, bool instant);

private:
    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
    bool hasSelection_ = false;
    SelectionState shownState_ = SelectionState::Normal;
};
