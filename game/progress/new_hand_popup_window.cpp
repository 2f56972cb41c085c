/*
 * Runs the new-hand popup as a routine. Open sets up the buttons and the picture, starts the
 * animation and then polls the buttons once per frame until one is clicked. The click becomes the
 * flags unlocked, equip and noChange, and one shared ending turns these into changes of the user
 * data and saves them. Only then does time resume, the window hide and the pending reward go away.
 */
#include "game/progress/new_hand_popup_window.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/flow/main.h"
#include "game/progress/ab_tests.h"
#include "game/progress/new_hand_popup_animation.h"
#include "game/progress/ui_button.h"
#include "services/hypercasual/system_service.h"

namespace {
// The hierarchy check keeps buttons that are hidden, such as those of the other layout or those
// still waiting for their delay, from answering.
bool Clicked(const Ref<UiButton>& button) {
    return button && button->node()->ActiveInHierarchy() && button->justClicked;
}

void AddOnce(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

void ShowButton(const Ref<UiButton>& button, bool shown) {
    if (button) button->node()->SetActive(shown);
}
}  // namespace

Routine NewHandPopupWindow::Open(std::string unlockedHandName) {
    const bool layoutA = AbTests::Skin == "v028_On_Popup";
    const bool layoutB = AbTests::Skin == "v028_On_PopupNoAd";
    ShowButton(getButtonA_GetWithAd, layoutA);
    ShowButton(closeButtonA_NoThanks, layoutA);
    ShowButton(getButtonB_GetWithNoAd, layoutB);
    ShowButton(closeButtonB_EquipLater, layoutB);
    node()->SetActive(true);
    if (handImage) {
        const std::string picture = "HandImages/Big/" + unlockedHandName;
        if (std::shared_ptr<Sprite> sprite = Resources::Load<Sprite>(picture))
            handImage->sprite.Set(std::move(sprite));
        else
            Log::Warning("NewHandPopupWindow: no hand picture " + picture);
    }
    if (animation) animation->Play();

    bool unlocked = false;
    bool equip = false;
    // A rewarded advert that ends without its reward changes nothing.
    bool noChange = false;
    for (;;) {
        // Set again on every pass, so the game stays paused even if other code changed the time
        // scale between two frames.
        Time::SetTimeScale(0);
        if (Clicked(getButtonA_GetWithAd)) {
            Zenlo::HyperCasual::SystemService* service = Main::instance->systemService.Get();
            if (service) co_yield service->CoShowRewarded();
            // Looked up again because the main object or its service may have gone while the
            // routine was suspended for the advert.
            service = Main::instance ? Main::instance->systemService.Get() : nullptr;
            unlocked = service && service->LastRewardedReceived();
            if (service) service->LoadRewarded();
            equip = true;
            // Without the reward the hand enters neither the owned nor the skipped list, unlike
            // the No Thanks button, which records a skip.
            noChange = !unlocked;
            break;
        }
        if (Clicked(getButtonB_GetWithNoAd)) {
            unlocked = true;
            equip = true;
            break;
        }
        if (Clicked(closeButtonA_NoThanks)) {
            unlocked = false;
            equip = false;
            break;
        }
        if (Clicked(closeButtonB_EquipLater)) {
            unlocked = true;
            equip = false;
            break;
        }
        co_yield NextFrame{};
    }

    GameData& game = *Main::game;
    // The pending reward decides which hand is recorded; the argument chose the picture and serves
    // here only as a fallback. The name is copied, so it does not depend on the reward that is
    // reset at the end.
    const std::string hand = game.rewardData ? game.rewardData->handMaster.name : unlockedHandName;
    if (!game.rewardData)
        Log::Error("NewHandPopupWindow: opened without a pending reward; " + hand + " is used");
    UserData& user = *Main::user;
    if (unlocked && equip) {
        AddOnce(user.handNames, hand);
        user.handName = hand;
    } else if (unlocked) {
        // Equip later makes the hand owned but keeps the current one equipped. The hand also goes
        // on the skipped list, which does not make it look unowned in the selection window,
        // because SelectHandItem tests ownership first.
        AddOnce(user.handNames, hand);
        AddOnce(user.skippedHandNames, hand);
    } else if (!noChange) {
        AddOnce(user.skippedHandNames, hand);
    }
    user.Save();
    Time::SetTimeScale(1);
    Hide();
    game.rewardData.reset();
}

void NewHandPopupWindow::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("getButtonA_GetWithAd", getButtonA_GetWithAd);
    v("closeButtonA_NoThanks", closeButtonA_NoThanks);
    v("getButtonB_GetWithNoAd", getButtonB_GetWithNoAd);
    v("closeButtonB_EquipLater", closeButtonB_EquipLater);
    v("handImage", handImage);
    v("animation", animation);
}
