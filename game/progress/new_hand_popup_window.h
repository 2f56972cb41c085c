#pragma once
// The popup that offers one newly unlocked hand, in one of two button layouts chosen by the AB
// value Skin. The game is paused while it is open.
#include <string>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class Image;
class NewHandPopupAnimation;
class UiButton;

class NewHandPopupWindow : public Component {
public:
    /// Shows the offer of the pending reward (GameData::rewardData) and records the choice; the
    /// routine ends when the window closes.
    Routine Open(std::string unlockedHandName);
    void Hide() { node()->SetActive(false); }

    void Fields(FieldVisitor& v) override;

    // Layout A (Skin "v028_On_Popup").
    Ref<UiButton> getButtonA_GetWithAd;
    Ref<UiButton> closeButtonA_NoThanks;
    // Layout B (Skin "v028_On_PopupNoAd").
    Ref<UiButton> getButtonB_GetWithNoAd;
    Ref<UiButton> closeButtonB_EquipLater;
    Ref<Image> handImage;
    Ref<NewHandPopupAnimation> animation;
};
