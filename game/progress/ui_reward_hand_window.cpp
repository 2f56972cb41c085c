/*
 * Offers the pending reward hand, with a rewarded advert or without one depending on
 * WithoutAdSkin. CoOpen picks the buttons, closes at once when the offer cannot be made, and
 * otherwise hides parts of the main UI and polls until a button is clicked. The result is saved in
 * the user data before the UI is restored and Close destroys the window's node, so one window
 * instance serves one offer.
 */
#include "game/progress/ui_reward_hand_window.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/flow/main.h"
#include "game/progress/ab_tests.h"
#include "game/progress/hand_window_ui.h"
#include "game/progress/ui_button.h"
#include "services/hypercasual/system_service.h"

namespace {
/// Seconds before an advert offer may be skipped.
constexpr double kSkipDelay = 2.0;

void AddOnce(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

void Show(const Ref<UiButton>& button, bool shown) {
    if (button) button->node()->SetActive(shown);
}

bool Clicked(const Ref<UiButton>& button) {
    return button && button->justClicked;
}
}  // namespace

Routine UiRewardHandWindow::CoOpen(Level&) {
    const bool withoutAd = AbTests::WithoutAdSkin != "v027_default_AdOn";
    Show(getRewardWithoutAdButton, withoutAd);
    Show(equipLaterButton, withoutAd);
    Show(playAdButton, !withoutAd);
    Show(skipAdButton, !withoutAd);

    GameData& game = *Main::game;
    Zenlo::HyperCasual::SystemService* service =
        Main::instance ? Main::instance->systemService.Get() : nullptr;
    // A reward that needs an advert is dropped when none is ready, because Close also clears the
    // pending reward. In the variant without adverts, readiness does not matter.
    if (!game.rewardData || (game.rewardData->ad && !(service && service->RewardedReady()) && !withoutAd)) {
        Close();
        co_return;
    }
    // Copied so that the hand's name stays valid to the end, even if the game's pending reward is
    // reset while the routine waits.
    const RewardHandData reward = *game.rewardData;
    Log::Info(fmt::format("[UiRewardHandWindow.CoOpen] {0} {1}", reward.handMaster.name, reward.ad));
    // Created only after the early exit above, which therefore has nothing to restore.
    HandWindowUi ui;
    ui.Hide();
    Show(playAdButton, reward.ad && !withoutAd);
    Show(skipAdButton, false);
    if (root) root->SetActive(true);

    const double openedAt = Time::SinceStart();
    bool unlocked = false;
    bool equip = true;
    for (;;) {
        // The skip button, hidden just before the window opens, appears once more than 2 seconds
        // have passed, and only for an offer that needs an advert.
        if (Time::SinceStart() - openedAt > kSkipDelay && reward.ad && !withoutAd) Show(skipAdButton, true);
        if (Clicked(playAdButton)) {
            if (service) co_yield service->CoShowRewarded();
            // Looked up again because the service may have gone while the advert was running.
            service = Main::instance ? Main::instance->systemService.Get() : nullptr;
            // An advert that ends without its reward counts as a skip here, whereas
            // NewHandPopupWindow leaves both lists unchanged in that case.
            unlocked = service && service->LastRewardedReceived();
            if (service) service->LoadRewarded();
            break;
        }
        if (Clicked(getRewardWithoutAdButton)) {
            unlocked = true;
            break;
        }
        if (Clicked(skipAdButton)) {
            unlocked = false;
            break;
        }
        if (Clicked(equipLaterButton)) {
            unlocked = true;
            // The hand becomes owned but the current one stays equipped; unlike in
            // NewHandPopupWindow, it is not added to the skipped list.
            equip = false;
            break;
        }
        co_yield NextFrame{};
    }

    UserData& user = *Main::user;
    const std::string& hand = reward.handMaster.name;
    if (unlocked) {
        if (equip) user.handName = hand;
        AddOnce(user.handNames, hand);
    } else {
        AddOnce(user.skippedHandNames, hand);
    }
    user.Save();
    ui.Restore();
    Close();
}

// Destroys the node this component sits on, so it has to be the last step of whatever calls it.
// The check on Main::game lets it run even when there is no game data.
void UiRewardHandWindow::Close() {
    if (Main::game) Main::game->rewardData.reset();
    world().Destroy(node());
}

void UiRewardHandWindow::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("root", root);
    v("playAdButton", playAdButton);
    v("getRewardWithoutAdButton", getRewardWithoutAdButton);
    v("skipAdButton", skipAdButton);
    v("equipLaterButton", equipLaterButton);
}
