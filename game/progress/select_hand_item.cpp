/*
 * Presents one hand of the table as owned, winnable by advert or locked, and handles the clicks
 * that belong to these states. Initialize settles the state from the user data; afterwards a click
 * on the item equips an owned hand, and the advert button runs CoGetWithAd to win one. When either
 * succeeds it calls the window's OnHandSelected, which makes the window close. While the hand is
 * winnable, Update keeps the advert button in step with the service.
 */
#include "game/progress/select_hand_item.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/flow/main.h"
#include "game/progress/ab_tests.h"
#include "game/progress/select_hand_window.h"
#include "services/hypercasual/system_service.h"

namespace {
bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

Zenlo::HyperCasual::SystemService* Service() {
    return Main::instance ? Main::instance->systemService.Get() : nullptr;
}
}  // namespace

bool SelectHandItem::Owned() const {
    return Contains(Main::user->handNames, handMaster.name);
}

void SelectHandItem::Initialize(SelectHandWindow& owner, const HandMaster& hand) {
    window = &owner;
    handMaster = hand;
    const UserData& user = *Main::user;
    const bool owned = Owned();
    // Ownership comes first, then an earlier skip or a level already passed. A hand with adLevel
    // 60 that was not skipped is still locked at user level 60 and becomes winnable at 61.
    skipped = !owned && (Contains(user.skippedHandNames, hand.name) || hand.adLevel < user.level);
    if (unlockLevelObject) unlockLevelObject->SetActive(!owned && !skipped);
    if (unlockLevelText && !owned && !skipped) unlockLevelText->text = fmt::format("Lv.{0}", hand.adLevel);

    RefreshGetButton();
    if (handImage) {
        const std::string picture = "HandImages/Big/" + hand.name;
        if (std::shared_ptr<Sprite> sprite = Resources::Load<Sprite>(picture))
            handImage->sprite.Set(std::move(sprite));
        else
            Log::Warning("SelectHandItem: no hand picture " + picture);
        handImage->color = owned || skipped ? kAvailableTint : kLockedTint;
    }
}

// Runs at set-up, on each update while `skipped` holds, and once more after a win. That last call
// is needed to hide the button, because Update no longer refreshes it once `skipped` is false.
void SelectHandItem::RefreshGetButton() {
    if (!getButtonImage) return;
    // Without the advert variant there is no advert button at all.
    const bool shown = skipped && AbTests::WithoutAdSkin == "v027_default_AdOn";
    getButtonImage->node()->SetActive(shown);
    if (!shown) return;
    Zenlo::HyperCasual::SystemService* service = Service();
    getButtonImage->color = service && service->RewardedReady() ? kAvailableTint : kAdNotReadyTint;
}

void SelectHandItem::Update() {
    if (skipped) RefreshGetButton();
}

void SelectHandItem::OnPointerClick(PointerEventData&) {
    OnSelected();
}

void SelectHandItem::OnSelected() {
    // A click on a locked or winnable hand changes nothing and leaves the window open.
    if (!Owned()) return;
    Main::user->handName = handMaster.name;
    if (window) window->OnHandSelected();
}

void SelectHandItem::OnGetButtonClicked() {
    Zenlo::HyperCasual::SystemService* service = Service();
    // The null test has to precede the calls on the service, and CoGetWithAd relies on it for its
    // own first call. `adRunning_` keeps further clicks from starting a second routine while one
    // is waiting for its advert.
    if (!skipped || adRunning_ || !service || !service->RewardedReady() || service->AdPlaying()) return;
    StartRoutine(CoGetWithAd());
}

Routine SelectHandItem::CoGetWithAd() {
    adRunning_ = true;
    Zenlo::HyperCasual::SystemService* service = Service();
    co_yield service->CoShowRewarded();
    adRunning_ = false;
    // Fetched again because the service may have gone while the advert was running.
    service = Service();
    if (!service) co_return;
    // The next advert is requested whether or not this one gave its reward.
    service->LoadRewarded();
    if (!service->LastRewardedReceived()) co_return;
    UserData& user = *Main::user;
    user.handName = handMaster.name;
    if (!Contains(user.handNames, handMaster.name)) user.handNames.push_back(handMaster.name);
    // A won hand leaves the skipped list, so the saved data no longer marks it as an open offer.
    std::erase(user.skippedHandNames, handMaster.name);
    user.Save();
    skipped = false;
    RefreshGetButton();
    if (window) window->OnHandSelected();
}

void SelectHandItem::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("getButtonImage", getButtonImage);
    v("unlockLevelObject", unlockLevelObject);
    v("unlockLevelText", unlockLevelText);
    v("handImage", handImage);
}
