/*
 * Runs the hand selection window inside a simulated game world. A test first sets up adverts, test
 * variants and the player's level and hands, and only then opens the window, so the items are
 * built from that state. It then selects items or clicks their advert buttons and checks the
 * tints, the time scale and the user record. A change of hand restarts the level: the restart
 * shows as a second entry in started and a HandChanged outcome in ended, so tests wait for that
 * entry before reading results.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/game/progress/hand_window_fixture.h"

namespace {
bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
// The tolerance keeps float rounding from failing a tint check. Alpha is not compared, so tints
// that differ only in alpha count as equal.
bool SameColor(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}
}  // namespace

class SelectHandWindowTest : public HandWindowWorld {};

// Hands after the first open at 30, 60, 90 and so on. Level 95 has therefore passed HandOct (30),
// HandMiton (60) and HandTongs (90) but not HandRoboCrab (120). The third argument lists hands
// already declined, which keeps HandShark on offer although its own level is 270.
TEST_F(SelectHandWindowTest, AtLevel95PassedHandsAreOfferedAndLaterOnesShowTheirLevel) {
    ConfigureAds(true, 0.0);  // no advert ever fills: the advert buttons stay grey
    StartWith(95, {"HandPunch"}, {"HandShark"});
    EXPECT_FALSE(main->selectHandButton->node()->ActiveSelf()) << "one hand owned: no button";
    main->selectHandButton->node()->SetActive(true);  // as a build that offers hands would
    OpenSelectWindow();
    EXPECT_EQ(Time::TimeScale(), 0.0f);

    struct Case {
        const char* hand;
        bool skipped;
        const char* badge;  // "" when the lock badge is hidden
    };
    const Case cases[] = {
        {"HandPunch", false, ""},
        {"HandOct", true, ""},
        {"HandMiton", true, ""},
        {"HandTongs", true, ""},
        {"HandRoboCrab", false, "Lv.120"},
        {"HandElephantNose", false, "Lv.150"},
        {"HandCrab", false, "Lv.180"},
        {"HandRobot", false, "Lv.210"},
        {"HandCat", false, "Lv.240"},
        {"HandShark", true, ""},  // declined earlier: offered before its level
        {"HandMagicHand", false, "Lv.300"},
        {"HandDentures", false, "Lv.330"},
    };
    std::vector<SelectHandItem*> items = Items();
    // Must stop the test on a mismatch, because the loop indexes cases by the position in items
    // and would read past its end.
    ASSERT_EQ(items.size(), std::size(cases));
    for (size_t i = 0; i < items.size(); ++i) {
        const Case& c = cases[i];
        SelectHandItem* item = items[i];
        SCOPED_TRACE(c.hand);
        EXPECT_EQ(item->handMaster.name, c.hand) << "table order";
        EXPECT_EQ(item->skipped, c.skipped);
        // Owned and offered are separate states. HandPunch has skipped false, no badge and no
        // advert button, yet it gets the available tint like the offered hands.
        const bool owned = std::string(c.hand) == "HandPunch";
        const bool badge = *c.badge != 0;
        EXPECT_EQ(item->unlockLevelObject->ActiveSelf(), badge);
        // The text is compared only while the badge shows, so a hidden badge may hold any text.
        if (badge) {
            EXPECT_EQ(item->unlockLevelText->text, c.badge);
        }
        EXPECT_EQ(item->getButtonImage->node()->ActiveSelf(), c.skipped);
        if (c.skipped) {
            EXPECT_TRUE(SameColor(item->getButtonImage->color, SelectHandItem::kAdNotReadyTint));
        }
        EXPECT_TRUE(SameColor(item->handImage->color, owned || c.skipped ? SelectHandItem::kAvailableTint
                                                                         : SelectHandItem::kLockedTint));
    }

    // A locked hand cannot be equipped; the window stays open. Closing restores the time scale.
    Item("HandCat")->OnSelected();
    // Gives a delayed reaction to the selection time to appear before the window is checked.
    Frames(2);
    EXPECT_TRUE(main->selectHandWindow->node()->ActiveSelf());
    Click(main->selectHandWindow->closeButton.Get());
    Frame();
    EXPECT_FALSE(main->selectHandWindow->node()->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Items().empty()) << "items live only while the window is open";
    EXPECT_EQ(ended.size(), 0u) << "the same hand: the level goes on";
}

// HandMiton (level 60) is still offered at 95, so skipped stays true; the variant hides only the
// button.
TEST_F(SelectHandWindowTest, WithoutTheAdvertVariantNoAdvertButtonShows) {
    AbTests::WithoutAdSkin = "v027_update_AdOff";
    StartWith(95, {"HandPunch", "HandOct"});
    OpenSelectWindow();
    ASSERT_TRUE(Item("HandMiton")->skipped);
    EXPECT_FALSE(Item("HandMiton")->getButtonImage->node()->ActiveSelf());
}

// Level 3 is below every threshold, and HandCrab's is 180: owning a hand is enough to equip it,
// whatever the level.
TEST_F(SelectHandWindowTest, EquippingAnOwnedHandReloadsTheLevelWithIt) {
    StartWith(3, {"HandPunch", "HandCrab"});
    EXPECT_TRUE(main->selectHandButton->node()->ActiveSelf()) << "two hands owned: the button shows";
    OpenSelectWindow();
    Item("HandCrab")->OnSelected();
    // StartWith accounts for the first start, so a size of two means the level was loaded again.
    ASSERT_TRUE(RunUntil([&] { return started.size() == 2; }));
    EXPECT_EQ(ended.back().outcome, LevelOutcome::HandChanged);
    EXPECT_EQ(Main::user->handName, "HandCrab");
    EXPECT_FALSE(main->selectHandWindow->node()->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

// Level 40 has passed HandOct (30) but not HandMiton (60), so one click is refused and the other
// wins a hand.
TEST_F(SelectHandWindowTest, AnOfferedHandIsWonWithARewardedAdvert) {
    StartWith(40, {"HandPunch"});
    ASSERT_TRUE(WaitForRewarded());
    OpenSelectWindow();
    SelectHandItem* oct = Item("HandOct");
    ASSERT_TRUE(oct->skipped);
    Frame();
    EXPECT_TRUE(SameColor(oct->getButtonImage->color, SelectHandItem::kAvailableTint))
        << "an advert is ready";
    Item("HandMiton")->OnGetButtonClicked();  // not offered yet: nothing
    oct->OnGetButtonClicked();
    ASSERT_TRUE(RunUntil([&] { return started.size() == 2; }, 600));
    // Reads the stored record instead of Main::user, which proves that the won hand was written
    // and not just set in memory.
    const UserData saved = SavedUser();
    EXPECT_EQ(saved.handName, "HandOct");
    EXPECT_TRUE(Contains(saved.handNames, "HandOct"));
    EXPECT_FALSE(Contains(saved.handNames, "HandMiton"));
    EXPECT_EQ(ended.back().outcome, LevelOutcome::HandChanged);
}

TEST_F(SelectHandWindowTest, AnAdvertWithoutRewardLeavesTheHandLockedAndTheWindowOpen) {
    ConfigureAds(false, 1.0);
    StartWith(40, {"HandPunch"});
    ASSERT_TRUE(WaitForRewarded());
    OpenSelectWindow();
    Item("HandOct")->OnGetButtonClicked();
    Item("HandOct")->OnGetButtonClicked();  // while it plays: ignored
    Frames(120);
    EXPECT_TRUE(main->selectHandWindow->node()->ActiveSelf());
    EXPECT_TRUE(Item("HandOct")->skipped);
    EXPECT_FALSE(Contains(Main::user->handNames, "HandOct"));
    // Two clicks and a single show: the count proves that the second click started nothing.
    EXPECT_EQ(AdMediationStandIn::Counters().rewardedShows, 1);
}

TEST_F(SelectHandWindowTest, TheShippedHandsTableNeverShowsTheButton) {
    AbTests::Skin = "v022_Off";  // only the starting hand exists
    StartWith(200, {"HandPunch"});
    main->DebugGetAllSkin();
    Frame();
    EXPECT_EQ(Main::user->handNames, std::vector<std::string>{"HandPunch"});
    EXPECT_FALSE(main->selectHandButton->node()->ActiveSelf());
    // Starting a level may set the button again, so its state is checked once more after a reset.
    main->LevelReset();
    ASSERT_TRUE(RunUntil([&] { return started.size() == 2; }));
    EXPECT_FALSE(main->selectHandButton->node()->ActiveSelf());
}

TEST_F(SelectHandWindowTest, AllHandsThroughDebugShowsTheButtonAtOnce) {
    StartWith(3, {"HandPunch"});
    ASSERT_FALSE(main->selectHandButton->node()->ActiveSelf());
    main->DebugGetAllSkin();
    EXPECT_EQ(Main::user->handNames.size(), 12u);
    // No frame runs after the debug call, so the call itself has to refresh the button.
    EXPECT_TRUE(main->selectHandButton->node()->ActiveSelf());
    EXPECT_EQ(SavedUser().handNames.size(), 12u);
}
