#pragma once
// The game's AB tests: the four tests drawn per installation and every AB switch and tuning value
// the game reads, as process-wide values. Variant values are held and compared as member names.
#include <array>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "game/flow/ui_kill_count_type.h"
#include "services/hypercasual/ab_tests_base.h"

/// Slots of the drawn tests.
enum class Test { LevelTable = 0, ColorVariation = 1, NormalReact = 2, LevelLoop = 3, Count = 4 };
enum class ColorTest { Original, LotsOfColors, Yellow65per, Yellow86per, Gradually_Ori, Gradually_LOC };
enum class NormalReactType { v036_default_off, v036_update_type1 };
enum class LevelLoopType { v036_default_off, v036_update_random, v036_update_skip5Loop };
enum class SkinType {
    v022_Off,
    v024_On_02_Oct,
    v028_On_Popup,
    v028_On_PopupNoAd,
    v028_On_OnlyBadge,
    v030_On_Lv80Later
};
enum class WithoutAdSkinType { v027_default_AdOn, v027_update_AdOff };
enum class ColorEffectUpdateType { v027_default_old, v027_update_new, v028_update_new2 };
enum class BackgroundTest { Original, Pastel };
enum class HitReactionTest { Original, HitReaction };

template <>
struct EnumNames<Test> {
    static constexpr std::array names{"LevelTable", "ColorVariation", "NormalReact", "LevelLoop", "Count"};
};
// The two gradual variants are spelt with a full-width low line (U+FF3F), as stored.
template <>
struct EnumNames<ColorTest> {
    static constexpr std::array names{"Original",    "LotsOfColors",       "Yellow65per",
                                      "Yellow86per", "Gradually\uFF3FOri", "Gradually\uFF3FLOC"};
};
template <>
struct EnumNames<NormalReactType> {
    static constexpr std::array names{"v036_default_off", "v036_update_type1"};
};
template <>
struct EnumNames<LevelLoopType> {
    static constexpr std::array names{"v036_default_off", "v036_update_random", "v036_update_skip5Loop"};
};
template <>
struct EnumNames<SkinType> {
    static constexpr std::array names{"v022_Off",          "v024_On_02_Oct",    "v028_On_Popup",
                                      "v028_On_PopupNoAd", "v028_On_OnlyBadge", "v030_On_Lv80Later"};
};
template <>
struct EnumNames<WithoutAdSkinType> {
    static constexpr std::array names{"v027_default_AdOn", "v027_update_AdOff"};
};
template <>
struct EnumNames<ColorEffectUpdateType> {
    static constexpr std::array names{"v027_default_old", "v027_update_new", "v028_update_new2"};
};
template <>
struct EnumNames<BackgroundTest> {
    static constexpr std::array names{"Original", "Pastel"};
};
template <>
struct EnumNames<HitReactionTest> {
    static constexpr std::array names{"Original", "HitReaction"};
};

/// The member name of an enumeration value.
template <class E>
const char* EnumName(E value) {
    return EnumNames<E>::names[static_cast<size_t>(value)];
}

class AbTests : public Zenlo::HyperCasual::AbTestsBase {
public:
    /// Names of the level tables configured on Main, in order; the first is the default.
    std::vector<std::string> levelTableNames;

    void FetchAssigned(const Zenlo::HyperCasual::AbTestValueList& values) override;

    // Drawn per installation.
    static inline std::string LevelTableName;
    static inline ColorTest Color = ColorTest::Original;
    static inline std::string NormalEnemyInteraction;
    static inline std::string LevelLoop;

    // Fixed in this version.
    static inline UI_KillCountType UI_KillCount = UI_KillCountType::None;
    static inline float ShakePower = 0.75f;
    static inline float PullbackSpeed = 0.2f;
    static inline bool CrosshairEnabled = true;
    static inline int DeadPower = 13;
    static inline bool AccuracyUp = true;
    static inline HitReactionTest HitReaction = HitReactionTest::HitReaction;
    static inline BackgroundTest Background = BackgroundTest::Original;
    static inline int LevelCompleteVersion = 3;
    static inline std::string Skin = "v022_Off";
    static inline std::string WithoutAdSkin = "v027_default_AdOn";
    static inline std::string ColorEffectUpdate = "v028_update_new2";

protected:
    void OnCreateEntries() override;
};
