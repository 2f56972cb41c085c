#include <gtest/gtest.h>

#include <string>

#include "engine/core/json_record.h"
#include "services/hypercasual/adjust_wrapper.h"
#include "services/hypercasual/analytics.h"
#include "services/hypercasual/cpi_test_kit.h"
#include "services/hypercasual/firebase_wrapper.h"
#include "tests/services/service_test_world.h"

using namespace Zenlo::HyperCasual;

namespace {
class CpiTestKitTest : public ServiceTestWorld {
protected:
    CpiTestKit* MakeKit() {
        Node* node = world->CreateNode("CpiKit");
        CpiTestKit* kit = node->AddComponent<CpiTestKit>();
        kit->adjust = world->CreateNode("Adjust", node)->AddComponent<AdjustWrapper>();
        return kit;
    }
};
}  // namespace

TEST_F(CpiTestKitTest, StartsOnItsFirstFrameCountsPlayTimeAndReportsLevels) {
    CpiTestKit* kit = MakeKit();
    Frame(0.25);
    ASSERT_EQ(kit->state(), CpiTestKit::State::Ready);
    ASSERT_NE(kit->analytics(), nullptr);
    EXPECT_EQ(kit->adjust->state(), AdjustWrapper::State::SdkInitializing);
    EXPECT_EQ(kit->analytics()->QueuedCount(), 2u);  // zl_first_open, zl_session_start
    // With the frame above this makes 11 frames of 0.25 s, 2.75 s in all, so the frame that starts
    // the kit counts too.
    Frames(10, 0.25);
    EXPECT_NEAR(kit->Record()->totalPlayTime, 11 * 0.25, 1e-6);
    Frame(1);  // a long frame counts as the engine's maximum frame time
    EXPECT_NEAR(kit->Record()->totalPlayTime, 11 * 0.25 + 1.0 / 3, 1e-6);

    kit->OnLevelStart();
    kit->OnLevelEnd(false);
    kit->OnLevelEnd(true);
    EXPECT_EQ(kit->Record()->levelIndex, 2);
    CpiTestKit::SaveData stored;
    ASSERT_TRUE(JsonRecord::FromJson(Prefs::GetString(CpiTestKit::SaveDataKey), stored));
    EXPECT_EQ(stored.levelIndex, 2);

    kit->analytics()->SetFirebase(std::make_shared<FirebaseWrapper>(false));
    Frame();
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"zl_first_open", "zl_session_start", "level_start",
                                                     "level_end", "level_end"}));
    // Entry 4 is the second level_end. It carries 1, the index before that end raised it to 2.
    const auto& levelEnd = AnalyticsStandIn::Entries()[4];
    EXPECT_EQ(levelEnd.parameters[0].name, "level_index");
    EXPECT_EQ(levelEnd.parameters[0].longValue, 1);
}

TEST_F(CpiTestKitTest, TheStoredLevelCountStaysAtItsLargestValue) {
    // Planted before ManualStart, which reads it. 2147483647 is the largest signed 32-bit value,
    // so one more level end has to leave it alone instead of overflowing.
    Prefs::SetString(CpiTestKit::SaveDataKey, R"({"totalPlayTime":5.0,"levelIndex":2147483647})");
    CpiTestKit* kit = MakeKit();
    kit->ManualStart();
    kit->OnLevelEnd(false);
    EXPECT_EQ(kit->Record()->levelIndex, 2147483647);
}

TEST_F(CpiTestKitTest, ARunKilledBeforeItsFirstOpenWasOutReportsItAtTheNextStart) {
    MakeKit()->ManualStart();           // the record is saved; no gateway takes the events
    world = std::make_unique<World>();  // killed: a new process over the same store
    CpiTestKit* kit = MakeKit();
    kit->ManualStart();
    EXPECT_EQ(kit->analytics()->QueuedCount(), 2u);  // zl_first_open, zl_session_start
    kit->analytics()->SetFirebase(std::make_shared<FirebaseWrapper>(false));
    Frame();
    EXPECT_EQ(SentCount("zl_first_open"), 1);
    // The key goes once the event is out; if it stayed, the next start would report a first open
    // again.
    EXPECT_FALSE(Prefs::HasKey(CpiTestKit::FirstOpenPendingKey));
}

TEST_F(CpiTestKitTest, ASecondRunIsNoFirstOpenAndReleaseHandsEverythingOver) {
    CpiTestKit* first = MakeKit();
    first->ManualStart();
    first->analytics()->SetFirebase(std::make_shared<FirebaseWrapper>(false));
    Frame();                            // the first open is out
    world = std::make_unique<World>();  // a new process over the same store
    AttributionStandIn::Reset();
    CpiTestKit* kit = MakeKit();
    std::shared_ptr<Analytics> analytics;
    Ref<AdjustWrapper> adjust;
    kit->ReleaseInnerServices(analytics, adjust);  // starts the kit first
    EXPECT_EQ(kit->state(), CpiTestKit::State::Released);
    ASSERT_NE(analytics, nullptr);
    EXPECT_TRUE(adjust);
    EXPECT_EQ(kit->analytics(), nullptr);
    EXPECT_FALSE(kit->adjust);
    EXPECT_EQ(analytics->QueuedCount(), 1u);  // zl_session_start only
}
