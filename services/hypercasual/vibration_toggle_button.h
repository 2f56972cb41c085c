#pragma once
// The settings button that shows and flips the player's vibration setting. Its owner reads
// Clicked and IsOn, stores the setting and clears the flag.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/ui/sprite.h"

class Button;
class Image;

namespace Zenlo::HyperCasual {

class VibrationToggleButton : public Component {
public:
    Ref<Button> button;
    /// Shows the state.
    Ref<Image> icon;
    AssetRef<Sprite> onSprite;
    AssetRef<Sprite> offSprite;

    void Fields(FieldVisitor& v) override;
    /// Hides the button when the device has no vibrator; otherwise shows `isOn`.
    void ManualStart(bool supported, bool isOn);
    void ResetClicked() { clicked = false; }
    bool Clicked() const { return clicked; }
    bool IsOn() const { return isOn; }

private:
    void OnClick();
    void ShowState();

    bool clicked = false;
    bool isOn = false;
};

}  // namespace Zenlo::HyperCasual
