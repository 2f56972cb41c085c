/*
 * Follows a hand offer or selection from the opened window to the saved record. The popup tests
 * use the window of the real template, while the in-level tests build small windows in code with
 * only the parts they need. A test places the pending data in Main::game, starts the window's
 * routine, clicks a button and waits for the window to close. It then checks which hands are
 * owned, skipped and equipped, and that the pending data is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/progress/new_hand_popup_animation.h"
#include "game/progress/ui_reward_hand_window.h"
#include "game/progress/ui_select_hand_window.h"
#include "tests/game/progress/hand_window_fixture.h"

namespace {
bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

class NewHandPopupTest : public HandWindowWorld {
protected:
    NewHandPopupWindow* Popup() const { return main->newHandPopupWindow.Get(); }
    UiButton* Button(const char* name) const {
        return windows->Find(std::string("NewHandPopupWindow/Panel/") + name)->GetComponent<UiButton>();
    }
    /// Offers HandOct as the pending reward and opens the popup from the game's own routine host.
    void OpenPopup() {
        // The pending reward is stored before Open is called. The lookup is dereferenced directly,
        // so the hands table of the chosen skin has to contain HandOct.
        Main::game->rewardData = RewardHandData{*Main::master->Find("HandOct"), true, true};
        main->StartRoutine(Popup()->Open("HandOct"));
    }
};

TEST_F(NewHandPopupTest, EachButtonRecordsItsOutcome) {
    struct Case {
        const char* skin;
        const char* button;
        bool rewardGranted;
        bool owned, skipped, equipped;
    };
    // The skin decides the layout: one offers the hand for an advert or a refusal, the other for
    // free, now or later. EquipLater is the one outcome that makes the hand both owned and
    // skipped; a refusal only skips it, and an advert without reward records nothing.
    const Case cases[] = {
        {"v028_On_Popup", "GetWithAd", true, true, false, true},
        {"v028_On_Popup", "GetWithAd", false, false, false, false},  // advert without reward: no change
        {"v028_On_Popup", "NoThanks", true, false, true, false},
        {"v028_On_PopupNoAd", "GetWithNoAd", true, true, false, true},
        {"v028_On_PopupNoAd", "EquipLater", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.skin) + " " + c.button + (c.rewardGranted ? "" : " (no reward)"));
        AbTests::Skin = c.skin;
        // Skin and adverts are set for each case before its game starts.
        ConfigureAds(c.rewardGranted, 1.0);
        StartWith(45, {"HandPunch"});
        // The popup is opened only when an advert is ready, so the GetWithAd cases do not depend
        // on how fast one loads.
        ASSERT_TRUE(WaitForRewarded());
        OpenPopup();
        Frame();
        EXPECT_TRUE(Popup()->node()->ActiveSelf());
        EXPECT_EQ(Time::TimeScale(), 0.0f) << "the game pauses";
        UiButton* button = Button(c.button);
        // The buttons of the layout appear after the fade-in, on real time while the game is paused.
        ASSERT_TRUE(RunUntil([&] { return button->node()->ActiveInHierarchy(); }, 300));
        const bool layoutA = std::string(c.skin) == "v028_On_Popup";
        // Checked once the layout is showing: exactly one of the two get buttons may be active.
        EXPECT_EQ(Button("GetWithNoAd")->node()->ActiveSelf(), !layoutA);
        EXPECT_EQ(Button("GetWithAd")->node()->ActiveSelf(), layoutA);
        EXPECT_FLOAT_EQ(Popup()->GetComponent<CanvasGroup>()->alpha, 1.0f);

        Click(button);
        // The advert cases also have to sit through the advert's half second before the popup
        // closes, hence the larger limit.
        ASSERT_TRUE(RunUntil([&] { return !Popup()->node()->ActiveSelf(); }, 600));
        // The checks read the saved record, so an outcome that changed only the running game would
        // fail.
        const UserData saved = SavedUser();
        EXPECT_EQ(Contains(saved.handNames, "HandOct"), c.owned);
        EXPECT_EQ(Contains(saved.skippedHandNames, "HandOct"), c.skipped);
        EXPECT_EQ(saved.handName == "HandOct", c.equipped);
        // The offer is used up in every case, also when the advert gave no reward.
        EXPECT_FALSE(Main::game->rewardData.has_value());
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        // Drops this case's world, so that the next StartWith does not run beside it.
        world.reset();
    }
}

// Equip later leaves the hand in both the owned and the skipped list. The selection window must
// let ownership win, or it would offer the player a hand they already have.
TEST_F(NewHandPopupTest, EquipLaterOwnsTheHandAndTheSelectionWindowTreatsItAsOwned) {
    AbTests::Skin = "v028_On_PopupNoAd";
    StartWith(45, {"HandPunch"});
    OpenPopup();
    UiButton* later = Button("EquipLater");
    ASSERT_TRUE(RunUntil([&] { return later->node()->ActiveInHierarchy(); }, 300));
    Click(later);
    ASSERT_TRUE(RunUntil([&] { return !Popup()->node()->ActiveSelf(); }));
    EXPECT_EQ(Main::user->handName, "HandPunch");

    main->LevelReset();  // the next level start shows the select-hand button: two hands are owned
    // Starts are counted over the whole test: the first came from StartWith, the second comes from
    // this reset, and equipping a hand below causes the third.
    ASSERT_TRUE(RunUntil([&] { return started.size() == 2; }));
    ASSERT_TRUE(main->selectHandButton->node()->ActiveSelf());
    OpenSelectWindow();
    SelectHandItem* oct = Item("HandOct");
    // False although the name is in the saved skipped list, so the item shows neither an unlock
    // level nor a get button.
    EXPECT_FALSE(oct->skipped);
    EXPECT_FALSE(oct->unlockLevelObject->ActiveSelf());
    EXPECT_FALSE(oct->getButtonImage->node()->ActiveSelf());
    oct->OnSelected();
    ASSERT_TRUE(RunUntil([&] { return started.size() == 3; }));
    EXPECT_EQ(Main::user->handName, "HandOct");
}

class InLevelHandWindowTest : public HandWindowWorld {
protected:
    static UiButton* AddButton(World& w, Node* parent, const char* name) {
        return w.CreateNode(name, parent)->AddComponent<UiButton>();
    }
};

TEST_F(InLevelHandWindowTest, SelectPagesThroughOwnedHandsAndEquipsTheShownOne) {
    StartWith(10, {"HandPunch", "HandOct", "HandMiton"});
    // StartWith equipped the first hand, HandPunch. Equipping the middle one of three makes the
    // window open with a neighbour on both sides.
    Main::user->handName = "HandOct";
    // Stands for the pending request to select a hand, which the window has to clear when it
    // closes.
    Main::game->selectHandData = SelectHandData{true};
    Node* node = world->CreateNode("UiSelectHandWindow", main->node());
    UiSelectHandWindow* window = node->AddComponent<UiSelectHandWindow>();
    window->header = world->CreateNode("Header", node)->AddComponent<Text>();
    window->prevButton = AddButton(*world, node, "Prev");
    window->nextButton = AddButton(*world, node, "Next");
    window->selectButton = AddButton(*world, node, "Select");
    window->closeButton = AddButton(*world, node, "Close");
    // The fields are filled in before this call, because the routine runs up to its first wait at
    // once: the checks below read its work without running a frame.
    window->StartRoutine(window->CoOpen(*CurrentLevel()));

    EXPECT_EQ(window->header->text, "Select Hand");
    EXPECT_TRUE(window->prevButton->node()->ActiveSelf());
    EXPECT_TRUE(window->nextButton->node()->ActiveSelf());
    // One step on from HandOct reaches HandMiton, the last of the three, so there is no next page
    // left.
    Click(window->nextButton.Get());
    Frame();
    EXPECT_FALSE(window->nextButton->node()->ActiveSelf()) << "the last owned hand";
    Click(window->selectButton.Get());
    Frame();
    EXPECT_EQ(SavedUser().handName, "HandMiton");
    EXPECT_FALSE(Main::game->selectHandData.has_value());
    // The window's node is gone by now, so the window pointer must not be used after this point.
    EXPECT_EQ(main->node()->Find("UiSelectHandWindow"), nullptr) << "destroyed when closed";
}

TEST_F(InLevelHandWindowTest, RewardWindowWithoutAdvertsCanOwnTheHandForLater) {
    // Chooses the variant without adverts, which shows the plain get button and hides both advert
    // buttons.
    AbTests::WithoutAdSkin = "v027_update_AdOff";
    StartWith(40, {"HandPunch"});
    Main::game->rewardData = RewardHandData{*Main::master->Find("HandOct"), true, true};
    Node* node = world->CreateNode("UiRewardHandWindow", main->node());
    UiRewardHandWindow* window = node->AddComponent<UiRewardHandWindow>();
    window->playAdButton = AddButton(*world, node, "PlayAd");
    window->getRewardWithoutAdButton = AddButton(*world, node, "Get");
    window->skipAdButton = AddButton(*world, node, "Skip");
    window->equipLaterButton = AddButton(*world, node, "EquipLater");
    UiButton* later = window->equipLaterButton.Get();
    window->StartRoutine(window->CoOpen(*CurrentLevel()));
    EXPECT_TRUE(window->getRewardWithoutAdButton->node()->ActiveSelf());
    EXPECT_FALSE(window->playAdButton->node()->ActiveSelf());
    EXPECT_FALSE(window->skipAdButton->node()->ActiveSelf());
    Click(later);
    Frame();
    const UserData saved = SavedUser();
    // The hand is owned, yet HandPunch stays equipped: that is the difference between taking it
    // now and later.
    EXPECT_TRUE(Contains(saved.handNames, "HandOct"));
    EXPECT_EQ(saved.handName, "HandPunch");
    EXPECT_FALSE(Main::game->rewardData.has_value());
    EXPECT_EQ(main->node()->Find("UiRewardHandWindow"), nullptr);
}

TEST_F(InLevelHandWindowTest, RewardWindowNeedingAnAdvertThatIsNotReadyClosesAtOnce) {
    // A fill rate of 0 means no advert becomes ready, while the default skin of this test still
    // asks for one.
    ConfigureAds(true, 0.0);
    StartWith(40, {"HandPunch"});
    Main::game->rewardData = RewardHandData{*Main::master->Find("HandOct"), true, true};
    Node* node = world->CreateNode("UiRewardHandWindow", main->node());
    UiRewardHandWindow* window = node->AddComponent<UiRewardHandWindow>();
    // The window has no buttons assigned. It has to give up by itself, without a click.
    window->StartRoutine(window->CoOpen(*CurrentLevel()));
    Frame();
    EXPECT_FALSE(Main::game->rewardData.has_value());
    EXPECT_EQ(main->node()->Find("UiRewardHandWindow"), nullptr);
    // Closing this way drops the offer without granting the hand.
    EXPECT_EQ(SavedUser().handNames, std::vector<std::string>{"HandPunch"});
}
