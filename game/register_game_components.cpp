/*
 * Collects the start-up registration of component types and asset loaders in two functions that
 * only forward to the modules. A module's own function decides what it registers, so a new type in
 * an existing module needs no change here, while a new module needs its call added.
 */
#include "game/register_game_components.h"

#include "engine/anim/anim_components.h"
#include "engine/audio/audio_components.h"
#include "engine/camera/camera_components.h"
#include "engine/core/component_registry.h"
#include "engine/core/template.h"
#include "engine/physics/physics_components.h"
#include "engine/render/render_registration.h"
#include "engine/ui/ui_components.h"
#include "foundation/register_foundation_components.h"
#include "game/enemies/register_enemy_components.h"
#include "game/enemies/register_hit_reaction_components.h"
#include "game/flow/level_select_parameter_table.h"
#include "game/flow/register_flow_components.h"
#include "game/gimmicks/register_destruction_gimmicks.h"
#include "game/gimmicks/register_gimmick_components.h"
#include "game/levelscripts/register_level_scripts.h"
#include "game/player/register_player_components.h"
#include "game/progress/register_progress_components.h"
#include "game/progress/register_window_components.h"
#include "services/hypercasual/register_service_components.h"

// Hands the same registry to each group in turn: engine modules first, then the foundation, the
// services and the game's own groups. A group without a call here adds none of its types through
// this function.
void RegisterAllComponents(ComponentRegistry& registry) {
    RegisterPhysicsComponents(registry);
    RegisterRenderComponents(registry);
    RegisterUiComponents(registry);
    RegisterAudioComponents(registry);
    RegisterAnimComponents(registry);
    RegisterCameraComponents(registry);
    RegisterFoundationComponents(registry);
    Zenlo::HyperCasual::RegisterServiceComponents(registry);
    RegisterFlowComponents(registry);
    RegisterProgressComponents(registry);
    RegisterEnemyComponents(registry);
    RegisterHitReactionComponents(registry);
    RegisterPlayerComponents(registry);
    RegisterGimmickComponents(registry);
    RegisterDestructionGimmicks(registry);
    RegisterWindowComponents(registry);
    RegisterLevelScripts(registry);
}

// The loader functions take no registry, so each module records its loaders itself. Apart from the
// level select table, the loaders come from the engine modules.
void RegisterAllAssetLoaders() {
    RegisterCoreAssetLoaders();
    RegisterRenderAssetLoaders();
    RegisterUiAssetLoaders();
    RegisterAudioAssetLoaders();
    RegisterAnimAssetLoaders();
    LevelSelectParameterTable::RegisterLoader();
}
