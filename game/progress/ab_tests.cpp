/*
 * Declares the drawn tests with their groups, then copies the assigned groups into the static
 * values the game reads. Both methods refer to a test by the same name, so the strings must match.
 */
#include "game/progress/ab_tests.h"

#include "engine/core/log.h"
#include "services/hypercasual/ab_test_value_list.h"

void AbTests::OnCreateEntries() {
    // `levelTableNames` must be filled before this runs, as its contents become the groups.
    Set<Test>("LevelTable", levelTableNames);
    Set<Test>("ColorVariation", {"Original", "LotsOfColors"});
    Set<Test>("NormalReact", {"v036_default_off", "v036_update_type1"});
    Set<Test>("LevelLoop", {"v036_default_off", "v036_update_random", "v036_update_skip5Loop"});
}

void AbTests::FetchAssigned(const Zenlo::HyperCasual::AbTestValueList& values) {
    // The check matters because reading element 0 of an empty vector is undefined.
    const std::string firstTable = levelTableNames.empty() ? std::string() : levelTableNames[0];
    LevelTableName = values.GetTestGroupStringValue(Find("LevelTable"), firstTable);
    Color = values.GetTestGroupEnumValue(Find("ColorVariation"), ColorTest::Original);
    NormalEnemyInteraction = values.GetTestGroupStringValue(Find("NormalReact"), "v036_default_off");
    LevelLoop = values.GetTestGroupStringValue(Find("LevelLoop"), "v036_default_off");
    Log::Info("[ABTests]\nLevelTableName: " + LevelTableName + "\nLevelCompleteVersion :" +
              std::to_string(LevelCompleteVersion) + "\nColor :" + EnumName(Color) +
              "\nNormalEnemyInteraction :" + NormalEnemyInteraction + "\nLevelLoop :" + LevelLoop + "\n");
}
