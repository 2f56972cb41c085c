/*
 * Checks the record that SystemService keeps in Prefs: how it is first made, read back, repaired,
 * written as JSON and reset. ServiceFixture holds a temporary store, a log capture and a world,
 * and its Start throws the old world away, so a second call plays a restart of the same
 * installation. Tests either plant raw text in Prefs before Start or read what the service wrote
 * through Stored and ParseSaveData. The service runs without a kit here, as ManualStart gets null
 * for it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/json_record.h"
#include "engine/core/node.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "services/hypercasual/system_service.h"
#include "tests/services/log_capture.h"
#include "tests/services/temp_data_dir.h"

using Zenlo::HyperCasual::AbTestEntries;
using Zenlo::HyperCasual::AbTestEntry;
using Zenlo::HyperCasual::SystemService;

namespace {
// Members are destroyed in reverse order, so the world goes while the log capture and the store's
// directory still exist. Keep world declared after both.
struct ServiceFixture {
    TempDataDir dir;
    LogCapture log;
    std::unique_ptr<World> world;
    SystemService* service = nullptr;

    /// A new process: a fresh world and service over the same store.
    SystemService& Start(const AbTestEntries& entries) {
        // The service belongs to the world, so the pointer is cleared before it would dangle. The
        // world goes before the store is reopened, so that nothing of the old run lives on over
        // the new one.
        service = nullptr;
        world.reset();
        dir.RestartPrefs();
        world = std::make_unique<World>();
        service = world->CreateNode("SystemService")->AddComponent<SystemService>();
        service->ManualStart(nullptr, entries, nullptr);
        return *service;
    }
    static std::string Stored() { return Prefs::GetString(SystemService::SaveDataKey); }
};

// Index 2 is left empty on purpose. The entry after it keeps position 3, and the drawn values hold
// an empty string in the gap, so a value's position always matches its entry's index.
AbTestEntries EntriesWithAHole() {
    return {AbTestEntry(0, "LevelTable", {"Default"}),
            AbTestEntry(1, "ColorVariation", {"Original", "LotsOfColors"}), std::nullopt,
            AbTestEntry(3, "LevelLoop", {"v036_default_off", "v036_update_random", "v036_update_skip5Loop"})};
}
}  // namespace

TEST(SystemServiceRecord, FirstStartDrawsOncePerInstallation) {
    ServiceFixture f;
    Random::InitState(5);
    SystemService& first = f.Start(EntriesWithAHole());
    const std::vector<std::string> drawn = first.saveData->testGroupValues;
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0], "LevelTable_Default");
    EXPECT_TRUE(drawn[1] == "ColorVariation_Original" || drawn[1] == "ColorVariation_LotsOfColors");
    EXPECT_EQ(drawn[2], "");
    EXPECT_EQ(drawn[3].rfind("LevelLoop_v036_", 0), 0u);
    EXPECT_FALSE(first.saveData->firstOpenTime.empty());

    // The draw saved the record: a restart reads it back and draws nothing new.
    for (uint64_t seed = 0; seed < 8; ++seed) {
        Random::InitState(seed);
        SystemService& again = f.Start(EntriesWithAHole());
        EXPECT_EQ(again.saveData->testGroupValues, drawn);
        EXPECT_TRUE(again.saveData->testGroupAssigned);
    }
}

TEST(SystemServiceRecord, StoredTextIsReadOverTheDefaults) {
    ServiceFixture f;
    Prefs::SetString(SystemService::SaveDataKey, "{}");
    // Start reopens the store, so planted text has to be written out first.
    Prefs::Save();
    SystemService& s = f.Start({});
    EXPECT_EQ(s.saveData->msaa, 1);
    EXPECT_TRUE(s.saveData->vibrationEnabled);
    EXPECT_TRUE(s.saveData->soundEnabled);
    EXPECT_TRUE(s.saveData->firstOpenTime.empty()) << "a stored record is no first start";
    EXPECT_TRUE(s.saveData->testGroupAssigned) << "an empty draw still marks the groups assigned";

    // Besides the bad msaa this holds a member the record does not know, which must be passed over
    // without losing the others.
    Prefs::SetString(SystemService::SaveDataKey,
                     R"({"msaa": 0, "totalPlayTime": 1300.5, "futureField": [1, 2]})");
    Prefs::Save();
    SystemService& t = f.Start({});
    EXPECT_EQ(t.saveData->msaa, 1) << "Verify turns a msaa of 0 into 1";
    EXPECT_DOUBLE_EQ(t.saveData->totalPlayTime, 1300.5);
}

TEST(SystemServiceRecord, AnUnreadableRecordStartsAfresh) {
    // The last one would read as an infinite dpi, which could never be written back.
    for (const char* stored :
         {"{\"msaa\": \"four\"}", "not json", "[1, 2]", "{\"testGroupValues\": [1]}", "{\"urpDpi\": 3e88}"}) {
        // Each text gets its own fixture, so that the count of one logged exception belongs to
        // that text alone.
        ServiceFixture f;
        Prefs::SetString(SystemService::SaveDataKey, stored);
        Prefs::Save();
        SystemService& s = f.Start(EntriesWithAHole());
        EXPECT_EQ(f.log.Count(LogLevel::Exception, "SaveData"), 1) << stored;
        EXPECT_FALSE(s.saveData->firstOpenTime.empty()) << stored;
        EXPECT_EQ(s.saveData->testGroupValues.size(), 4u) << stored;
    }
}

TEST(SystemServiceRecord, JsonMembersKeepTheirOrder) {
    ServiceFixture f;
    f.Start(EntriesWithAHole());
    const std::string json = ServiceFixture::Stored();
    const char* order[] = {"totalPlayTime",
                           "vibrationEnabled",
                           "soundEnabled",
                           "testGroupAssigned",
                           "reviewRequested",
                           "testGroupValues",
                           "urpDpi",
                           "msaa",
                           "shadowCascadeEnabled",
                           "firstOpenTime",
                           "userData",
                           "prevFps",
                           "prevUrpDpi",
                           "prevMsaa",
                           "prevShadowCascadeEnabled",
                           "dFpsPerReso"};
    size_t at = 0;
    for (const char* member : order) {
        // Each search begins where the last member was found, so a member written ahead of its
        // predecessor is missed and fails the test. The quotes make it match whole names only.
        size_t found = json.find(std::string("\"") + member + "\"", at);
        ASSERT_NE(found, std::string::npos) << member << " in " << json;
        at = found;
    }
    std::optional<SystemService::SaveData> back = SystemService::ParseSaveData(json);
    ASSERT_TRUE(back.has_value());
    // Compared with the live record, so a member that is written but not read back would show up
    // as well.
    EXPECT_EQ(*back, *f.service->saveData);
}

TEST(SystemServiceRecord, VibrationFlagIsSavedUntilAReset) {
    ServiceFixture f;
    SystemService& s = f.Start(EntriesWithAHole());
    s.SetEnableVibration(false);
    EXPECT_FALSE(SystemService::ParseSaveData(ServiceFixture::Stored())->vibrationEnabled);

    // The reset writes a fresh record, with its four groups drawn again, and blocks every save
    // after it until a restart.
    s.ResetSaveData();
    EXPECT_TRUE(SystemService::ParseSaveData(ServiceFixture::Stored())->vibrationEnabled)
        << "the reset record";
    EXPECT_EQ(SystemService::ParseSaveData(ServiceFixture::Stored())->testGroupValues.size(), 4u);
    s.SetEnableVibration(false);
    // The flag still changes in memory; only the stored record keeps the value from the reset.
    EXPECT_FALSE(s.VibrationEnabled());
    EXPECT_TRUE(SystemService::ParseSaveData(ServiceFixture::Stored())->vibrationEnabled)
        << "saves are refused";
    EXPECT_EQ(
        f.log.Count(LogLevel::Error, "SaveData has been reseted. REBOOT APPLICATION. Save() is ignored."), 1);
}

TEST(SystemServiceRecord, DrawSkipsEntriesWithoutValues) {
    ServiceFixture f;
    SystemService& s = f.Start({AbTestEntry(0, "Empty", {}), AbTestEntry(1, "Flag", {"on", "off"})});
    EXPECT_EQ(f.log.Count(LogLevel::Error,
                          "SystemService.InitializeAbTest(): Entry has no value. index=0 prefix=Empty"),
              1);
    // The entry without values still takes its place as an empty string, so Flag stays at index 1.
    ASSERT_EQ(s.saveData->testGroupValues.size(), 2u);
    EXPECT_EQ(s.saveData->testGroupValues[0], "");
}

TEST(SystemServiceRecord, PlayTimeCountsUnscaledTime) {
    ServiceFixture f;
    SystemService& s = f.Start({});
    Time::SetTimeScale(0.1f);
    // Ten frames of 0.1 s make 1 s of real time but only 0.1 s at this time scale, so a clock that
    // counted scaled time would show 0.1.
    for (int i = 0; i < 10; ++i) f.world->Frame(0.1);
    // The time scale is shared by the whole process, so it is put back before the checks and does
    // not reach later tests.
    Time::SetTimeScale(1);
    EXPECT_NEAR(s.saveData->totalPlayTime, 1.0, 1e-4);
    EXPECT_NEAR(s.interstitialTimer, 1.0f, 1e-4);
    EXPECT_NEAR(s.LevelTime(), 1.0f, 1e-4);
    // Starts the level clock again from 0, while the total play time runs on and is saved.
    s.OnLevelStart(true);
    EXPECT_EQ(s.LevelTime(), 0.0f);
    EXPECT_NEAR(SystemService::ParseSaveData(ServiceFixture::Stored())->totalPlayTime, 1.0, 1e-4)
        << "a level start saves";
}
