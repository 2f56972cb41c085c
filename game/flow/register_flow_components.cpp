/*
 * Ties the game-flow component classes to the string names they are known by in the registry. Each
 * Register call names one class, and the Operation calls chained to it name the methods that can
 * be reached by string as well. Nothing is created here; the function only fills the registry
 * passed in.
 */
#include "game/flow/register_flow_components.h"

#include "engine/core/component_registry.h"
#include "game/flow/background_music.h"
#include "game/flow/camera_shaker.h"
#include "game/flow/effect_manager.h"
#include "game/flow/eliminate_rule.h"
#include "game/flow/just_camera_shake.h"
#include "game/flow/kill_count.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/flow/main_ui.h"
#include "game/flow/scene_setting.h"
#include "game/flow/text_punch.h"
#include "game/flow/time_limit_rule.h"
#include "game/flow/time_limit_ui.h"

void RegisterFlowComponents(ComponentRegistry& registry) {
    // The names are separate literals that match the C++ identifiers today. Renaming a class or
    // method leaves its string as it was, so data that uses the string still resolves.
    registry.Register<Main>("Main")
        .Operation("LevelComplete", &Main::LevelComplete)
        .Operation("LevelReset", &Main::LevelReset)
        .Operation("ShakeCamera", &Main::ShakeCamera)
        .Operation("DebugPrevLevel", &Main::DebugPrevLevel)
        .Operation("DebugNextLevel", &Main::DebugNextLevel)
        .Operation("DebugGetAllSkin", &Main::DebugGetAllSkin)
        .Operation("DeleteSaveData", &Main::DeleteSaveData);
    registry.Register<Level>("Level")
        .Operation("Complete", &Level::Complete)
        .Operation("Death", &Level::Death)
        .Operation("HitStop", &Level::HitStop);
    registry.Register<EliminateRule>("EliminateRule");
    registry.Register<TimeLimitRule>("TimeLimitRule");
    registry.Register<TimeLimitUi>("TimeLimitUi");
    // Operations may differ in signature: ChangeColor takes an int, Challenge takes nothing.
    registry.Register<SceneSetting>("SceneSetting")
        .Operation("ChangeColor", &SceneSetting::ChangeColor)
        .Operation("Challenge", &SceneSetting::Challenge);
    // HideFingerUi is the one MainUi method bound by name; the others are reached through C++
    // calls.
    registry.Register<MainUi>("MainUi").Operation("HideFingerUi", &MainUi::HideFingerUi);
    registry.Register<KillCount>("KillCount");
    registry.Register<TextPunch>("TextPunch");
    registry.Register<JustCameraShake>("JustCameraShake");
    registry.Register<CameraShaker>("CameraShaker").Operation("CameraShake", &CameraShaker::CameraShake);
    registry.Register<EffectManager>("EffectManager");
    registry.Register<BackgroundMusic>("BackgroundMusic");
}
